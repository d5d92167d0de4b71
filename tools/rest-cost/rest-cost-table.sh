#!/usr/bin/env bash
# Prints rest-cost.sh's measurements as a Markdown table: per page, the median share of one
# core taken by the message thread at rest and with the chord held (the lowest and highest of
# the rounds in brackets), and that of the process's other threads with the chord held, and
# how often the message thread woke up per second at rest.
# usage: rest-cost-table.sh FOLDER PAGE...
set -euo pipefail
folder=$1
shift

# cell MODE PAGE COLUMN: the median of the column (2 message thread, 3 other threads, 5 the
# message thread's wake-ups) over the rounds, per wall time: a share of one core, or per second.
cell() {
    for run in "$folder/$1".*; do [ -f "$run" ] && cat "$run"; done | awk -v page="$2" -v col="$3" '
        $1 == page && NF >= col { v[n++] = col == 5 ? 1e9 * $col / $4 : 100.0 * $col / $4 }
        END {
            if (n == 0) { printf "-"; exit }
            for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
            unit = col == 5 ? "" : " %%"
            digits = col == 5 ? "%.0f" : "%.1f"
            if (n == 1) printf digits unit, m
            else printf digits unit " (" digits "-" digits ")", m, v[0], v[n - 1]
        }'
}

echo "| page | message thread at rest | message thread, chord held | other threads, chord held | wake-ups per second at rest |"
echo "|---|---:|---:|---:|---:|"
for page in "$@"; do
    echo "| $page | $(cell rest "$page" 2) | $(cell chord "$page" 2) | $(cell chord "$page" 3) | $(cell rest "$page" 5) |"
done
