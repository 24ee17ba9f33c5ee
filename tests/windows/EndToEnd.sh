#!/usr/bin/env bash
# The installed Windows program under Wine, in a private X server at 96 dpi
# with German regional settings, driven from outside by windows_driver.exe:
# the window, a calculation whose chart has the Linux build's pixels, one
# whose result labels show the golden results file's texts, the error box,
# the decimal mark following a change of the regional settings, the show
# request at start, the title from the file name, and the program's end with
# status 0 on closing and on log-off.
#   EndToEnd.sh INSTALLED-DIR windows_driver.exe result_labels_look.exe WINE-PREFIX LINUX-PROGRAM
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/private-display.sh"

installed=${1:?usage: EndToEnd.sh INSTALLED-DIR windows_driver.exe result_labels_look.exe WINE-PREFIX LINUX-PROGRAM}
driver=${2:?}
labels_look=${3:?}
prefix=${4:?}
linux_program=${5:?}
[ -x "$linux_program" ] || { echo "FAIL: the Linux build is missing: $linux_program (make build)" >&2; exit 1; }

tmp=$(mktemp -d)
xvfb_pid=
added=()  # files the test puts beside the installed program
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -f "${added[@]}"
  rm -rf "$tmp"
}
# Copies a program beside the installed one, where it finds the same DLLs.
add_beside() {
  cp "$1" "$installed/$2"
  added+=("$installed/$2")
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_private_display "$tmp" || fail "Xvfb did not start"
# Qt on Windows has its own platform; the X server is Wine's business.
unset QT_QPA_PLATFORM
export PITCHMOMENT_WINE_PREFIX=$prefix
unset PITCHMOMENT_WINE_DLL_PATH  # the installed program brings its own DLLs
# A Wine server of this display only.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

wine_path() { echo "Z:${1//\//\\}"; }
drv() { "$root/scripts/wine-run" "$driver" "$@"; }
field() { sed -n "s/^$1 //p"; }

# Starts a copy of the program with a show request (- for none); sets pid,
# hwnd and status, the file that gets the exit status when the program ends.
runs=0
start() {
  runs=$((runs + 1))
  status=$tmp/status-$runs
  pid=$(drv launch "$1" "$(wine_path "$2")" "$(wine_path "$status")") || fail "could not start $2"
  hwnd=$(drv windows "$pid" 60000 | head -n 1 | cut -d' ' -f1) || fail "$2 showed no window"
  [ -n "$hwnd" ] || fail "$2 showed no window"
  sleep 1
}
expect_status_0() {
  for _ in $(seq 200); do [ -f "$status" ] && break; sleep 0.1; done
  [ -f "$status" ] || fail "$1: the program did not end"
  [ "$(cat "$status")" = 0 ] || fail "$1: exit status $(cat "$status"), expected 0"
}
# The second top-level window of the program: the error box.
box_window() {
  drv windows "$pid" 20000 2 | cut -d' ' -f1 | grep -vx "$hwnd" | head -n 1
}
rule=---------------------------
expect_box() {
  local caption=$1 text=$2 box info copied
  box=$(box_window) || fail "no error box for \"$text\""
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
  sleep 0.5
  [ "$(drv info "$hwnd" | field enabled)" = 1 ] || fail "the main window stays disabled after OK"
}
expect_no_box() {
  sleep 1
  [ "$(drv windows "$pid" 1000 2 | wc -l)" -lt 2 ] || fail "$1 opened an error box"
}

wine_prefix_ready() { "$root/scripts/wine-prefix" "$prefix"; }
wine_prefix_ready
drv set-decimal , >/dev/null

program=$installed/Pitchmoment.exe
[ -f "$program" ] || fail "no $program"

# 1. The window and a calculation, against the Linux build after the same keys.
start - "$program"
info=$(drv info "$hwnd")
[ "$(field client <<<"$info")" = "681 349" ] || fail "client area $(field client <<<"$info"), expected 681 349"
[ "$(field dpi <<<"$info")" = 96 ] || fail "the window is at $(field dpi <<<"$info") dpi, not 96"
[ "$(field state <<<"$info")" = normal ] || fail "the window opened $(field state <<<"$info")"
[ "$(field caption <<<"$info")" = Pitchmoment ] || fail "the taskbar shows \"$(field caption <<<"$info")\""
drv keys "$hwnd" text:12,5 Tab text:9,8 Tab text:60 Tab text:45 Return
sleep 1
drv capture "$hwnd" 0 0 681 349 "$tmp/windows.ppm"
PITCHMOMENT=$linux_program "$root/scripts/screenshot" "$tmp/linux.png" \
  1 2 comma 5 Tab 9 comma 8 Tab 6 0 Tab 4 5 Return >/dev/null
chart=400x240+264+51
convert "$tmp/windows.ppm" -crop "$chart" +repage "$tmp/windows-chart.png"
convert "$tmp/linux.png" -crop "$chart" +repage "$tmp/linux-chart.png"
different=$(compare -metric AE "$tmp/windows-chart.png" "$tmp/linux-chart.png" null: 2>&1) || true
[ "$different" = 0 ] || fail "$different chart pixels differ from the Linux build's"
convert "$tmp/windows-chart.png" -format '%k' info: | grep -qv '^1$' || fail "the chart is empty"

# 1b. The twelve result labels after entries of the golden results file, whose
# texts every build is held to. Read off the screen: the calculator's own form
# shows the expected texts beside, and the two must look alike.
golden_entries=("3,198476024353781" "-7,39" "87254226409E2" "35")
readarray -t results < <(awk -v want="E$(printf '\t%s' "${golden_entries[@]}")" \
  '$0 == want { found = 1 } found && /^L\t/ { sub(/^L\t/, ""); gsub(/\t/, "\n"); print; exit }' \
  "$root/tests/golden/results.txt")
[ "${#results[@]}" = 12 ] || fail "the golden results file has no results for ${golden_entries[*]}"
drv keys "$hwnd" shift+Tab shift+Tab shift+Tab text:"${golden_entries[0]}" Tab text:"${golden_entries[1]}" \
  Tab text:"${golden_entries[2]}" Tab text:"${golden_entries[3]}" Return
sleep 1
drv capture "$hwnd" 0 0 681 349 "$tmp/results.ppm"
add_beside "$labels_look" result_labels_look.exe
look() { "$root/scripts/wine-run" "$installed/result_labels_look.exe" "$(wine_path "$tmp/results.ppm")" "$@"; }
look "${results[@]}" || fail "the result labels do not show the golden texts"
# A digit off in one label must show. A label has a fixed width and cuts a
# longer text, so the digit changed is one the label shows.
off_by_one=("${results[@]}")
off_by_one[4]=${results[4]/#-1,5/-1,6}
[ "${off_by_one[4]}" != "${results[4]}" ] || fail "the fifth golden text changed: ${results[4]}"
! look "${off_by_one[@]}" >"$tmp/off-by-one" || fail "the labels look alike with one digit off"
if [ "$(wc -l <"$tmp/off-by-one")" != 1 ] || ! grep -q "^Moment bei der eingegebenen Geschwindigkeit in kpm, " "$tmp/off-by-one"; then
  fail "one digit off in one label showed as: $(cat "$tmp/off-by-one")"
fi
# The entries of step 1 again, which the steps below take for granted.
drv keys "$hwnd" shift+Tab shift+Tab shift+Tab text:12,5 Tab text:9,8 Tab text:60 Tab text:45 Return

# 2. Span 0: the box with its text, caption and OK, modal to the window.
drv keys "$hwnd" shift+Tab shift+Tab text:0 Return
expect_box Pitchmoment "Gleitkommadivision durch Null."

# 3. The decimal mark follows the regional settings while the program runs.
drv set-decimal . && drv broadcast settingchange
drv keys "$hwnd" ctrl+a text:9,8 Return
expect_box Pitchmoment "'12,5' ist kein gültiger Gleitkommawert."
drv keys "$hwnd" shift+Tab text:12.5 Tab text:9.8 Return
expect_no_box "12.5 and 9.8 under the mark ."
# Back to ",", announced by the taskbar's re-creation this time.
drv set-decimal , && drv broadcast taskbarcreated
drv keys "$hwnd" Return
expect_box Pitchmoment "'12.5' ist kein gültiger Gleitkommawert."

# 4. Closing ends the program with status 0.
drv close "$hwnd"
expect_status_0 "closing the window"

# 5. A maximised start opens maximised; log-off ends it with status 0.
start 3 "$program"
[ "$(drv info "$hwnd" | field state)" = maximized ] || fail "started maximised, the window is $(drv info "$hwnd" | field state)"
answer=$(drv endsession "$hwnd") || fail "the program did not answer the log-off"
[ "$answer" = "query 1" ] || fail "the program objected to the log-off: $answer"
expect_status_0 "log-off"

# 6. Minimised without activation: minimised, not the foreground window.
start 7 "$program"
info=$(drv info "$hwnd")
[ "$(field state <<<"$info")" = minimized ] || fail "started minimised, the window is $(field state <<<"$info")"
[ "$(field foreground <<<"$info")" = 0 ] || fail "started without activation, the window is in the foreground"
drv close "$hwnd"
expect_status_0 "closing the minimised window"

# 7. The title from the file name: CALC.V2.EXE is "Calc", in the taskbar and the box.
add_beside "$program" CALC.V2.EXE
start - "$installed/CALC.V2.EXE"
[ "$(drv info "$hwnd" | field caption)" = Calc ] || fail "CALC.V2.EXE shows \"$(drv info "$hwnd" | field caption)\""
drv keys "$hwnd" ctrl+a text:x Return
expect_box Calc "'x' ist kein gültiger Gleitkommawert."
drv close "$hwnd"
expect_status_0 "closing CALC.V2.EXE"

echo "windows end to end: passed"
