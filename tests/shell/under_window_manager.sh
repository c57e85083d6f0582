#!/bin/sh
# Runs a test program on a display of its own under a real window manager (openbox, or icewm
# with its own task bar, on Xvfb), as the office runs the program. Exits 77, which CTest counts
# as skipped, only where Xvfb or the window manager is not installed.
# Usage: under_window_manager.sh DESKTOP[,DESKTOP...] program [arguments...]
# A desktop is [icewm:]WIDTHxHEIGHT, then optionally +SIDEN for a task bar N pixels thick along
# that side of the screen (bottom, top, left or right; the program $QM_TASK_BAR) and @SCALE for
# the program's QT_SCALE_FACTOR: 1366x768+left40@1.5. Several desktops run at once, each on its
# own display: the runs mostly wait on the window manager, so they share one slot of the test run.
desktop="$1"
shift
case "$desktop" in
*,*)
  logs="$(mktemp -d)"
  pids=""
  for one in $(echo "$desktop" | tr ',' ' '); do
    sh "$0" "$one" "$@" >"$logs/$one.log" 2>&1 &
    pids="$pids $one=$!"
  done
  status=0
  ran=0
  for entry in $pids; do
    one="${entry%=*}"
    code=0
    wait "${entry##*=}" || code=$?
    echo "=== $one: exit $code"
    cat "$logs/$one.log"
    [ "$code" -ne 77 ] && ran=1
    [ "$code" -ne 0 ] && [ "$code" -ne 77 ] && status=1
  done
  rm -rf "$logs"
  [ "$ran" -eq 0 ] && exit 77
  exit "$status"
  ;;
esac
manager=openbox
case "$desktop" in icewm:*) manager=icewm; desktop="${desktop#icewm:}" ;; esac
size="${desktop%%[+@]*}"
side=""
bar=""
case "$desktop" in
*+*)
  side="${desktop#*+}"
  side="${side%%@*}"
  bar="${side##*[a-z]}"
  side="${side%"$bar"}"
  ;;
esac
scale=""
case "$desktop" in *@*) scale="${desktop#*@}" ;; esac

for tool in Xvfb "$manager" xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed: no real window manager to test under"
    exit 77
  fi
done

work="$(mktemp -d)"
xvfb=""
wm=""
dock=""
finish() {
  [ -n "$dock" ] && kill "$dock" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM

# wait_until NAME PID LOG command...: until the command succeeds, for 30 s at most while the
# process lives; else its log, and the run fails.
wait_until() {
  name="$1"; pid="$2"; log="$3"; shift 3
  i=0
  until "$@"; do
    i=$((i + 1))
    if [ $i -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$name did not start:"; cat "$log"
      exit 1
    fi
    sleep 0.1
  done
}

# The server picks a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_until "Xvfb" "$xvfb" "$work/xvfb.log" test -s "$work/display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The window manager with its default settings, none of the user's.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" ICEWM_PRIVCFG="$work/icewm" "$manager" >"$work/wm.log" 2>&1 &
wm=$!
wait_until "$manager" "$wm" "$work/wm.log" sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
# icewm's own task bar stands along the bottom once its work area ends above it.
own_bar_stands() {
  h=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= 0, 0, [0-9]*, \([0-9]*\).*/\1/p')
  [ -n "$h" ] && [ "$h" -lt "${size#*x}" ]
}
if [ "$manager" = icewm ]; then
  wait_until "icewm's task bar" "$wm" "$work/wm.log" own_bar_stands
fi

# The task bar stands before the program starts, as on a desktop: the window manager's work area
# ends beside it. A bar mapped while the window manager is still starting can be left out of its
# work area: it is started again until the work area ends beside it.
if [ -n "$bar" ]; then
  if [ ! -x "${QM_TASK_BAR:-}" ]; then
    echo "no task bar program (QM_TASK_BAR) for $desktop"
    exit 1
  fi
  width=${size%x*}
  height=${size#*x}
  case "$side" in
  bottom) area="0, 0, $width, $((height - bar))" ;;
  top) area="0, $bar, $width, $((height - bar))" ;;
  left) area="$bar, 0, $((width - bar)), $height" ;;
  right) area="0, 0, $((width - bar)), $height" ;;
  *) echo "no such side of the screen: $desktop"; exit 1 ;;
  esac
  tries=0
  until xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= $area\(,\|\$\)"; do
    if [ $((tries % 20)) -eq 0 ]; then
      if [ $tries -ge 100 ]; then
        echo "the work area never ended beside the task bar:"; xprop -root _NET_WORKAREA; cat "$work/bar.log"
        exit 1
      fi
      [ -n "$dock" ] && kill "$dock" 2>/dev/null
      "$QM_TASK_BAR" "$bar" "$side" >"$work/bar.log" 2>&1 &
      dock=$!
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
fi
if [ -n "$scale" ]; then
  QT_SCALE_FACTOR="$scale"
  export QT_SCALE_FACTOR
fi

# The display has no session bus: without this, libdbus would start one through the X display
# for the test (a daemon per run), and Qt's bus thread leaves a read buffer behind at exit.
DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb "$@"
