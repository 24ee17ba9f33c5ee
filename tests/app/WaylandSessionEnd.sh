#!/usr/bin/env bash
# The compositor ends under the running program on Wayland: asked to exit
# (the session's log-off) or terminated. Each time the program ends
# at once with status 0.
#   WaylandSessionEnd.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"
source "$here/../../scripts/private-wayland.sh"
source "$here/wayland-steps.sh"
program=$1

for tool in sway swaymsg setpriv; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps)"; exit 77; }
done

make_private_scratch
stop_all() {
  [ -z "${sway_pid:-}" ] || kill "$sway_pid" 2>/dev/null || true
  end_private_scratch
}
trap stop_all EXIT
fail() { echo "FAIL: $*"; exit 1; }

# way: "exit" asks sway to end, a signal name is sent to sway.
for way in exit TERM; do
  start_test_wayland
  "$program" 2>"$tmp/stderr" &
  app_pid=$!
  await_window_of "$app_pid" || fail "$way: the window did not appear: $(cat "$tmp/stderr")"

  if [ "$way" = exit ]; then swaymsg -q exit; else kill "-$way" "$sway_pid"; fi
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "$way: the program still runs"
  wait "$app_pid"
  status=$?
  app_pid=
  [ "$status" -eq 0 ] || { cat "$tmp/stderr"; fail "$way: exit status $status"; }
  wait "$sway_pid" 2>/dev/null
  sway_pid=
  rm -rf "$tmp/wayland" "$tmp/runtime"
done
echo "PASS"
