# Sourced by the scripts that run the real program: a private X server at
# 96 dpi, with Qt pointed at it and German regional settings, as the
# program's users have them.
#   start_private_display DIR [XFT_DPI]   sets xvfb_pid and DISPLAY; fails when the server does not start
# With XFT_DPI the desktop's font resolution is that (192 is a scale of 2),
# as a desktop sets it for a high-resolution screen; Qt scales the window by it.
start_private_display() {
  rm -f "$1/display"
  # -displayfd lets the server pick a free display number and tell us which.
  # A scaled window needs a larger screen, and -noreset keeps the root
  # window's resources when the last client leaves.
  local screen=(-screen 0 1024x768x24)
  [ -z "${2:-}" ] || screen=(-screen 0 2560x1440x24 -noreset)
  Xvfb -displayfd 3 "${screen[@]}" -dpi 96 -nolisten tcp 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  [ -s "$1/display" ] || return 1
  export DISPLAY=:$(cat "$1/display") QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8
  unset WAYLAND_DISPLAY
  if [ -n "${2:-}" ]; then set_font_dpi "$2" || return 1; fi
}

# The desktop's font resolution (Xft.dpi) for programs started from now on.
set_font_dpi() {
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1
"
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
