#!/bin/sh
# Runs a test program on a display of its own, WIDTHxHEIGHT, under a real window manager
# (openbox on Xvfb), as the office runs the program. Exits 77, which CTest counts as skipped,
# only where Xvfb or openbox is not installed.
# Usage: under_window_manager.sh WIDTHxHEIGHT program [arguments...]
size="$1"
shift
for tool in Xvfb openbox xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed: no real window manager to test under"
    exit 77
  fi
done

work="$(mktemp -d)"
xvfb=""
wm=""
finish() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM

# The server picks a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$work/display" ]; do
  i=$((i + 1))
  if [ $i -gt 300 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start:"; cat "$work/xvfb.log"
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The window manager with its default settings, none of the user's.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox >"$work/wm.log" 2>&1 &
wm=$!
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  i=$((i + 1))
  if [ $i -gt 300 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "openbox did not start:"; cat "$work/wm.log"
    exit 1
  fi
  sleep 0.1
done

# The display has no session bus: without this, libdbus would start one through the X display
# for the test (a daemon per run), and Qt's bus thread leaves a read buffer behind at exit.
DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb "$@"
