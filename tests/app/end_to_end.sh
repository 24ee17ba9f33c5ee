#!/usr/bin/env bash
# The real program in a real X server: it opens its window, shows a failure
# in the error box with the title from its file name as the box's caption,
# and ends with status 0 when the window is closed the way a window manager
# closes it. A file name that starts with a full stop gives an empty title,
# and the box's caption is empty too, not filled in from the file name.
#   end_to_end.sh PROGRAM SEND-WINDOW-CLOSE
set -uo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/private-display.sh"
program=$1
send_close=$2
skip=77

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit $skip; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit $skip; }

make_private_scratch
fail() { echo "FAIL: $*"; exit 1; }

start_private_display "$tmp" || fail "Xvfb did not start"

# What xprop shows of a window's text property after "=": the text in
# quotes, or nothing when it is empty. Fails when the property is missing.
property_text() {
  local line
  line=$(xprop -id "$1" "$2") || return 1
  case "$line" in "$2("*") ="*) ;; *) return 1 ;; esac
  line=${line#*) =}
  line=${line#"${line%%[! ]*}"}
  echo "${line%"${line##*[! ]}"}"
}

# Each case: a copy of the program under another name, and the title that
# name gives, the caption of the error box.
cases=("CALC.V2.EXE Calc" ".hidden")
for case in "${cases[@]}"; do
  read -r name title <<<"$case"
  cp "$program" "$tmp/$name"
  start_program_window "$tmp/$name" || fail "$name: the window did not appear"
  [ "$(property_text "$window" _NET_WM_NAME)" = '"Pitchmoment"' ] || fail "$name: window caption $(xprop -id "$window" _NET_WM_NAME)"
  read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  [ "$width x $height" = "681 x 349" ] || fail "$name: client size $width x $height"
  # The application ID ties the window to its desktop entry whatever the file is called.
  [[ $(xprop -id "$window" -notype WM_CLASS) == 'WM_CLASS = "org.pitchmoment.Pitchmoment", '* ]] ||
    fail "$name: $(xprop -id "$window" WM_CLASS)"

  xdotool key --delay 30 x Return
  box=
  for _ in $(seq 200); do
    box=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$window" | head -n 1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "$name: no error box"
  want="\"$title\""
  [ -n "$title" ] || want=""
  for property in _NET_WM_NAME WM_NAME; do
    got=$(property_text "$box" "$property") || fail "$name: the error box has no $property"
    [ "$got" = "$want" ] || fail "$name: the error box's $property is $got, expected ${want:-empty}"
  done
  focus_window "$box" || fail "$name: the error box took no focus"
  xdotool key Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -qx "$box" || break
    sleep 0.05
  done
  xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -qx "$box" && fail "$name: the error box did not close on Return"

  close_program_window "$send_close" "$window" || fail "$name: closing the window"
  wait "$app_pid"
  status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
done
echo "PASS"
