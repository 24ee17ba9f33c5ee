# Sourced by the scripts that run the real program on Wayland: a private
# headless sway (wlroots drawing in software, no GPU, no input devices), with
# Qt pointed at it and German regional settings.
# sway refuses to run as root, so root runs it as the system user that
# scripts/install-deps adds.
#   start_private_wayland DIR [SCALE]   sets sway_pid, WAYLAND_DISPLAY and SWAYSOCK;
#                                       returns 2 when root lacks that user, 1 when sway does not start
wayland_user=pitchmoment-wayland

start_private_wayland() {
  local dir=$1/wayland scale=${2:-1}
  local as_user=()
  mkdir -p "$dir" "$1/runtime"
  chmod 700 "$dir" "$1/runtime"
  if [ "$(id -u)" -eq 0 ]; then
    id -u "$wayland_user" >/dev/null 2>&1 || return 2
    chown "$wayland_user:" "$dir"
    chmod o+x "$1"  # lets that user reach its own folder inside
    as_user=(setpriv "--reuid=$wayland_user" "--regid=$wayland_user" --clear-groups)
  fi
  # Floating windows keep the size they ask for; no borders, no bar, so a
  # screenshot of the output holds the client area as it is.
  cat >"$dir/config" <<CONFIG
output HEADLESS-1 resolution 1600x900 position 0 0 scale $scale bg #203040 solid_color
default_border none
default_floating_border none
for_window [app_id=".*"] floating enable, move position 0 0
focus_on_window_activation focus
xwayland disable
CONFIG
  chmod 644 "$dir/config"
  env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway --config "$dir/config" >"$dir/sway.log" 2>&1 &
  sway_pid=$!
  local socket= ipc=
  for _ in $(seq 200); do
    socket=$(find "$dir" -maxdepth 1 -name 'wayland-*' -type s 2>/dev/null | head -n 1)
    ipc=$(find "$dir" -maxdepth 1 -name 'sway-ipc.*.sock' -type s 2>/dev/null | head -n 1)
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$socket" ] && [ -n "$ipc" ] || return 1
  # An absolute WAYLAND_DISPLAY lets clients of any user reach the socket, and
  # each keeps its own runtime folder.
  export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc XDG_RUNTIME_DIR=$1/runtime QT_QPA_PLATFORM=wayland LC_ALL=de_DE.UTF-8
  unset DISPLAY
}
