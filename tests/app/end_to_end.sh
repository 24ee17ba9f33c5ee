#!/usr/bin/env bash
# The real program in a real X server: it opens its window, shows a failure
# in the error box with the title from its file name, and ends with status 0
# when the window is closed the way a window manager closes it.
#   end_to_end.sh PROGRAM SEND-WINDOW-CLOSE
set -uo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/private-display.sh"
program=$1
send_close=$2
skip=77

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit $skip; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit $skip; }

tmp=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_private_display "$tmp" || fail "Xvfb did not start"

# A copy under another name: the title (caption of the error box) comes from it.
cp "$program" "$tmp/CALC.V2.EXE"
"$tmp/CALC.V2.EXE" &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pitchmoment$' | head -n 1)
[ -n "$window" ] || fail "the window did not appear"
read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[ "$width x $height" = "681 x 349" ] || fail "client size $width x $height"

for _ in $(seq 50); do xdotool windowfocus --sync "$window" 2>/dev/null && break; sleep 0.1; done
xdotool key --delay 30 x Return
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Calc$' | head -n 1)
[ -n "$box" ] || fail "no error box captioned Calc"
for _ in $(seq 50); do xdotool windowfocus --sync "$box" 2>/dev/null && break; sleep 0.1; done
xdotool key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Calc$' >/dev/null || break
  sleep 0.05
done
xdotool search --onlyvisible --name '^Calc$' >/dev/null && fail "the error box did not close on Return"

# Under CPU load Qt's X connection can sit on a client message until more
# input arrives, so the request is repeated each second, as a user clicks
# the close button again.
for i in $(seq 200); do
  [ $((i % 20)) -eq 1 ] && { "$send_close" "$window" || fail "could not send the close request"; }
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs after its window was closed"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS"
