#!/usr/bin/env bash
# The editor's CPU cost per page: starts the app under its own virtual display (a 60 Hz one,
# with-display.sh, where the dummy video driver is installed) with a fresh
# settings folder and a JACK server on its dummy driver (the audio thread runs in real time
# without a sound card), sizes the window to 1342 x 860, opens each header page with a click,
# leaves the pointer still and reads the CPU time of the message thread (the process's main
# thread) and of all its other threads over SECONDS per page from /proc, and how often the
# message thread woke up. It does this at rest
# and again with a four-note chord held (C4 E4 G4 B4, queued the way the on-screen keyboard
# queues its notes), ROUNDS times each, and prints the medians as a Markdown table.
#
# usage: rest-cost.sh APP            (ROUNDS=3 PAGE_SECONDS=8 SETTLE=3 PAGES="SYNTH FORGE ..." MODES="rest chord")
# PERF_DIR=<folder> also records each page's message thread with perf (call graphs) into
# <folder>/<mode>.<page>.data, to see what paints: perf report -i <file> --children.
# PERF_FREQ (400) is its samples per second: a page at rest spends a few % of a core, so a
# profile of a short page needs more (1500 gives about 80 a second of the thread's time).
# WAKE_DIR=<folder> instead records who wakes the message thread (the kernel's sched_waking
# events, system-wide, filtered on the thread) and writes per page and waker's thread name how
# often a second into <folder>/wakers.txt: "Xorg" is the X server (events and replies), "JUCE
# Timer" the framework's timer thread (every timer, the window's frame clock among them).
# The app starts with JACK chosen in its audio settings and must join that server.
# Needs xvfb or the dummy video driver, xdotool and jackd2 (make deps installs them).
set -euo pipefail

app=$(realpath "$1")
ROUNDS=${ROUNDS:-3}
SECONDS_PER_PAGE=${PAGE_SECONDS:-8}
SETTLE=${SETTLE:-3}
PAGES=${PAGES:-"SYNTH FORGE SAMPLE FILTER MATRIX ARP FX GLOBAL"}
MODES=${MODES:-"rest chord"}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${REST_COST_INNER:-}" ]; then
    for tool in xvfb-run xdotool jackd jack_lsp xprop; do
        command -v "$tool" >/dev/null || { echo "rest-cost: $tool missing (make deps installs it)" >&2; exit 2; }
    done
    if [ -n "${PERF_DIR:-}${WAKE_DIR:-}" ]; then
        command -v perf >/dev/null || { echo "rest-cost: perf missing (linux-perf)" >&2; exit 2; }
    fi
    if [ -n "${PERF_DIR:-}" ]; then
        mkdir -p "$PERF_DIR"
        PERF_DIR=$(realpath "$PERF_DIR")
        export PERF_DIR
    fi
    if [ -n "${WAKE_DIR:-}" ]; then
        mkdir -p "$WAKE_DIR"
        WAKE_DIR=$(realpath "$WAKE_DIR")
        : >"$WAKE_DIR/wakers.txt"
        export WAKE_DIR
    fi
    work=$(mktemp -d /tmp/orlune-rest-cost.XXXXXX)
    trap 'rm -rf "$work"' EXIT
    for mode in $MODES; do
        for round in $(seq 1 "$ROUNDS"); do
            REST_COST_INNER=1 REST_COST_MODE=$mode REST_COST_OUT="$work/$mode.$round" REST_COST_WORK="$work/$mode.$round.d" \
                "$here/with-display.sh" bash "$0" "$app"
        done
    done
    "$here/rest-cost-table.sh" "$work" $PAGES
    exit 0
fi

# ---- inside the virtual display: one start of the app, every page measured once ----
mode=$REST_COST_MODE
out=$REST_COST_OUT
mkdir -p "$REST_COST_WORK"/{home,config,data,cache}
export HOME=$REST_COST_WORK/home XDG_CONFIG_HOME=$REST_COST_WORK/config XDG_DATA_HOME=$REST_COST_WORK/data \
    XDG_CACHE_HOME=$REST_COST_WORK/cache
export JACK_DEFAULT_SERVER="orlune-rest-cost-$$"
export JACK_NO_START_SERVER=1

