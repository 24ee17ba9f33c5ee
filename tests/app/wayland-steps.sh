# Sourced by the end-to-end tests on Wayland, after scripts/private-wayland.sh
# and with `here` and `fail` set: the steps they share.

# Starts the private sway in $tmp, or ends the test: skipped (77) when root
# lacks the user sway runs as, failed when sway does not start.
start_test_wayland() {
  local started=0
  start_private_wayland "$tmp" || started=$?
  case $started in
    0) ;;
    2) echo "root needs the user $wayland_user for sway (scripts/install-deps)"; exit 77 ;;
    *) fail "sway did not start" ;;
  esac
}

# One line per window: pid, app_id, focused, x, y, width, height, title.
windows() { swaymsg -t get_tree | python3 "$here/SwayWindows.py"; }

# Sets pid, id, focused, wx, wy, width, height, title of window $2 (default 1)
# of the process $1, waiting for it to appear.
await_window_of() {
  local line=
  for _ in $(seq 150); do
    line=$(windows | awk -v pid="$1" '$1 == pid' | sed -n "${2:-1}p")
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || return 1
  read -r pid id focused wx wy width height title <<<"$line"
}

# Whether the Wayland shot SHOT equals the X11 shot REFERENCE; sets differing.
# The caret blinks on its own clock in each, so a few shots (by the caller's
# shoot_wayland) are taken to meet it in the same phase as in the X11 shot.
#   same_as_x11 REFERENCE SHOT
same_as_x11() {
  for _ in $(seq 20); do
    differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "$differing" = 0 ] && return 0
    sleep 0.15
    shoot_wayland "$2"
  done
  return 1
}
