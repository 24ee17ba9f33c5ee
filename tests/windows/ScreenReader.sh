#!/usr/bin/env bash
# The installed Windows program read through UI Automation, as a screen
# reader reads it, by screen_reader.exe under Wine in a private X server at 96
# dpi with German regional settings: the kind, AutomationId, name and
# description of the window and every control (screen-reader-window.txt);
# after Enter the twelve results of the golden results file, each found in
# its cell of the result grid by its rectangle, and again after a second
# calculation; the error box's caption, text and button after span 0; and the
# program's end with status 0. Needs a Wine whose UI Automation serves Qt's
# provider: Wine 10 (scripts/test-windows-screen-reader runs this in Debian
# 13). Under Wine 8 the reader never gets an answer.
#   ScreenReader.sh INSTALLED-DIR windows_driver.exe screen_reader.exe WINE-PREFIX
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/private-display.sh"

usage="usage: ScreenReader.sh INSTALLED-DIR windows_driver.exe screen_reader.exe WINE-PREFIX"
installed=${1:?$usage}
driver=${2:?$usage}
reader=${3:?$usage}
prefix=${4:?$usage}
program=$installed/Pitchmoment.exe
[ -f "$program" ] || { echo "FAIL: no $program" >&2; exit 1; }

source "$root/tests/windows/wine-steps.sh"
make_wine_scratch
start_wine_session "$prefix" "$driver"
drv set-decimal , >/dev/null

# A reader that gets no answer waits for ever, as under Wine 8: two minutes
# are more than a slow machine needs.
screen_reader() {
  local status=0
  timeout 120 "$root/scripts/wine-run" "$reader" "$@" || status=$?
  [ "$status" != 124 ] || fail "the screen reader got no answer within 120 s: $*"
  return "$status"
}

# The results in the grid's cells, the kpm column and then the Nm column, as
# the golden results file lists them: the rows are the fixed speeds' labels
# and the two speed entries.
results_read() {
  screen_reader cells "$hwnd" Kpm Nm -- 40 60 80 100 "Geschwindigkeit in km/h" "Geschwindigkeit in mph"
}
expect_results() {
  local expected found
  expected=$(golden_results "$@")
  [ "$(wc -l <<<"$expected")" = 12 ] || fail "the golden results file has no results for $*"
  found=$(results_read) || fail "the results of $* could not be read"
  [ "$found" = "$expected" ] || fail "after $*, the results read differ (< golden, > read): $(diff <(echo "$expected") <(echo "$found"))"
}

# 1. The window and every control, before any calculation.
launch - "$(wine_path "$program")"
await_state normal
shot "$tmp/start.ppm" || fail "the window did not settle after its start"
screen_reader tree "$hwnd" >"$tmp/tree.txt" || fail "the window's elements could not be read"
diff -u "$root/tests/windows/screen-reader-window.txt" "$tmp/tree.txt" >&2 ||
  fail "the window's elements differ from screen-reader-window.txt (- expected, + read)"

# 2. Enter on the entries at start, then another calculation: the results
# read in their cells once the chart has the new curve, which is drawn after
# the labels are written.
drv keys "$hwnd" Return
shot "$tmp/first.ppm" "$tmp/start.ppm" "${chart_area[@]}" || fail "no curve in the chart after Enter"
expect_results 11,5 9,2 50 50
second=("3,198476024353781" "-7,39" "87254226409E2" "35")
drv keys "$hwnd" ctrl+a text:"${second[0]}" Tab text:"${second[1]}" Tab text:"${second[2]}" Tab text:"${second[3]}" Return
shot "$tmp/second.ppm" "$tmp/first.ppm" "${chart_area[@]}" || fail "no second curve in the chart"
expect_results "${second[@]}"

# 3. Span 0: the error box read as a window of its own, then closed with OK.
drv keys "$hwnd" shift+Tab shift+Tab text:0 Return
box=$(box_window 30000) || fail "no error box for span 0"
[ -n "$box" ] || fail "no error box for span 0"
screen_reader tree "$box" >"$tmp/box.txt" || fail "the error box's elements could not be read"
for element in $'window\t\tPitchmoment\t' $'text\t\tGleitkommadivision durch Null.\t' $'button\t\tOK\t'; do
  grep -qxF "$element" "$tmp/box.txt" || fail "the error box has no \"$element\": $(cat "$tmp/box.txt")"
done
expect_box Pitchmoment "Gleitkommadivision durch Null."

# 4. Closing ends the program with status 0.
drv close "$hwnd"
expect_status_0 "closing the window"
echo "windows screen reader: passed"
