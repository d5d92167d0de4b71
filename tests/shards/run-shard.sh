#!/usr/bin/env bash
# One shard of a GoogleTest program, as `make test` runs them: the program's tests split the way
# GoogleTest splits them (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), run in one process in an order
# shuffled by a seed, so a test that only passes after another, or only alone, fails here.
# The seed is ORLUNE_TEST_SEED (1..99999; `make test` draws one and prints it, `make test SEED=<n>`
# sets it), else one drawn here. A shard that fails names each failed test, the test that was
# running when it crashed or ran out of time, and how to run the shard and each test again.
#
# usage: run-shard.sh [--own-display] [--limit <seconds>] <program> <index> <count> [<gtest filter>]
#   --own-display  the shard runs on an X display of its own (on-own-display.sh), so that its windows,
#                  focus and pointer are no other shard's
#   --limit        the shard is stopped after that many seconds (default 1800)
set -uo pipefail

own_display=no
limit=1800
while [ $# -gt 0 ]; do
    case "$1" in
        --own-display) own_display=yes; shift ;;
        --limit) limit=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -lt 3 ]; then
    echo "usage: run-shard.sh [--own-display] [--limit <seconds>] <program> <index> <count> [<gtest filter>]" >&2
    exit 2
fi
program=$1 index=$2 count=$3 filter=${4:-*}

seed=${ORLUNE_TEST_SEED:-}
if [ -z "$seed" ]; then
    seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))
elif ! [[ "$seed" =~ ^[0-9]+$ ]] || [ "$seed" -lt 1 ] || [ "$seed" -gt 99999 ]; then
    echo "ORLUNE_TEST_SEED must be a whole number from 1 to 99999, not '$seed'" >&2
    exit 2
fi

name=$(basename "$program")
log=$(mktemp "${TMPDIR:-/tmp}/orlune-shard.XXXXXX")
trap 'rm -f "$log"' EXIT

shard=(env GTEST_TOTAL_SHARDS="$count" GTEST_SHARD_INDEX="$index"
       "$program" --gtest_shuffle --gtest_random_seed="$seed" "--gtest_filter=$filter")
display=()
here=$(cd "$(dirname "$0")" && pwd)
[ "$own_display" = yes ] && display=("$here/on-own-display.sh" -s "-screen 0 1920x1200x24 -noreset")

echo "$name shard $((index + 1)) of $count, seed $seed"
# timeout stops the whole process group it runs in: the program, and the display with it.
timeout -k 30 "$limit" "${display[@]}" "${shard[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && exit 0

# The failed tests from the summary at the end, without their times or parameters.
failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*[.][^ ,]*\).*/\1/p' "$log" | sort -u)
# A test started and never ended: the program crashed or was stopped in it.
unfinished=$(awk '/^\[ RUN      \] / { running = $4 }
                  /^\[       OK \] |^\[  FAILED  \] |^\[  SKIPPED \] / { if ($4 == running) running = "" }
                  END { if (running != "") print running }' "$log")

quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
on_display=
[ "$own_display" = yes ] && on_display="$here/on-own-display.sh "
{
    echo
    echo "=== $name shard $((index + 1)) of $count (seed $seed) failed, exit status $status"
    [ "$status" -eq 124 ] && echo "    stopped after $limit s"
    for test in $failed; do echo "    failed: $test"; done
    [ -n "$unfinished" ] && echo "    $([ "$status" -eq 124 ] && echo "running when stopped" || echo "running when it ended"): $unfinished"
    [ -z "$failed$unfinished" ] && echo "    no test failed by name: see the output above"
    echo "  The shard again, in the same order:"
    echo "    ${on_display}env GTEST_TOTAL_SHARDS=$count GTEST_SHARD_INDEX=$index $program --gtest_shuffle --gtest_random_seed=$seed --gtest_filter=$(quote "$filter")"
    echo "  Every shard again: make test SEED=$seed (test-asan or test-tsan for a sanitizer's build)"
    for test in $failed $unfinished; do
        echo "  Alone: ${on_display}$program --gtest_filter=$(quote "$test")"
    done
}
exit "$status"
