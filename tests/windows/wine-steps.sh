# Sourced by the scripts that run the Windows build's program under Wine
# (after scripts/private-display.sh): a scratch folder, a private X server, a
# Wine prefix whose server ends with the script, and the steps on the program
# that the tests' own Windows program takes (windows_driver.exe).
#   make_wine_scratch                   a scratch folder $tmp; it, the X server and the Wine server go on exit
#   start_wine_session PREFIX DRIVER [DPI]  the display and the Wine prefix (made on first use), at DPI (96)
#   on_exit COMMAND...                  runs as the script ends, before the scratch folder goes
#   drv COMMAND..., field NAME <INFO, wine_path PATH
#   launch SHOW|- PROGRAM.exe           sets pid, hwnd and status (the file that gets the exit status)
#   await_state STATE, expect_status_0 WHAT
#   shot FILE [BEFORE X Y W H]          the client area once settled (and changed from BEFORE within X Y W H)
#   expect_box CAPTION TEXT, expect_no_box WHAT BEFORE
#   golden_results ENTRY...             the golden results file's twelve texts for the four entries, one a line
# No step sleeps a fixed time: each waits for what it needs to see, within a
# limit that only a broken program reaches.

fail() { echo "FAIL: $*" >&2; exit 1; }

end_wine_session() {
  local command
  for command in "${wine_exit_commands[@]}"; do eval "$command" || true; done
  [ -z "${wine_prefix:-}" ] || WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
wine_exit_commands=()
on_exit() { wine_exit_commands+=("$*"); }

make_wine_scratch() {
  tmp=$(mktemp -d)
  trap end_wine_session EXIT
}

# With DPI the display's resolution is that (144 is a scale of 1.5, as the
# Display settings set it), on a screen large enough for the scaled window.
start_wine_session() {
  wine_prefix=$1
  wine_driver=$2
  local dpi=${3:-96}
  if [ "$dpi" = 96 ]; then
    start_private_display "$tmp" || fail "Xvfb did not start"
  else
    # The large screen, with the X desktop's own font resolution left at 96.
    start_private_display "$tmp" 96 || fail "Xvfb did not start"
  fi
  # Qt on Windows has its own platform; the X server is Wine's business.
  unset QT_QPA_PLATFORM PITCHMOMENT_WINE_DLL_PATH
  export PITCHMOMENT_WINE_PREFIX=$wine_prefix WINEPREFIX=$wine_prefix WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # A Wine server of this display only.
  wineserver -k 2>/dev/null || true
  "$root/scripts/wine-prefix" "$wine_prefix" || fail "could not make the Wine prefix $wine_prefix"
  # 96 dpi is a new prefix's own. Wine takes another when its server starts.
  [ "$dpi" = 96 ] && return
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    fail "could not set the display resolution to $dpi dpi"
  wineserver -k 2>/dev/null || true
}

wine_path() { echo "Z:${1//\//\\}"; }
drv() { "$root/scripts/wine-run" "$wine_driver" "$@"; }
field() { sed -n "s/^$1 //p"; }

# Starts PROGRAM with a show request (- for none) and waits for its window.
runs=0
launch() {
  runs=$((runs + 1))
  status=$tmp/status-$runs
  pid=$(drv launch "$1" "$2" "$(wine_path "$status")") || fail "could not start $2"
  hwnd=$(drv windows "$pid" 60000 | head -n 1 | cut -d' ' -f1) || fail "$2 showed no window"
  [ -n "$hwnd" ] || fail "$2 showed no window"
}

# Waits up to 20 s for the window hwnd to be in STATE (normal, minimized, maximized).
await_state() {
  drv await "$hwnd" state "$1" 20000 >/dev/null ||
    fail "the window is $(drv info "$hwnd" | field state), expected $1"
}

expect_status_0() {
  for _ in $(seq 300); do [ -f "$status" ] && break; sleep 0.1; done
  [ -f "$status" ] || fail "$1: the program did not end"
  [ "$(cat "$status")" = 0 ] || fail "$1: exit status $(cat "$status"), expected 0"
}

# The client area of hwnd once two captures in a row are alike; with BEFORE,
# also once the rectangle X Y W H differs from BEFORE's.
shot() {
  local out=$1
  shift
  if [ $# -gt 0 ]; then
    drv settle "$hwnd" "$(wine_path "$out")" "$(wine_path "$1")" "${@:2}"
  else
    drv settle "$hwnd" "$(wine_path "$out")"
  fi
}

# The second top-level window of the program: the error box.
box_window() {
  drv windows "$pid" "$1" 2 | cut -d' ' -f1 | grep -vx "$hwnd" | head -n 1
}
rule=---------------------------
expect_box() {
  local caption=$1 text=$2 box info copied
  box=$(box_window 30000) || fail "no error box for \"$text\""
  [ -n "$box" ] || fail "no error box for \"$text\""
  info=$(drv info "$box")
  [ "$(field caption <<<"$info")" = "$caption" ] || fail "the box's caption is \"$(field caption <<<"$info")\", expected \"$caption\""
  [ "$(field owner <<<"$info")" = "$hwnd" ] || fail "the box does not belong to the main window"
  [ "$(drv info "$hwnd" | field enabled)" = 0 ] || fail "the main window takes input while the box is open"
  drv keys "$box" ctrl+c
  copied=$(drv clipboard) || fail "Ctrl+C in the box put no text on the clipboard"
  [ "$copied" = "$(printf '%s\n%s\n%s\n%s\n%s\n%s\n%s' "$rule" "$caption" "$rule" "$text" "$rule" "OK   " "$rule")" ] ||
    fail "Ctrl+C in the box copied: $copied"
  drv keys "$box" Return
  drv await "$hwnd" enabled 1 20000 >/dev/null || fail "the main window stays disabled after OK"
}
# A calculation that must open no box: decided once its curve has appeared
# in the chart, changed from the shot BEFORE. The chart's place in the
# captures: x 264, y 51, 400 x 240 at 96 dpi.
chart_area=(264 51 400 240)
expect_no_box() {
  shot "$tmp/no-box.ppm" "$2" "${chart_area[@]}" ||
    fail "$1: no new curve in the chart$(box=$(box_window 0) && [ -n "$box" ] && echo ", and an error box opened")"
  [ -z "$(box_window 0)" ] || fail "$1 opened an error box"
}

golden_results() {
  awk -v want="E$(printf '\t%s' "$@")" \
    '$0 == want { found = 1 } found && /^L\t/ { sub(/^L\t/, ""); gsub(/\t/, "\n"); print; exit }' \
    "$root/tests/golden/results.txt"
}
