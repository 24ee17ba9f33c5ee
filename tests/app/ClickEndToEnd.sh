#!/usr/bin/env bash
# The real program in a private X server: a click into an entry of the
# inactive window, near the entry's right end, activates the window and puts
# the caret there without selecting, so a typed "x" is appended. The window
# is inactive either because it never had the focus or because another
# window took it. The entry's text is read back through the clipboard.
#   ClickEndToEnd.sh PROGRAM
set -uo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/private-display.sh"
program=$1
skip=77

for tool in Xvfb xdotool xclip xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit $skip; }
done

make_private_scratch
fail() { echo "FAIL: $*"; exit 1; }

start_private_display "$tmp" || fail "Xvfb did not start"
root=$(xwininfo -root | awk '/Window id:/ {print $4}')

# Waits until the X keyboard focus is on the window.
await_focus() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ] && return 0
    sleep 0.05
  done
  return 1
}

# entry left top width text-at-start how-inactive
cases=(
  "Edit1 121 56 57 11,5 never-focused"
  "Edit2 121 91 57 9,2 never-focused"
  "Edit3 75 241 25 50 never-focused"
  "Edit4 75 273 25 50 never-focused"
  "Edit1 121 56 57 11,5 focus-taken"
  "Edit2 121 91 57 9,2 focus-taken"
)
for case in "${cases[@]}"; do
  read -r entry left top width text how <<<"$case"
  what="$entry, $how"
  start_program_window --unfocused "$program" 2>/dev/null || fail "$what: the window did not appear"
  sleep 0.3

  if [ "$how" = "focus-taken" ]; then
    focus_window "$window"
    await_focus "$window" || fail "$what: the window did not get the focus"
    xdotool windowfocus --sync "$root"
    # Qt deactivates its window a moment after losing the focus.
    sleep 1
  fi

  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the client area
  xdotool mousemove --sync $((X + left + width - 3)) $((Y + top + 10)) click 1
  await_focus "$window" || fail "$what: the click did not activate the window"
  xdotool key --delay 40 x ctrl+a ctrl+c
  got=
  for _ in $(seq 50); do
    got=$(timeout 2 xclip -o -selection clipboard 2>/dev/null) && [ -n "$got" ] && break
    sleep 0.1
  done
  [ "$got" = "${text}x" ] || fail "$what: the entry holds '$got', expected '${text}x'"

  kill "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=
done
echo "PASS"
