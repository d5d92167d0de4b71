#!/usr/bin/env bash
# Prints rest-cost.sh's measurements as a Markdown table: per page, the median share of one
# core taken by the message thread at rest and with the chord held (the lowest and highest of
# the rounds in brackets), and that of the process's other threads with the chord held.
# usage: rest-cost-table.sh FOLDER PAGE...
set -euo pipefail
folder=$1
shift

# cell MODE PAGE COLUMN: the median of the column (2 message thread, 3 other threads) over the
# rounds, as a share of the wall time.
cell() {
    for run in "$folder/$1".*; do [ -f "$run" ] && cat "$run"; done | awk -v page="$2" -v col="$3" '
        $1 == page && NF == 4 { v[n++] = 100.0 * $col / $4 }
        END {
            if (n == 0) { printf "-"; exit }
            for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
            if (n == 1) printf "%.1f %%", m
            else printf "%.1f %% (%.1f-%.1f)", m, v[0], v[n - 1]
        }'
}

echo "| page | message thread at rest | message thread, chord held | other threads, chord held |"
echo "|---|---:|---:|---:|"
for page in "$@"; do
    echo "| $page | $(cell rest "$page" 2) | $(cell chord "$page" 2) | $(cell chord "$page" 3) |"
done
