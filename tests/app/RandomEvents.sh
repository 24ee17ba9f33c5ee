#!/usr/bin/env bash
# The real program in a private X server at a desktop font resolution, under
# random keys, clicks, drags, context menus, pastes and error boxes from a
# fixed seed (tests/app/RandomEvents.py): it is alive after the last event
# and ends with status 0 on its close button.
#   RandomEvents.sh PROGRAM SEND-WINDOW-CLOSE XFT-DPI EVENTS SEED
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"
program=$1
send_close=$2
dpi=$3
events=$4
seed=$5
skip=77

for tool in Xvfb xdotool xclip xprop python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit $skip; }
done

make_private_scratch
fail() { echo "FAIL: $*"; exit 1; }

if [ "$dpi" = 96 ]; then
  start_private_display "$tmp" || fail "Xvfb did not start"
else
  start_private_display "$tmp" "$dpi" || fail "Xvfb did not start"
fi

"$program" 2>"$tmp/stderr" &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the window did not appear"
for _ in $(seq 50); do xdotool windowfocus --sync "$window" 2>/dev/null && break; sleep 0.1; done

started=$SECONDS
python3 "$here/RandomEvents.py" "$window" "$app_pid" "$(python3 -c "print($dpi / 96)")" "$events" "$seed" \
  "$send_close"
driven=$?
# A driver that gave up leaves the program running.
if [ "$driven" -ne 0 ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
wait "$app_pid"
status=$?
app_pid=
[ "$driven" -eq 0 ] && [ "$status" -eq 0 ] ||
  fail "$events events of seed $seed at $dpi dpi: exit status $status; its last messages:
$(head -n 40 "$tmp/stderr")"
echo "PASS: $events events of seed $seed at $dpi dpi in $((SECONDS - started)) s"
