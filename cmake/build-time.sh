#!/usr/bin/env bash
# Clean-build time with ccache off: configures an empty build folder and builds the library,
# the UI library, the app and the tests one after the other, each under /usr/bin/time, then
# lists the ten slowest translation units (CPU time of the compiler) and the compile that needed
# the most memory.
#   cmake/build-time.sh [BUILD_DIR] [JOBS] [BASE] [ROUNDS]
# BASE (a git revision) measures that revision first from an export of it in BUILD_DIR-base,
# so before and after come from one run on the same machine. ROUNDS > 1 repeats the pair,
# every second round in the other order (before, now, now, before...), so that a machine
# whose load drifts weighs on both alike; each round's summary is kept as summary-<round>.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=$(realpath -m "${1:-$root/build-time}")
jobs=${2:-8}
base=${3:-}
rounds=${4:-1}
export CCACHE_DISABLE=1

steps=("library:Orlune" "ui:OrluneUi" "app:Orlune_Standalone" "tests:orlune_tests orlune_ui_tests")

measure() { # source-dir build-dir label
    local src=$1 dir=$2 label=$3
    rm -rf "$dir"
    mkdir -p "$dir"
    cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PROJECT_INCLUDE="$here/BuildTimeProbe.cmake" \
        -DORLUNE_UNIT_TIME_LOG="$dir/units.log" >"$dir/configure.log"
    : >"$dir/steps.log"
    local step name targets
    for step in "${steps[@]}"; do
        name=${step%%:*}
        targets=${step#*:}
        # shellcheck disable=SC2086
        /usr/bin/time -o "$dir/step.time" -f "%U %S %e" \
            cmake --build "$dir" -j "$jobs" --target $targets >"$dir/build-$name.log" 2>&1 \
            || { echo "build of $name failed, see $dir/build-$name.log" >&2; exit 1; }
        echo "$name $(cat "$dir/step.time")" >>"$dir/steps.log"
    done
    {
        echo "== $label, -j$jobs, ccache off"
        awk '{ cpu = ($2 + $3) / 60; wall = $4 / 60; tc += cpu; tw += wall
               printf "%-8s  CPU %7.1f min  wall %6.1f min\n", $1, cpu, wall }
             END { printf "%-8s  CPU %7.1f min  wall %6.1f min\n", "total", tc, tw }' "$dir/steps.log"
        echo "translation units: $(wc -l <"$dir/units.log"), compiler CPU" \
            "$(awk '{ s += $1 + $2 } END { printf "%.1f", s / 60 }' "$dir/units.log") min; the ten slowest (CPU s):"
        awk '{ o = $4; sub(/.*CMakeFiles\//, "", o); sub(/\.dir\//, ": ", o); sub(/\.o$/, "", o)
               printf "%7.1f  %s\n", $1 + $2, o }' "$dir/units.log" | sort -rn | awk 'NR <= 10'
        awk '$5 > peak { peak = $5; o = $4 } END { sub(/.*CMakeFiles\//, "", o); sub(/\.dir\//, ": ", o)
               sub(/\.o$/, "", o); printf "largest compile: %.0f MB (%s)\n", peak / 1024, o }' "$dir/units.log"
    } | tee "$dir/summary.txt"
}

now_label="now: $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo tree)"
if [ -n "$base" ]; then
    mkdir -p "$out-base"
    rm -rf "$out-base/src"
    mkdir -p "$out-base/src"
    git -C "$root" archive "$base" | tar -x -C "$out-base/src"
fi
keep() { # build-dir round
    cp "$1/summary.txt" "$1/summary-$2.txt"
    cp "$1/steps.log" "$1/steps-$2.log"
}
total_cpu() { awk '{ s += $2 + $3 } END { printf "%.1f", s / 60 }' "$1"; }
for round in $(seq 1 "$rounds"); do
    if [ -n "$base" ] && [ $((round % 2)) = 1 ]; then
        measure "$out-base/src" "$out-base/build" "before: $base (round $round)"
        keep "$out-base/build" "$round"
    fi
    measure "$root" "$out" "$now_label (round $round)"
    keep "$out" "$round"
    if [ -n "$base" ] && [ $((round % 2)) = 0 ]; then
        measure "$out-base/src" "$out-base/build" "before: $base (round $round)"
        keep "$out-base/build" "$round"
    fi
done
if [ -n "$base" ]; then
    echo "== CPU min, before ($base) / now, by round"
    for round in $(seq 1 "$rounds"); do
        b=$(total_cpu "$out-base/build/steps-$round.log")
        n=$(total_cpu "$out/steps-$round.log")
        echo "round $round: $b / $n = $(awk -v b="$b" -v n="$n" 'BEGIN { printf "%.0f %%", 100 * n / b }')"
    done
fi
