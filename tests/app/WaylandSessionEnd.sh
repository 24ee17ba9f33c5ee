#!/usr/bin/env bash
# The compositor ends under the running program on Wayland: asked to exit
# (the session's log-off), terminated or killed. Each time the program ends
# at once with status 0. With QT_WAYLAND_RECONNECT set, a Qt that reconnects
# (6.6 and later) is left to it: the program comes back in a new compositor
# that took over the socket; an older Qt ends as without the variable.
#   WaylandSessionEnd.sh PROGRAM QT_VERSION
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"
source "$here/../../scripts/private-wayland.sh"
source "$here/wayland-steps.sh"
program=$1
qt_version=$2

for tool in sway swaymsg setpriv; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps)"; exit 77; }
done

make_private_scratch
first_sway=
stop_all() {
  [ -z "${sway_pid:-}" ] || kill "$sway_pid" 2>/dev/null || true
  [ -z "$first_sway" ] || kill "$first_sway" 2>/dev/null || true
  end_private_scratch
}
trap stop_all EXIT
fail() { echo "FAIL: $*"; exit 1; }

qt_reconnects=0
[ "$(printf '%s\n6.6\n' "$qt_version" | sort -V | head -n 1)" = 6.6 ] && qt_reconnects=1

start_program() {
  "$@" "$program" 2>"$tmp/stderr" &
  app_pid=$!
  await_window_of "$app_pid" || fail "$way: the window did not appear: $(cat "$tmp/stderr")"
}

# Waits for the program's end, which must come with status 0.
await_status_zero() {
  wait "$app_pid"
  local status=$?
  app_pid=
  [ "$status" -eq 0 ] || { cat "$tmp/stderr"; fail "$way: exit status $status"; }
}

# way: "exit" asks sway to end, a signal name is sent to sway. A killed
# compositor drops its clients in no fixed order, so that is tried often.
ways=(exit TERM KILL KILL KILL KILL KILL)
[ $qt_reconnects = 1 ] || ways+=(KILL-reconnect)
for way in "${ways[@]}"; do
  start_test_wayland
  if [ "$way" = KILL-reconnect ]; then start_program env QT_WAYLAND_RECONNECT=1; else start_program; fi

  case $way in
    exit) swaymsg -q exit ;;
    KILL-reconnect) kill -KILL "$sway_pid" ;;
    *) kill "-$way" "$sway_pid" ;;
  esac
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "$way: the program still runs"
  await_status_zero
  wait "$sway_pid" 2>/dev/null
  sway_pid=
  rm -rf "$tmp/wayland" "$tmp/runtime"
done

if [ $qt_reconnects = 1 ]; then
  way=reconnect
  start_test_wayland
  first_sway=$sway_pid
  socket=$WAYLAND_DISPLAY
  start_program env QT_WAYLAND_RECONNECT=1
  # A second sway whose socket takes the first one's name, so that a new
  # connection to that name reaches it; then the first one dies.
  tmp=$tmp/second start_test_wayland
  mv "$WAYLAND_DISPLAY" "$socket"
  export WAYLAND_DISPLAY=$socket
  kill -KILL "$first_sway"
  wait "$first_sway" 2>/dev/null
  first_sway=
  await_window_of "$app_pid" || { cat "$tmp/stderr"; fail "the program did not come back in the new compositor"; }
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
  way="terminated after reconnecting"
  kill -TERM "$app_pid"
  await_status_zero
fi
echo "PASS"
