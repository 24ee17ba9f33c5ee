#!/usr/bin/env bash
# The real program under X at a desktop font resolution (Xft.dpi) other than
# 96: the same keys at 96 dpi and at the given one, and the scaled window
# checked against the one at scale 1 (tests/app/ScaledWindow.py).
#   ScaleEndToEnd.sh PATH/TO/pitchmoment XFT-DPI [LAST-CURVE-COLOUR KEY...]
# By default the keys make three calculations: the design entries, then areas
# 8 and 15 (three curves, the last leaving through the top, blue). Other keys
# name the colour of their last curve, which says they have all been handled.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"

usage="usage: ScaleEndToEnd.sh PATH/TO/pitchmoment XFT-DPI [LAST-CURVE-COLOUR KEY...]"
program=${1:?$usage}
dpi=${2:?$usage}
shift 2
last_curve="#0000FF"
keys=(Return ctrl+a 8 Return ctrl+a 1 5 Return)
if [ $# -gt 0 ]; then
  last_curve=$1
  shift
  keys=("$@")
fi
ratio=$(python3 -c "print($dpi / 96)")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }

make_private_scratch
fail() { echo "FAIL: $*" >&2; exit 1; }

start_private_display "$tmp" 96 || fail "Xvfb did not start"

# Starts the program at the given font resolution, presses the keys and saves
# the window as $2.
shoot_after_keys() {
  set_font_dpi "$1"
  "$program" 2>"$tmp/stderr" &
  app_pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1)
  [ -n "$window" ] || fail "no window at $1 dpi"
  # No window manager: give the window the keyboard focus ourselves.
  for _ in $(seq 50); do xdotool windowfocus --sync "$window" 2>/dev/null && break; sleep 0.1; done
  xdotool key --delay 60 "${keys[@]}"
  # Done when the last curve is on the screen and the window has stopped
  # changing.
  local previous= current=
  for _ in $(seq 100); do
    sleep 0.3
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at $1 dpi: $(cat "$tmp/stderr")"
    import -window "$window" "$2"
    [ "$(convert "$2" -fill black +opaque "$last_curve" -fill white -opaque "$last_curve" \
      -format "%[fx:maxima.r]" info:)" != 0 ] || continue
    current=$(md5sum <"$2")
    [ "$current" = "$previous" ] && break
    previous=$current
  done
  [ -n "$previous" ] && [ "$current" = "$previous" ] || fail "the last curve ($last_curve) did not appear at $1 dpi"
  kill -0 "$app_pid" || fail "the program ended at $1 dpi: $(cat "$tmp/stderr")"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

shoot_after_keys 96 "$tmp/reference.png"
shoot_after_keys "$dpi" "$tmp/scaled.png"
python3 "$here/ScaledWindow.py" "$tmp/reference.png" "$tmp/scaled.png" "$ratio" || fail "at $dpi dpi"
echo "scale end to end at $dpi dpi: ok"
