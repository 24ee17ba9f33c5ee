#!/usr/bin/env bash
# Clicks and the error box natively on Wayland (private headless sway, a
# virtual pointer) against the same input under X11 (Xvfb):
# - a click into an entry of the window that another window had taken the
#   focus from activates it and puts the caret there; clicks on a label and
#   on the chart leave the focus where it is: after the same clicks and keys
#   the window is the X11 one pixel for pixel;
# - the error box is a modal child of the window (its toplevel gets the
#   window's as parent in the protocol), has the keys while it is open, and
#   Return, Escape and a click on OK each close it; afterwards the window is
#   the X11 one after the same keys.
#   WaylandInputEndToEnd.sh PATH/TO/pitchmoment PATH/TO/wayland_pointer
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"
source "$here/../../scripts/private-wayland.sh"
source "$here/wayland-steps.sh"

program=${1:?usage: WaylandInputEndToEnd.sh PATH/TO/pitchmoment PATH/TO/wayland_pointer}
pointer=${2:-}
[ -n "$pointer" ] || { echo "wayland_pointer was not built (libwayland-dev, libwayland-bin)"; exit 77; }
for tool in Xvfb xdotool sway swaymsg grim wtype setpriv compare; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps)"; exit 77; }
done

make_private_scratch
stop_all() {
  for pid in "${other_pid:-}" "${keyboard_pid:-}" "${POINTER_PID:-}" "${sway_pid:-}"; do
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  done
  end_private_scratch
}
trap stop_all EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Where the clicks go, in the window's logical pixels.
edit2_end="175 101"   # Edit2, near its right end
label1="70 62"        # "Fläche"
chart="400 150"       # inside the chart
edit3_end="97 251"    # Edit3, near its right end
# OK of the error box, from the box's lower right corner.
ok_from_right=51 ok_from_bottom=24

# --- X11: the reference -------------------------------------------------------
start_private_display "$tmp" || fail "Xvfb did not start"
start_program_window "$program" 2>"$tmp/x11.err" || fail "no window under X11"
sleep 0.3
# Another window takes the focus; Qt deactivates the window a moment later.
xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')"
sleep 1
x11_click() { xdotool mousemove --sync $1 $2 click 1; sleep 0.2; }
shoot_x11() { import -window "$window" "$1"; }
x11_click $edit2_end
xdotool key --delay 60 5
x11_click $label1
xdotool key --delay 60 6
x11_click $chart
xdotool key --delay 60 7
x11_click $edit3_end
xdotool key --delay 60 0 Return
await_shot shoot_x11 "#FF0000" "$tmp/x11-clicks.png" || fail "X11: no red curve"
# The error box three times: closed by Return, Escape and a click on OK.
x11_box() {
  xdotool key --delay 60 x Return
  local box=
  for _ in $(seq 100); do
    box=$(xdotool getwindowfocus 2>/dev/null || true)
    [ -n "$box" ] && [ "$box" != "$window" ] && [ "$(xdotool getwindowpid "$box" 2>/dev/null)" = "$app_pid" ] && break
    box=
    sleep 0.05
  done
  [ -n "$box" ] || fail "X11: no error box"
  xdotool key --delay 60 1 2 3
  eval "$(xdotool getwindowgeometry --shell "$box")"
  box_x=$X box_y=$Y box_w=$WIDTH box_h=$HEIGHT
  case $1 in
    click) xdotool mousemove --sync $((box_x + box_w - ok_from_right)) $((box_y + box_h - ok_from_bottom)) click 1 ;;
    *) xdotool key "$1" ;;
  esac
  for _ in $(seq 100); do [ "$(xdotool getwindowfocus)" = "$window" ] && return 0; sleep 0.05; done
  fail "X11: $1 did not close the error box"
}
for closing in Return Escape click; do x11_box $closing; done
xdotool mousemove 1000 700
sleep 0.5
shoot_x11 "$tmp/x11-boxes.png"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
kill "$xvfb_pid"
xvfb_pid=

