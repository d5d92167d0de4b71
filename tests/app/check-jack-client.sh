#!/usr/bin/env bash
# The standalone app as a JACK client, and without a JACK server:
#   1. No server running, JACK chosen in the saved audio settings: the app still starts (its
#      window opens and stays), quits cleanly and keeps the user's choice of JACK for later.
#   2. A JACK server with the dummy driver running: the app, with JACK chosen, joins it as the
#      client "ORLUNE" with exactly two output ports, connected to the server's playback ports,
#      as `jack_lsp` shows.
# Everything runs on a virtual display of its own, with HOME and the XDG folders in a temporary
# folder, and a JACK server name of its own, so a user's server and settings are never touched.
#
#     check-jack-client.sh <app binary>
#
# Exits 77 (skipped) where jackd is not installed (`make deps` installs it).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 <app binary>" >&2
    exit 2
fi
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

for tool in jackd jack_lsp; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (make deps installs jackd2), the JACK client check did not run"
        exit 77
    fi
done
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make deps installs it)"; exit 1; }
done

if [ -z "${ORLUNE_JACK_CHECK_ON_OWN_DISPLAY:-}" ]; then
    exec env ORLUNE_JACK_CHECK_ON_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$app"
fi

work=$(mktemp -d)
app_pid=
jack_pid=
cleanup() {
    [ -z "$app_pid" ] || kill -KILL "$app_pid" 2>/dev/null || true
    [ -z "$jack_pid" ] || { kill -TERM "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export JACK_DEFAULT_SERVER="orlune-check-$$-$RANDOM"
unset JACK_PROMISCUOUS_SERVER
settings="$XDG_CONFIG_HOME/ORLUNE.settings"

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log") (last lines)"; tail -n 30 "$log"; }
    done
    exit 1
}

# The audio settings as the app saves them after the user picked JACK in its audio settings:
# the synthesizer takes no audio input, so no input device is named.
choose_jack_in_saved_settings() {
    cat >"$settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
</PROPERTIES>
EOF
}

# Starts the app in the background and waits up to 120 s for its window.
start_app() {
    "$app" >"$work/app-$1.log" 2>&1 &
    app_pid=$!
    local waited=0
    until xdotool search --name '^ORLUNE$' >/dev/null 2>&1; do
        kill -0 "$app_pid" 2>/dev/null || { app_pid=; fail "the app exited before its window opened ($1)"; }
        [ $waited -lt 1200 ] || fail "no ORLUNE window within 120 s ($1)"
        sleep 0.1
        waited=$((waited + 1))
    done
}

# Asks the app to quit as Ctrl-C in a terminal would, and waits up to 30 s for a clean exit.
quit_app() {
    kill -INT "$app_pid"
    local waited=0
    while kill -0 "$app_pid" 2>/dev/null; do
        [ $waited -lt 300 ] || fail "the app did not quit within 30 s of SIGINT ($1)"
        sleep 0.1
        waited=$((waited + 1))
    done
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [ $status -eq 0 ] || fail "the app exited with status $status ($1)"
}

# 1. JACK chosen, no server: the app starts and runs; the choice survives for the next start.
choose_jack_in_saved_settings
start_app no-server
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the app exited after its window opened (no JACK server)"
quit_app no-server
grep -q 'deviceType="JACK"' "$settings" || fail "the app forgot the choice of JACK: $(cat "$settings")"
echo "ok: with JACK chosen and no JACK server the app starts, runs and quits cleanly"

# 2. A JACK server with the dummy driver, two capture and two playback ports.
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 -C 2 -P 2 >"$work/jackd.log" 2>&1 &
jack_pid=$!
waited=0
until jack_lsp >/dev/null 2>&1; do
    if ! kill -0 "$jack_pid" 2>/dev/null; then
        jack_pid=
        # JACK keeps a machine-wide table of eight server names in /dev/shm; servers that were
        # killed without a clean exit keep their place in it. A full table is the machine's state,
        # not the app's: say so and skip rather than fail.
        if grep -qi 'too many servers already active' "$work/jackd.log"; then
            echo "SKIPPED: jackd found the machine's JACK server table full (stale entries in /dev/shm), the JACK client check did not run"
            exit 77
        fi
        fail "jackd did not start"
    fi
    [ $waited -lt 300 ] || fail "jackd did not answer within 30 s"
    sleep 0.1
    waited=$((waited + 1))
done

choose_jack_in_saved_settings
start_app jack
waited=0
until [ "$(jack_lsp 2>/dev/null | grep -c '^ORLUNE:')" -ge 2 ]; do
    kill -0 "$app_pid" 2>/dev/null || { app_pid=; fail "the app exited while joining the JACK server"; }
    [ $waited -lt 600 ] || fail "ORLUNE registered no JACK ports within 60 s; jack_lsp: $(jack_lsp 2>&1 | tr '\n' ' ')"
    sleep 0.1
    waited=$((waited + 1))
done
sleep 1
ports=$(jack_lsp 2>/dev/null | grep '^ORLUNE:' | sort | tr '\n' ' ')
[ "$ports" = "ORLUNE:out_1 ORLUNE:out_2 " ] || fail "ORLUNE's JACK ports are [$ports], expected out_1 and out_2 only"
for port in out_1 out_2; do
    grep -q 'properties: output' <<<"$(jack_lsp -p "ORLUNE:$port")" || fail "ORLUNE:$port is not an output port"
done
connections=$(jack_lsp -c ORLUNE: | tr -s ' \t\n' ' ')
case "$connections" in
    *"ORLUNE:out_1 system:playback_1 ORLUNE:out_2 system:playback_2"*) ;;
    *) fail "ORLUNE's outputs are not connected to the server's playback ports: $connections" ;;
esac
sleep 3
[ "$(jack_lsp 2>/dev/null | grep '^ORLUNE:' | sort | tr '\n' ' ')" = "$ports" ] || fail "ORLUNE left the JACK server while playing"
echo "ok: ORLUNE plays as a JACK client: $ports-> system:playback_1, system:playback_2"
quit_app jack
grep -q 'deviceType="JACK"' "$settings" || fail "the app did not keep JACK in its audio settings: $(cat "$settings")"
[ -z "$(jack_lsp 2>/dev/null | grep '^ORLUNE:')" ] || fail "ORLUNE's ports stayed after it quit"
echo "ok: the app keeps JACK in its settings and leaves the server when it quits"
