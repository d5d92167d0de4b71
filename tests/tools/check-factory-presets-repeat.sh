#!/usr/bin/env bash
# Two runs of the factory library's writer on one build write the same files, byte for byte:
# the levelling's takes of a sound with random parts (noise, sample-and-hold LFOs, a random
# arpeggio, a stutter's chance, free oscillator phases) are played from the same seeds every
# time, so a build's library (and the package made of it) can be made again.
# usage: check-factory-presets-repeat.sh WRITER [PRESET NAME ...]
#   Without names the whole library is written twice; with names, only those presets.
set -euo pipefail
writer=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in first second; do
    if ! "$writer" "$work/$run" "$work/$run.txt" "$@" >"$work/$run.log" 2>&1; then
        echo "FAIL: the $run run of the writer failed:"
        tail -20 "$work/$run.log"
        exit 1
    fi
done
written=$(find "$work/first" -type f | wc -l)
if [ "$written" -eq 0 ]; then
    echo "FAIL: the writer wrote no files"
    exit 1
fi
if [ "$(find "$work/second" -type f | wc -l)" -ne "$written" ]; then
    echo "FAIL: the runs wrote $written and $(find "$work/second" -type f | wc -l) files"
    exit 1
fi
differing=0
while IFS= read -r -d '' file; do
    name=${file#"$work/first/"}
    if ! cmp -s "$file" "$work/second/$name"; then
        differing=$((differing + 1))
        echo "differs: $name"
        diff <(tr ' ,' '\n\n' <"$file") <(tr ' ,' '\n\n' <"$work/second/$name") | head -6 || true
    fi
done < <(find "$work/first" -type f -print0 | sort -z)
if [ "$differing" -ne 0 ]; then
    echo "FAIL: $differing of $written files differ between two runs"
    exit 1
fi
echo "ok: two runs wrote the same $written files"