# --- Wayland --------------------------------------------------------------------
start_test_wayland
# A desktop has a keyboard and a pointer all the time (see WaylandEndToEnd.sh).
wtype -s 86400000 "" &
keyboard_pid=$!
coproc POINTER { "$pointer" 1600 900; }
read -r answer <&"${POINTER[0]}" && [ "$answer" = ok ] || fail "no virtual pointer"
# Sends one command to the pointer and waits for the compositor to take it.
point() {
  echo "$*" >&"${POINTER[1]}"
  read -r answer <&"${POINTER[0]}" && [ "$answer" = ok ] || fail "the pointer did not take: $*"
}

window_count() { windows | awk -v pid="$1" '$1 == pid' | wc -l; }
# Waits until the main window (the first of the program) has the focus.
await_main_focus() {
  for _ in $(seq 100); do
    await_window_of "$app_pid" && [ "$focused" = true ] && return 0
    sleep 0.05
  done
  return 1
}

WAYLAND_DEBUG=client "$program" 2>"$tmp/wayland.log" &
app_pid=$!
await_window_of "$app_pid" || fail "no window on Wayland"
main_x=$wx main_y=$wy main_w=$width main_h=$height
await_main_focus || fail "the window did not get the focus"
sleep 0.3
# Another window takes the focus, out of the way.
"$program" 2>/dev/null &
other_pid=$!
await_window_of "$other_pid" || fail "no second window"
swaymsg -q "[pid=$other_pid] move position 800 450"
for _ in $(seq 100); do await_window_of "$other_pid" && [ "$focused" = true ] && break; sleep 0.05; done
[ "$focused" = true ] || fail "the second window did not take the focus"
sleep 1

wayland_click() { point click $((main_x + $1)) $((main_y + $2)); sleep 0.2; }
shoot_wayland() { grim -g "$main_x,$main_y ${main_w}x$main_h" "$1"; }
wayland_click $edit2_end
await_main_focus || fail "the click into Edit2 did not activate the window"
wtype -k 5
wayland_click $label1
wtype -k 6
wayland_click $chart
wtype -k 7
wayland_click $edit3_end
wtype -k 0 -k Return
point move 1599 899  # the pointer is drawn into the output: off the window
await_shot shoot_wayland "#FF0000" "$tmp/wayland-clicks.png" || fail "Wayland: no red curve"
same_as_x11 "$tmp/x11-clicks.png" "$tmp/wayland-clicks.png" ||
  fail "after the same clicks and keys $differing pixels differ from X11"

# The xdg_toplevel objects the program made, in order (the first is the window's);
# libwayland 1.21 (Debian 12) logs them as xdg_toplevel@N, 1.23 (Debian 13) as xdg_toplevel#N.
toplevels() { sed -n 's/.*get_toplevel(new id \(xdg_toplevel[@#][0-9]*\)).*/\1/p' "$tmp/wayland.log"; }
wayland_box() {
  local before
  before=$(toplevels | wc -l)
  wtype -k x -k Return
  await_window_of "$app_pid" 2 || fail "no error box"
  [ "$focused" = true ] || fail "the error box has no focus"
  local box main
  box=$(toplevels | sed -n "$((before + 1))p")
  main=$(toplevels | head -n 1)
  [ -n "$box" ] || fail "no toplevel of the error box in the protocol log"
  grep -q "$box\.set_parent($main)" "$tmp/wayland.log" || fail "the error box's $box is no child of $main"
  # Keys go to the box: the window gets none.
  wtype -k 1 -k 2 -k 3
  await_window_of "$app_pid" 2
  [ "$focused" = true ] || fail "the error box lost the focus to a key"
  case $1 in
    click) point click $((wx + width - ok_from_right)) $((wy + height - ok_from_bottom)) ;;
    *) wtype -k "$1" ;;
  esac
  for _ in $(seq 100); do [ "$(window_count "$app_pid")" = 1 ] && break; sleep 0.1; done
  [ "$(window_count "$app_pid")" = 1 ] || fail "$1 did not close the error box"
  await_main_focus || fail "after $1 the window did not get the focus back"
}
for closing in Return Escape click; do wayland_box $closing; done
point move 1599 899
sleep 0.5
shoot_wayland "$tmp/wayland-boxes.png"
same_as_x11 "$tmp/x11-boxes.png" "$tmp/wayland-boxes.png" ||
  fail "after the error boxes $differing pixels differ from X11"
echo "wayland input end to end: ok"
