#!/usr/bin/env bash
# The real program under X at a desktop font resolution (Xft.dpi) other than
# 96: the same keys at 96 dpi and at the given one, and the scaled window
# checked against the one at scale 1 (tests/app/ScaledWindow.py).
#   ScaleEndToEnd.sh PATH/TO/pitchmoment XFT-DPI
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"

program=${1:?usage: ScaleEndToEnd.sh PATH/TO/pitchmoment XFT-DPI}
dpi=${2:?usage: ScaleEndToEnd.sh PATH/TO/pitchmoment XFT-DPI}
ratio=$(python3 -c "print($dpi / 96)")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }

make_private_scratch
fail() { echo "FAIL: $*" >&2; exit 1; }

start_private_display "$tmp" 96 || fail "Xvfb did not start"
shoot_window() { import -window "$window" "$1"; }

# Starts the program at the given font resolution, types three calculations
# (the design entries, then areas 8 and 15: three curves, the last leaving
# through the top) and saves the window as $2.
shoot_after_keys() {
  set_font_dpi "$1"
  start_program_window "$program" 2>"$tmp/stderr" || fail "no window at $1 dpi"
  xdotool key --delay 60 Return ctrl+a 8 Return ctrl+a 1 5 Return
  # Done when the third curve, the blue one, is on the screen and the window
  # has stopped changing.
  await_shot shoot_window "#0000FF" "$2" || fail "the third curve did not appear at $1 dpi"
  kill -0 "$app_pid" || fail "the program ended at $1 dpi: $(cat "$tmp/stderr")"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

shoot_after_keys 96 "$tmp/reference.png"
shoot_after_keys "$dpi" "$tmp/scaled.png"
python3 "$here/ScaledWindow.py" "$tmp/reference.png" "$tmp/scaled.png" "$ratio" || fail "at $dpi dpi"
echo "scale end to end at $dpi dpi: ok"
