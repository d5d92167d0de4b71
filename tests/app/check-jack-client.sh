#!/usr/bin/env bash
# The standalone app as a JACK client, and without a JACK server:
#   1. No server running, JACK chosen in the saved audio settings: the app still starts (its
#      window opens and stays, showing its notice that nothing plays, without the JACK
#      library's messages in its log), quits cleanly and keeps the user's choice of JACK for
#      later.
#   2. A JACK server with the dummy driver running: the app, with JACK chosen, joins it as the
#      client "ORLUNE" with exactly two output ports, connected to the server's playback ports,
#      as `jack_lsp` shows.
#   3. The server killed under it: the app logs that nothing plays and shows its notice. A
#      server started again is rejoined without a touch of the settings: the ports come back
#      connected, a key held on the on-screen keyboard is heard in a `jack_rec` recording, and
#      the quit keeps JACK, "system" and the buffer size in the settings.
#   4. An end nobody asked for leaves a line: the app, sent SIGSEGV as a crash would send it,
#      logs the signal and a backtrace and still ends by that signal.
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

for tool in jackd jack_lsp jack_rec; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (make deps installs jackd2), the JACK client check did not run"
        exit 77
    fi
done
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make deps installs it)"; exit 1; }
done

if [ -z "${ORLUNE_JACK_CHECK_ON_OWN_DISPLAY:-}" ]; then
    exec env ORLUNE_JACK_CHECK_ON_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$0" "$app"
fi

work=$(mktemp -d)
app_pid=
jack_pid=
cleanup() {
    [ -z "$app_pid" ] || kill -KILL "$app_pid" 2>/dev/null || true
    [ -z "$jack_pid" ] || { kill -TERM "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; }
    # What a killed server of this check's own name left in JACK's folder.
    [ -z "${JACK_DEFAULT_SERVER:-}" ] \
        || rm -f /dev/shm/jack_"$JACK_DEFAULT_SERVER"_* /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_*
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export JACK_DEFAULT_SERVER="orlune-check-$$-$RANDOM"
unset JACK_PROMISCUOUS_SERVER
settings="$XDG_CONFIG_HOME/ORLUNE.settings"
# The guided tour's welcome card would take the clicks on the on-screen keyboard: it is off, as
# for a user who has been through it.
mkdir -p "$XDG_CONFIG_HOME/Orlune"
cat >"$XDG_CONFIG_HOME/Orlune/ORLUNE.ui" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="onboarding.enabled.v1" val="0"/>
</PROPERTIES>
EOF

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

# The app window's geometry as shell assignments (xdotool's X, Y, WIDTH and HEIGHT), and its height.
window_geometry() {
    local window
    window=$(xdotool search --name '^ORLUNE$' 2>/dev/null | head -n 1)
    [ -z "$window" ] || xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)='
}
window_height() {
    window_geometry | sed -n 's/^HEIGHT=//p'
}

# Waits up to $2 s for the app's log ($1) to hold a line matching $3.
wait_for_log_line() {
    local log=$1 seconds=$2 pattern=$3 waited=0
    until grep -q -- "$pattern" "$log"; do
        kill -0 "$app_pid" 2>/dev/null || { app_pid=; fail "the app exited while waiting for [$pattern] in its log"; }
        [ $waited -lt $((seconds * 10)) ] || return 1
        sleep 0.1
        waited=$((waited + 1))
    done
}

# Waits up to $1 s for the window to be $2 px high.
wait_for_window_height() {
    local seconds=$1 height=$2 waited=0
    until [ "$(window_height)" = "$height" ]; do
        [ $waited -lt $((seconds * 10)) ] || return 1
        sleep 0.1
        waited=$((waited + 1))
    done
}

# The notice strip's height (src/app/WindowNotice.h): the window grows by it.
notice_height=30
jack_library_noise='Cannot connect to server\|JackShmReadWritePtr\|jack server is not running'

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

# 1. JACK chosen, no server: the app starts and runs, says that nothing plays; the choice
#    survives for the next start.
choose_jack_in_saved_settings
start_app no-server
wait_for_log_line "$work/app-no-server.log" 20 'No sound: the JACK output "system" is not playing' \
    || fail "the app did not log that nothing plays without a JACK server"
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the app exited after its window opened (no JACK server)"
! grep -q "$jack_library_noise" "$work/app-no-server.log" || fail "the JACK library's messages are in the app's log"
quit_app no-server
grep -q 'deviceType="JACK"' "$settings" || fail "the app forgot the choice of JACK: $(cat "$settings")"
echo "ok: with JACK chosen and no JACK server the app starts, says that nothing plays, and quits cleanly"

# 2. A JACK server with the dummy driver, two capture and two playback ports.
start_jack() {
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 -C 2 -P 2 >>"$work/jackd.log" 2>&1 &
    jack_pid=$!
    local waited=0
    until jack_lsp >/dev/null 2>&1; do
        if ! kill -0 "$jack_pid" 2>/dev/null; then
            jack_pid=
            # JACK keeps a machine-wide table of eight server names in /dev/shm; servers that were
            # killed without a clean exit keep their place in it. A full table is the machine's
            # state, not the app's: say so and skip rather than fail.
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
}

# Waits up to $1 s for ORLUNE's two outputs to be connected to the server's playback ports.
wait_for_connected_outputs() {
    local seconds=$1 waited=0
    until case "$(jack_lsp -c ORLUNE: 2>/dev/null | tr -s ' \t\n' ' ')" in
              *"ORLUNE:out_1 system:playback_1 ORLUNE:out_2 system:playback_2"*) true ;;
              *) false ;;
          esac; do
        kill -0 "$app_pid" 2>/dev/null || { app_pid=; fail "the app exited while joining the JACK server"; }
        [ $waited -lt $((seconds * 10)) ] || return 1
        sleep 0.1
        waited=$((waited + 1))
    done
}
start_jack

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

