#!/usr/bin/env bash
# The desktop session ends under the running program: its display goes away,
# or it gets the terminate, hang-up or interrupt (Ctrl+C) signal. Each time
# the program ends at once with status 0. Started in the background of a
# script, with the interrupt signal ignored, it keeps ignoring it.
#   SessionEnd.sh PROGRAM
set -uo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/private-display.sh"
program=$1
skip=77

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit $skip; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit $skip; }

tmp=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# way: "display" ends the X server, a signal name is sent to the program.
# A terminal starts the program with the interrupt signal in its default
# state; a background command of this script would inherit it ignored.
for way in display TERM HUP INT; do
  start_private_display "$tmp" || fail "Xvfb did not start"

  start_program_window --unfocused env --default-signal=INT "$program" 2>"$tmp/stderr" ||
    fail "$way: the window did not appear"

  if [ "$way" = display ]; then kill "$xvfb_pid"; else kill "-$way" "$app_pid"; fi
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "$way: the program still runs"
  wait "$app_pid"
  status=$?
  app_pid=
  [ "$status" -eq 0 ] || { cat "$tmp/stderr"; fail "$way: exit status $status"; }

  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
done

# Started with the interrupt signal ignored: it still runs after one, and
# the terminate signal ends it as before.
start_private_display "$tmp" || fail "Xvfb did not start"
start_program_window --unfocused "$program" 2>"$tmp/stderr" || fail "ignored INT: the window did not appear"
kill -INT "$app_pid"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "ignored INT: the program ended"
kill -TERM "$app_pid"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || { cat "$tmp/stderr"; fail "ignored INT, then TERM: exit status $status"; }
echo "PASS"
