#!/bin/sh
# Prints the voice engine's cost: instructions per voice-frame (all instructions of the
# counted render loop / (frames x 16 voices)) for each measured patch and oversampling
# setting, counted by callgrind. Usage: voice-cost.sh <orlune_voice_cost binary>
set -eu
host=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf '%-8s %12s %12s %12s\n' patch 1x 2x 4x
for patch in default heavy; do
    line=$(printf '%-8s' "$patch")
    for os in 0 1 2; do
        file="$out/$patch-$os.out"
        log="$out/$patch-$os.log"
        if ! valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
            --callgrind-out-file="$file" "$host" "$patch" "$os" >"$log" 2>&1; then
            cat "$log" >&2
            exit 1
        fi
        frames=$(sed -n 's/^frames \([0-9]*\) voices \([0-9]*\).*/\1/p' "$log")
        voices=$(sed -n 's/^frames \([0-9]*\) voices \([0-9]*\).*/\2/p' "$log")
        total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$file")
        line="$line $(awk -v t="$total" -v f="$frames" -v v="$voices" 'BEGIN { printf "%12.0f", t / (f * v) }')"
    done
    echo "$line"
done