# 3. The server killed under the playing app, then started again.
height=$(window_height)
[ -n "$height" ] || fail "xdotool gives no height for the app's window"
kill -KILL "$jack_pid"
wait "$jack_pid" 2>/dev/null || true
jack_pid=
wait_for_log_line "$work/app-jack.log" 20 'No sound: the JACK output "system" is not playing' \
    || fail "the app did not log that nothing plays after its JACK server was killed"
wait_for_window_height 10 $((height + notice_height)) \
    || fail "the window did not grow by the notice after the server was killed (height $(window_height), was $height)"
echo "ok: with its JACK server killed the app logs that nothing plays and shows its notice"

start_jack
wait_for_connected_outputs 30 \
    || fail "ORLUNE did not rejoin the restarted server within 30 s: $(jack_lsp -c 2>&1 | tr -s ' \t\n' ' ')"
wait_for_window_height 10 "$height" || fail "the notice stayed after the app rejoined the server (height $(window_height))"
wait_for_log_line "$work/app-jack.log" 10 'playing again through the JACK output "system"' \
    || fail "the app did not log that it plays again"

# A white key near the low end of the on-screen keyboard, held while jack_rec records.
eval "$(window_geometry)"
xdotool mousemove --sync $((X + 360)) $((Y + HEIGHT - 25)) mousedown 1
jack_rec -f "$work/held-key.wav" -d 2 -b 16 ORLUNE:out_1 ORLUNE:out_2 >"$work/jack_rec.log" 2>&1 \
    || { xdotool mouseup 1; fail "jack_rec failed: $(cat "$work/jack_rec.log")"; }
xdotool mouseup 1
# The loudest 16-bit sample past the header.
peak=$(od -An -v -t d2 -j 1024 "$work/held-key.wav" | tr -s ' ' '\n' \
    | awk 'NF { v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
[ "$peak" -gt 300 ] || fail "a key held after the server came back is silent in the recording (peak $peak of 32767)"
echo "ok: ORLUNE rejoined the restarted server by itself, connected to system:playback_1/2; a held key peaks at $peak of 32767"

quit_app jack
for attribute in 'deviceType="JACK"' 'audioOutputDeviceName="system"' 'audioDeviceBufferSize="256"'; do
    grep -q "$attribute" "$settings" || fail "the app did not keep $attribute in its audio settings: $(cat "$settings")"
done
[ -z "$(jack_lsp 2>/dev/null | grep '^ORLUNE:')" ] || fail "ORLUNE's ports stayed after it quit"
echo "ok: the app keeps JACK, \"system\" and the buffer size in its settings and leaves the server when it quits"

# 4. A crash, as far as the app can tell.
start_app crash
sleep 2
kill -SEGV "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
[ $status -eq $((128 + 11)) ] || fail "the app sent SIGSEGV ended with status $status, not by the signal"
grep -q '^ORLUNE: ended by signal SIGSEGV; backtrace:' "$work/app-crash.log" \
    || fail "the app's log does not say that SIGSEGV ended it"
echo "ok: a fatal signal is logged with a backtrace and still ends the app"