jackd --no-realtime -d dummy -r 48000 -p 512 >"$REST_COST_WORK/jackd.log" 2>&1 &
jack_pid=$!
cleanup() {
    if [ -n "${app_pid:-}" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    kill "$jack_pid" 2>/dev/null || true
    wait "$jack_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
sleep 1

# The audio settings the app starts with: JACK, as the app saves them once a user picked it
# (tests/app/check-jack-client.sh writes the same). Without them the app opens the system's
# default device type, ALSA on a machine with a sound card, and the figures would be ALSA's.
cat >"$XDG_CONFIG_HOME/ORLUNE.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""
                 audioDeviceRate="48000.0" audioDeviceBufferSize="512"/>
  </VALUE>
</PROPERTIES>
SETTINGS

if [ "$mode" = chord ]; then export ORLUNE_DEV_HOLD_NOTES="60,64,67,71"; fi
"$app" >"$REST_COST_WORK/app.log" 2>&1 &
app_pid=$!

win=""
for _ in $(seq 1 120); do
    win=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.5
done
[ -n "$win" ] || { echo "rest-cost: no window" >&2; exit 1; }
# Measured through the JACK server of its own, or not at all.
joined=""
for _ in $(seq 1 20); do
    if jack_lsp 2>/dev/null | grep -q '^ORLUNE:'; then joined=1; break; fi
    sleep 0.5
done
[ -n "$joined" ] || { echo "rest-cost: the app did not join the JACK server" >&2; tail -n 20 "$REST_COST_WORK/app.log" >&2; exit 1; }
sleep 4
xdotool windowmove "$win" 0 0
xdotool windowsize "$win" 1342 860
sleep 2

# Where things lie in the 1342 x 860 window with the default interface scale: each page's
# header button, and the Skip buttons of the welcome card and of the SYNTH and FORGE pages'
# tour cards, which a fresh settings folder shows on the first start and the first visits.
declare -A button_x=([FORGE]=58 [SYNTH]=138 [SAMPLE]=216 [FILTER]=296 [MATRIX]=374 [ARP]=453 [FX]=532 [GLOBAL]=611)
button_y=47
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 1; }
click 422 599

# shellcheck source=tools/rest-cost/thread-cpu.sh
. "$here/thread-cpu.sh"
cpu_ns() { thread_ns "$app_pid" "$1"; } # task -> nanoseconds on the CPU
wakeups() { # task -> times it went to sleep of its own accord (each wait for the next event)
    awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$app_pid/task/$1/status"
}

: >"$out"
for page in $PAGES; do
    click "${button_x[$page]}" "$button_y"
    case $page in SYNTH | FORGE) click 128 637 ;; esac
    # The pointer rests outside the window, so nothing shows a hover.
    xdotool mousemove 1500 950
    sleep "$SETTLE"
    m0=$(cpu_ns "$app_pid"); thread_times "$app_pid" >"$REST_COST_WORK/threads.0"; w0=$(wakeups "$app_pid"); t0=$(date +%s%N)
    if [ -n "${PERF_DIR:-}" ]; then # a profile of the message thread per page, for perf report
        perf record -q -F ${PERF_FREQ:-400} --call-graph dwarf,16384 -t "$app_pid" -o "$PERF_DIR/$mode.$page.data" \
            -- sleep "$SECONDS_PER_PAGE" >/dev/null 2>&1
    elif [ -n "${WAKE_DIR:-}" ]; then # who wakes the message thread: each waking with the waker's thread
        perf record -q -e sched:sched_waking --filter "pid == $app_pid" -a -o "$WAKE_DIR/$mode.$page.data" \
            -- sleep "$SECONDS_PER_PAGE" >/dev/null 2>&1
        perf script -i "$WAKE_DIR/$mode.$page.data" -F comm 2>/dev/null | sort | uniq -c | sort -rn |
            awk -v page="$page" -v s="$SECONDS_PER_PAGE" '{n = $1; $1 = ""; printf "%s %s:%s %.0f a second\n", page, ENVIRON["REST_COST_MODE"], $0, n / s}' \
            >>"$WAKE_DIR/wakers.txt"
    else
        sleep "$SECONDS_PER_PAGE"
    fi
    m1=$(cpu_ns "$app_pid"); thread_times "$app_pid" >"$REST_COST_WORK/threads.1"; w1=$(wakeups "$app_pid"); t1=$(date +%s%N)
    others=$(others_ns "$REST_COST_WORK/threads.0" "$REST_COST_WORK/threads.1" "$app_pid")
    echo "$page $(( (m1 - m0) )) $others $(( t1 - t0 )) $(( w1 - w0 ))" >>"$out"
done
