#!/usr/bin/env bash
# Runs a command on an X display of its own: an Xvfb that picks a free display number itself
# (-displayfd) and admits only this command's cookie. Unlike `xvfb-run -a`, which picks the
# number from the lock files before the server starts, two of these started at once never
# race for one number, so a command never reaches another run's server.
#
# usage: on-own-display.sh [-s "<Xvfb arguments>"] <command> [<argument>...]
set -uo pipefail

server_args="-screen 0 1920x1200x24 -noreset"
if [ "${1:-}" = "-s" ]; then
    server_args=$2
    shift 2
fi
if [ $# -lt 1 ]; then
    echo "usage: on-own-display.sh [-s \"<Xvfb arguments>\"] <command> [<argument>...]" >&2
    exit 2
fi
for tool in Xvfb xauth mcookie; do
    command -v "$tool" >/dev/null || { echo "on-own-display.sh: $tool is missing (make deps installs it)" >&2; exit 2; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/orlune-display.XXXXXX")
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie of its authority file, whatever display it names; the
# command's entry for the number the server picks is added once it is known.
cookie=$(mcookie)
auth="$dir/Xauthority"
xauth -q -f "$auth" add :0 . "$cookie" 2>/dev/null

# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp -auth "$auth" $server_args 3>"$dir/number" 2>"$dir/server.log" &
server=$!
# The server writes its number, and the line's end, once it takes connections (at most a
# minute on a loaded machine).
for _ in $(seq 600); do
    [ "$(wc -l < "$dir/number")" -ge 1 ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
number=$(tr -dc 0-9 < "$dir/number")
if [ -z "$number" ] || ! kill -0 "$server" 2>/dev/null; then
    echo "on-own-display.sh: Xvfb did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
xauth -q -f "$auth" add ":$number" . "$cookie" 2>/dev/null

DISPLAY=":$number" XAUTHORITY="$auth" "$@"
status=$?
exit "$status"
