# The CPU time of a process's threads, thread by thread (sourced by rest-cost.sh and by
# tests/tools/check-rest-cost-threads.sh).

# thread_ns PID TID: the nanoseconds the thread has spent on the CPU (from its scheduler
# statistics, or in clock ticks from its stat where the kernel keeps none); nothing and a failure
# where it is gone.
thread_ns() {
    local t=/proc/$1/task/$2
    if [ -r "$t/schedstat" ]; then
        awk '{print $1}' "$t/schedstat" 2>/dev/null
    else
        awk -v hz="$(getconf CLK_TCK)" '{sub(/^.*\) /, ""); printf "%.0f\n", ($12 + $13) * 1e9 / hz}' "$t/stat" 2>/dev/null
    fi
}

# thread_times PID: one line "TID NANOSECONDS" per thread the process has now. A thread that ends
# while it is read is left out.
thread_times() {
    local t ns
    for t in /proc/"$1"/task/*; do
        ns=$(thread_ns "$1" "${t##*/}") || continue
        [ -n "$ns" ] && echo "${t##*/} $ns"
    done
    return 0
}

# others_ns BEFORE AFTER MAIN: the nanoseconds the threads other than MAIN spent on the CPU
# between two thread_times lists. Each counts what it spent in between; a thread that began in
# between counts whole, and one that ended in between counts nothing (what it had spent is gone
# with it: subtracting sums of all threads took all of it away).
others_ns() {
    { sed 's/^/before /' "$1"; sed 's/^/after /' "$2"; } | awk -v main="$3" '
        $1 == "before" { before[$2] = $3; next }
        $2 != main { sum += $3 - ($2 in before ? before[$2] : 0) }
        END { printf "%.0f\n", sum }'
}
