#!/usr/bin/env bash
# Runs a command on a virtual display of its own, 1600 x 1000, that says its refresh rate as a
# monitor does: an X server on the dummy video driver with a 60 Hz mode. The interface's frame
# clock follows the display's rate, and Xvfb reports none, on which the framework falls back to
# 100 frames a second, so wake-ups counted under Xvfb are not those of a desktop. Without the
# dummy driver (or where its X server does not start) the command runs under Xvfb, and this says so.
# usage: with-display.sh COMMAND [ARG...]
set -euo pipefail

if [ -x /usr/bin/Xorg ] && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
    here=$(mktemp -d /tmp/orlune-display.XXXXXX)
    cat >"$here/xorg.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1600x1000_60" 132.25 1600 1696 1864 2128 1000 1003 1009 1038 -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1600x1000_60"
        Virtual 1600 1000
    EndSubSection
EndSection
Section "ServerFlags"
    Option "DontVTSwitch" "true"
    Option "AutoAddDevices" "false"
EndSection
CONF
    # The first display number with neither a lock nor a socket.
    number=90
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
    Xorg ":$number" -noreset -nolisten tcp -config "$here/xorg.conf" -configdir "$here" \
        -logfile "$here/xorg.log" >"$here/out.log" 2>&1 &
    server=$!
    stop() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$here"; }
    trap stop EXIT
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$number" ] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.2
    done
    if DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
        # A desktop's window manager says the work area on the root window; the framework reads
        # the monitors and their refresh rates through RandR only where it finds one, and
        # without it falls back to 100 frames a second as under Xvfb.
        DISPLAY=":$number" xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1600, 1000"
        DISPLAY=":$number" "$@"
        exit $?
    fi
    echo "with-display: the dummy driver's X server did not start; Xvfb (100 frames a second) instead" >&2
    stop
    trap - EXIT
else
    echo "with-display: no dummy video driver (xserver-xorg-video-dummy); Xvfb (100 frames a second) instead" >&2
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$@"
