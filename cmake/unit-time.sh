#!/bin/sh
# Compile launcher of cmake/build-time.sh: runs one compile and appends
# "user sys wall object peak-memory-kB" to the log named first.
log=$1
shift
obj=unknown
prev=
for a in "$@"; do
    [ "$prev" = "-o" ] && obj=$a
    prev=$a
done
exec /usr/bin/time -a -o "$log" -f "%U %S %e $obj %M" "$@"
