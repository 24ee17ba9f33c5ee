#!/usr/bin/env bash
# The real program in a private X server: type the entries, press Enter,
# check chart pixels on screen, then cover and unmap the window and check the
# chart comes back intact.
#   ChartEndToEnd.sh PATH/TO/pitchmoment
set -euo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/private-display.sh"

program=${1:?usage: ChartEndToEnd.sh PATH/TO/pitchmoment}
make_private_scratch
cover_pid=
stop_all() {
  [ -z "$cover_pid" ] || kill "$cover_pid" 2>/dev/null || true
  end_private_scratch
}
trap stop_all EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

start_private_display "$tmp" || fail "Xvfb did not start"

start_program_window "$program" 2>/dev/null || fail "the window did not appear"
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the client area
chart_x=$((X + 264))
chart_y=$((Y + 51))

# Saves the chart's 400 x 240 screen pixels as text lines "x,y: ... #RRGGBB ...".
shoot_chart() {
  import -window root "$tmp/screen.png"
  convert "$tmp/screen.png" -crop "400x240+${chart_x}+${chart_y}" +repage -depth 8 "$1.png"
  convert "$1.png" txt:- >"$1.txt"
}

# The colour of one chart pixel from a saved shot, as #RRGGBB.
pixel() {
  grep -m1 "^$2,$3:" "$1.txt" | grep -o '#[0-9A-F]\{6\}'
}

expect_pixel() {
  local shot=$1 x=$2 y=$3 want=$4 what=$5
  local got
  got=$(pixel "$shot" "$x" "$y")
  [ "$got" = "$want" ] || fail "$what: pixel ($x,$y) is $got, expected $want"
}

# Before the first Enter the chart area is the window's background.
shoot_chart "$tmp/before"
background=$(pixel "$tmp/before" 0 0)
[ "$background" != "#FFFFFF" ] || fail "the empty chart area is white"
[ "$(grep -c "$background" "$tmp/before.txt")" -eq 96000 ] || fail "the empty chart area is not plain background"

# The focus starts in the area entry with its text selected: type over it.
xdotool type --delay 40 "11,5"
xdotool key Tab
xdotool type --delay 40 "9,2"
xdotool key Tab
xdotool type --delay 40 "50"
xdotool key Tab
xdotool type --delay 40 "50"
xdotool key Return
sleep 1
kill -0 "$app_pid" || fail "the program ended after Enter"

shoot_chart "$tmp/after"
expect_pixel "$tmp/after" 10 10 "#FFFFFF" "white surface"
expect_pixel "$tmp/after" 40 10 "#000000" "vertical grid line at 30 km/h"
expect_pixel "$tmp/after" 10 200 "#000000" "horizontal grid line at 5 kpm"
expect_pixel "$tmp/after" 0 10 "#FFFFFF" "left edge without a line"
expect_pixel "$tmp/after" 10 239 "#FFFFFF" "bottom edge without a line"
expect_pixel "$tmp/after" 4 232 "#FF0000" "red curve at 21 km/h"
expect_pixel "$tmp/after" 320 73 "#FF0000" "red curve at 100 km/h"
expect_pixel "$tmp/after" 396 4 "#FF0000" "red curve at 119 km/h"
expect_pixel "$tmp/after" 116 198 "#000000" "km/h cross, left arm"
expect_pixel "$tmp/after" 120 194 "#000000" "km/h cross, upper arm"
expect_pixel "$tmp/after" 237 132 "#000000" "mph cross, left arm"
expect_pixel "$tmp/after" 241 128 "#000000" "mph cross, upper arm"

# Cover the window with a second instance of the program, then take it away.
main_pid=$app_pid main_window=$window
start_program_window --unfocused "$program" 2>/dev/null || fail "the covering window did not appear"
cover_pid=$app_pid cover_window=$window
app_pid=$main_pid window=$main_window
xdotool windowmove --sync "$cover_window" "$X" "$Y" 2>/dev/null || xdotool windowmove "$cover_window" "$X" "$Y"
xdotool windowraise "$cover_window"
sleep 0.5
shoot_chart "$tmp/covered"
[ "$(pixel "$tmp/covered" 4 232)" != "#FF0000" ] || fail "the cover did not hide the chart"
kill "$cover_pid"
wait "$cover_pid" 2>/dev/null || true
cover_pid=
sleep 0.5
shoot_chart "$tmp/uncovered"
differing=$(compare -metric AE "$tmp/after.png" "$tmp/uncovered.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "after uncovering, $differing chart pixels differ"

# Hide the window altogether and show it again.
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
sleep 0.5
shoot_chart "$tmp/remapped"
differing=$(compare -metric AE "$tmp/after.png" "$tmp/remapped.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "after unmapping and mapping, $differing chart pixels differ"

kill -0 "$app_pid" || fail "the program did not survive"
echo "chart end to end: ok"
