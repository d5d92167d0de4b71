#!/usr/bin/env bash
# The rest-cost tool's count of the other threads' CPU time: a thread that ends between the two
# readings (a worker of the app's start, gone during the first page) takes nothing away from
# the others, where subtracting the sums of all threads made the share negative; one that
# begins in between counts whole; and a live process's threads read as "TID NANOSECONDS".
# usage: check-rest-cost-threads.sh TOOLS_REST_COST_FOLDER
set -euo pipefail
# shellcheck source=tools/rest-cost/thread-cpu.sh
. "$1/thread-cpu.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
expect() { # WHAT GOT WANTED
    if [ "$2" != "$3" ]; then echo "FAIL: $1: got '$2', wanted '$3'"; failed=1; else echo "ok: $1"; fi
}

# The main thread 100; 200 ended in between after 9 s on the CPU; 300 went on; 400 began.
printf '100 1000000000\n200 9000000000\n300 500000000\n' >"$work/before"
printf '100 1400000000\n300 900000000\n400 200000000\n' >"$work/after"
expect "a thread that ended, one that went on and one that began" "$(others_ns "$work/before" "$work/after" 100)" 600000000
expect "only the main thread" "$(others_ns "$work/before" "$work/before" 100)" 0
: >"$work/none"
expect "no threads read at first: all that is there counts" "$(others_ns "$work/none" "$work/after" 100)" 1100000000

# This shell's own thread, read from /proc.
own=$(thread_times $$)
expect "a live process's threads" "$(echo "$own" | awk -v me=$$ '$1 == me && $2 > 0 { n++ } END { print n + 0 }')" 1
expect "a process that is gone" "$(thread_times 999999999 | wc -l)" 0
exit $failed
