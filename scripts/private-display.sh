# Sourced by the scripts that run the real program: a private X server at
# 96 dpi, with Qt pointed at it and German regional settings, as the
# program's users have them.
#   start_private_display DIR   sets xvfb_pid and DISPLAY; fails when the server does not start
start_private_display() {
  rm -f "$1/display"
  # -displayfd lets the server pick a free display number and tell us which.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  [ -s "$1/display" ] || return 1
  export DISPLAY=:$(cat "$1/display") QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8
  unset WAYLAND_DISPLAY
}

# A scratch folder in $tmp; on exit the program ($app_pid, once started), the
# X server and the folder go away.
#   make_private_scratch   sets tmp
make_private_scratch() {
  tmp=$(mktemp -d)
  trap end_private_scratch EXIT
}
end_private_scratch() {
  if [ -n "${app_pid:-}" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
