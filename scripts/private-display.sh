# Sourced by the scripts that run the real program: a private X server at
# 96 dpi, with Qt pointed at it and German regional settings, as the
# program's users have them, and the steps on it that those scripts share.
#   make_private_scratch                  a scratch folder $tmp, removed with the server and program on exit
#   start_private_display DIR [XFT_DPI]   sets xvfb_pid and DISPLAY; fails when the server does not start
#   start_program_window [--unfocused] COMMAND...   sets app_pid and window
#   focus_window WINDOW, await_shot SHOOT COLOUR FILE, close_program_window SEND-WINDOW-CLOSE WINDOW
# The server picks a display number no other server holds (-displayfd), so
# any number of these run side by side.
# With XFT_DPI the desktop's font resolution is that (192 is a scale of 2),
# as a desktop sets it for a high-resolution screen; Qt scales the window by it.
start_private_display() {
  rm -f "$1/display"
  # -displayfd lets the server pick a free display number and tell us which.
  # A scaled window needs a larger screen. -noreset: when its last client
  # leaves, the server keeps the root window's resources and goes on taking
  # connections; a reset would refuse the ones that come meanwhile (the
  # program's own check of the display is such a last client).
  local screen=(-screen 0 1024x768x24)
  [ -z "${2:-}" ] || screen=(-screen 0 2560x1440x24)
  Xvfb -displayfd 3 "${screen[@]}" -noreset -dpi 96 -nolisten tcp 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  # A busy machine can take seconds to start it.
  for _ in $(seq 600); do
    [ -s "$1/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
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

# Starts COMMAND... on the private display, waits for its window and gives
# the window the keyboard focus, as there is no window manager to give it.
# Sets app_pid and window; says why and fails when the program ends first,
# no window shows within a minute or it takes no focus. --unfocused leaves
# the focus where it is.
#   start_program_window [--unfocused] COMMAND...
start_program_window() {
  local focus=1 deadline=$((SECONDS + 60))
  if [ "$1" = --unfocused ]; then focus=0; shift; fi
  "$@" &
  app_pid=$!
  window=
  until [ -n "$window" ]; do
    kill -0 "$app_pid" 2>/dev/null || { echo "$1 ended without showing a window"; return 1; }
    [ $SECONDS -lt $deadline ] || { echo "no window of $1 within 60 s"; return 1; }
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] || sleep 0.1
  done
  [ $focus -eq 0 ] || focus_window "$window" || { echo "the window of $1 took no focus"; return 1; }
}

# Asks the window $2 to close the way a window manager's close button does
# (with the program SEND-WINDOW-CLOSE) and waits up to a minute for the
# program app_pid to end; says why and fails when it does not. Under load Qt's
# X connection can sit on the request until more input arrives, so it is
# repeated each second, as a user clicks the close button again.
#   close_program_window SEND-WINDOW-CLOSE WINDOW
close_program_window() {
  local i
  for i in $(seq 1200); do
    if [ $((i % 20)) -eq 1 ]; then "$1" "$2" || { echo "could not send the close request"; return 1; }; fi
    kill -0 "$app_pid" 2>/dev/null || return 0
    sleep 0.05
  done
  echo "the program still runs a minute after its window was asked to close"
  return 1
}

# Gives the window $1 the keyboard focus; fails when it takes none within 5 s.
focus_window() {
  for _ in $(seq 50); do xdotool windowfocus --sync "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# Polls a shot taken by the command "$1 FILE" until it holds the colour $2
# (any but black) and has stopped changing; the shot is left in $3. Fails
# after 30 s.
#   await_shot SHOOT COLOUR FILE
await_shot() {
  local shoot=$1 colour=$2 out=$3 previous= current=
  for _ in $(seq 150); do
    sleep 0.2
    $shoot "$out" || continue
    [ "$(convert "$out" -fill black +opaque "$colour" -format "%[fx:maxima.r+maxima.g+maxima.b]" info:)" != 0 ] ||
      continue
    current=$(md5sum <"$out")
    [ "$current" = "$previous" ] && return 0
    previous=$current
  done
  return 1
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
