#!/usr/bin/env bash
# The real program natively on Wayland, in a private headless sway, against
# the same program under X11 (Xvfb): the same keys give the same
# window pixel for pixel; app_id and title; the error box as a focused modal
# window that Return closes; a change of the output's scale from 1 to 2 while
# running keeps the window's size, its focus, selection and drawing, and what
# is drawn after it is sharp; the compositor's close request ends the program
# with status 0.
#   WaylandEndToEnd.sh PATH/TO/pitchmoment
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"
source "$here/../../scripts/private-wayland.sh"
source "$here/wayland-steps.sh"

program=${1:?usage: WaylandEndToEnd.sh PATH/TO/pitchmoment}
for tool in Xvfb xdotool sway swaymsg grim wtype setpriv; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps)"; exit 77; }
done
app_id=org.pitchmoment.Pitchmoment

make_private_scratch
stop_all() {
  [ -z "${keyboard_pid:-}" ] || kill "$keyboard_pid" 2>/dev/null || true
  [ -z "${sway_pid:-}" ] || kill "$sway_pid" 2>/dev/null || true
  end_private_scratch
}
trap stop_all EXIT
fail() {
  echo "FAIL: $*" >&2
  [ ! -f "$tmp/wayland/sway.log" ] || tail -n 5 "$tmp/wayland/sway.log" >&2
  exit 1
}

# --- X11: the reference -------------------------------------------------------
start_private_display "$tmp" || fail "Xvfb did not start"
start_program_window "$program" 2>"$tmp/x11.err" || fail "no window under X11"
shoot_x11() { import -window "$window" "$1"; }
# The first activation selected Edit1's text, so "8" replaces it; Tab selects Edit2's.
xdotool key --delay 60 8 Return Tab 7 Return
await_shot shoot_x11 "#008000" "$tmp/x11-two.png" || fail "X11: no green curve"
# Shift+Tab goes back to Edit1 and selects its text.
xdotool key --delay 60 shift+Tab 8 comma 5 Return
await_shot shoot_x11 "#0000FF" "$tmp/x11-three.png" || fail "X11: no blue curve"
# The fourth calculation, made on Wayland after the scale change.
xdotool key --delay 60 shift+Tab 9 Return
await_shot shoot_x11 "#800080" "$tmp/x11-four.png" || fail "X11: no purple curve"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
kill "$xvfb_pid"
xvfb_pid=

# --- Wayland --------------------------------------------------------------------
start_test_wayland

# A desktop always has a keyboard; without one the seat loses its keyboard
# whenever a wtype ends, and Qt takes that for the window's deactivation.
wtype -s 86400000 "" &
keyboard_pid=$!

"$program" 2>"$tmp/wayland.err" &
app_pid=$!
await_window_of "$app_pid" || fail "no window on Wayland: $(cat "$tmp/wayland.err")"
[ "$id" = "$app_id" ] || fail "app_id is $id"
[ "$title" = Pitchmoment ] || fail "title is '$title'"
[ "$width x $height" = "681 x 349" ] || fail "window is $width x $height"
main_x=$wx main_y=$wy
shoot_wayland() { grim -g "$main_x,$main_y ${width}x$height" "$1"; }
wtype -s 500 -k 8 -k Return -k Tab -k 7 -k Return
await_shot shoot_wayland "#008000" "$tmp/wayland-two.png" || fail "Wayland: no green curve"
wtype -M shift -k Tab -m shift -k 8 -k comma -k 5 -k Return
await_shot shoot_wayland "#0000FF" "$tmp/wayland-three.png" || fail "Wayland: no blue curve"
same_as_x11 "$tmp/x11-three.png" "$tmp/wayland-three.png" || fail "after the same keys $differing pixels differ from X11"

# Scale 2 while running: the same logical size, the same focus and selection
# (Shift+Tab selects the previous entry's text before the change, "9"
# replaces it after), everything drawn before in place and the fourth curve
# at device resolution.
wtype -M shift -k Tab -m shift
sleep 1  # the key reaches the window before the scale change does
swaymsg -q output HEADLESS-1 scale 2
# Qt has taken the new scale when the window shows its title at device
# resolution; until then the compositor shows the old buffer stretched.
convert "$tmp/wayland-three.png" -filter point -resize 200% -crop 1362x60+0+0 +repage "$tmp/title-blown-up.png"
for _ in $(seq 100); do
  sleep 0.1
  await_window_of "$app_pid" || fail "the window went away at scale 2"
  main_x=$wx main_y=$wy
  shoot_wayland "$tmp/wayland-scaled.png" || continue
  convert "$tmp/wayland-scaled.png" -crop 1362x60+0+0 +repage "$tmp/title-scaled.png"
  [ "$(compare -metric AE "$tmp/title-blown-up.png" "$tmp/title-scaled.png" null: 2>&1 || true)" -gt 100 ] && break
done
[ "$width x $height" = "681 x 349" ] || fail "at scale 2 the window is $width x $height"
wtype -k 9 -k Return
await_shot shoot_wayland "#800080" "$tmp/wayland-four.png" || fail "Wayland at scale 2: no purple curve"
[ "$(identify -format %wx%h "$tmp/wayland-four.png")" = 1362x698 ] || fail "at scale 2 the window is not 1362 x 698 device pixels"
# The title, unchanged since scale 1, is drawn again at device resolution:
# the window paints at the new scale, not stretched by the compositor.
convert "$tmp/wayland-four.png" -crop 1362x60+0+0 +repage "$tmp/title-four.png"
[ "$(compare -metric AE "$tmp/title-blown-up.png" "$tmp/title-four.png" null: 2>&1 || true)" -gt 100 ] ||
  fail "after the scale change the window is painted at scale 1 and stretched"
python3 "$here/ScaledWindow.py" "$tmp/x11-four.png" "$tmp/wayland-four.png" 2 --live-change ||
  fail "Wayland after the scale change"

# The error box: a second window of the program, focused, that Return closes.
wtype -k x -k Return
await_window_of "$app_pid" 2 || fail "no error box"
[ "$focused" = true ] || fail "the error box has no focus"
[ "$id" = "$app_id" ] || fail "the error box's app_id is $id"
wtype -k Return
for _ in $(seq 100); do [ "$(windows | awk -v pid="$app_pid" '$1 == pid' | wc -l)" = 1 ] && break; sleep 0.1; done
[ "$(windows | awk -v pid="$app_pid" '$1 == pid' | wc -l)" = 1 ] || fail "Return did not close the error box"
wtype -k BackSpace

# The compositor's close request ends the program with status 0.
swaymsg -q "[pid=$app_pid] kill"
status=
for _ in $(seq 150); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
app_pid=
[ "$status" = 0 ] || fail "after the close request: status ${status:-none, still running}"
echo "wayland end to end: ok"
