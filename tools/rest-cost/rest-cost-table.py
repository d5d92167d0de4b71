#!/usr/bin/env python3
"""Prints rest-cost.sh's measurements as a Markdown table: per page, the median share of one
core taken by the message thread (and by the process's other threads) at rest and with the
chord held, with the spread over the rounds."""
import pathlib
import statistics
import sys


def read(folder: pathlib.Path, mode: str):
    shares = {}  # page -> ([message %], [other %])
    for run in sorted(folder.glob(f"{mode}.*")):
        if run.is_dir():
            continue
        for line in run.read_text().split("\n"):
            fields = line.split()
            if len(fields) != 4:
                continue
            page, message_ns, other_ns, wall_ns = fields[0], *map(int, fields[1:])
            entry = shares.setdefault(page, ([], []))
            entry[0].append(100.0 * message_ns / wall_ns)
            entry[1].append(100.0 * other_ns / wall_ns)
    return shares


def cell(values):
    if not values:
        return "-"
    if len(values) == 1:
        return f"{values[0]:.1f} %"
    return f"{statistics.median(values):.1f} % ({min(values):.1f}-{max(values):.1f})"


def main():
    folder = pathlib.Path(sys.argv[1])
    pages = sys.argv[2:]
    rest, chord = read(folder, "rest"), read(folder, "chord")
    print("| page | message thread at rest | message thread, chord held | other threads, chord held |")
    print("|---|---:|---:|---:|")
    for page in pages:
        r = rest.get(page, ([], []))
        c = chord.get(page, ([], []))
        print(f"| {page} | {cell(r[0])} | {cell(c[0])} | {cell(c[1])} |")


if __name__ == "__main__":
    main()
