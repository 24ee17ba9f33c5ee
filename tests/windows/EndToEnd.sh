#!/usr/bin/env bash
# The installed Windows program under Wine, in a private X server at 96 dpi
# (or at DPI: 144 is a display scale of 1.5) with German regional settings,
# driven from outside by windows_driver.exe: the window at its scaled size,
# a calculation whose chart has the Linux build's pixels at the same scale,
# one whose result labels show the golden results file's texts, every text
# of the window and of the error box whole, the error box on the window's
# monitor, and the program's end with status 0 on closing. At 96 dpi also
# the decimal mark following a change of the regional settings, the show
# request at start, the title from the file name and the end on log-off; at
# another, lines far outside the chart.
#   EndToEnd.sh INSTALLED-DIR windows_driver.exe result_labels_look.exe text_look.exe WINE-PREFIX LINUX-PROGRAM [DPI]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/private-display.sh"

usage="usage: EndToEnd.sh INSTALLED-DIR windows_driver.exe result_labels_look.exe text_look.exe WINE-PREFIX LINUX-PROGRAM [DPI]"
installed=${1:?$usage}
driver=${2:?}
labels_look=${3:?}
text_look=${4:?}
prefix=${5:?}
linux_program=${6:?}
dpi=${7:-96}
[ -x "$linux_program" ] || { echo "FAIL: the Linux build is missing: $linux_program (make build)" >&2; exit 1; }
# A scaled run has a prefix of its own, so that the resolution it sets
# reaches no other test.
[ "$dpi" = 96 ] || prefix=$prefix-${dpi}dpi

source "$root/tests/windows/wine-steps.sh"
make_wine_scratch
start_wine_session "$prefix" "$driver" "$dpi"
# Copies a program beside the installed one, where it finds the same DLLs.
add_beside() {
  cp "$1" "$installed/$2"
  on_exit "rm -f $(printf %q "$installed/$2")"
}
drv set-decimal , >/dev/null
add_beside "$text_look" text_look.exe
texts_whole() { "$root/scripts/wine-run" "$installed/text_look.exe" "$@"; }

# A logical rectangle of the window in device pixels, each edge rounded
# halves up as Qt rounds them: "X Y W H".
device_rect() {
  local left=$((($1 * dpi + 48) / 96)) top=$((($2 * dpi + 48) / 96))
  echo "$left $top $(((($1 + $3) * dpi + 48) / 96 - left)) $(((($2 + $4) * dpi + 48) / 96 - top))"
}

program=$installed/Pitchmoment.exe
[ -f "$program" ] || fail "no $program"

# 1. The window and a calculation, against the Linux build after the same
# keys at the same scale.
launch - "$(wine_path "$program")"
await_state normal
shot "$tmp/start.ppm" || fail "the window did not settle after its start"
info=$(drv info "$hwnd")
client=$(device_rect 0 0 681 349 | cut -d' ' -f3-)
[ "$(field client <<<"$info")" = "$client" ] || fail "client area $(field client <<<"$info"), expected $client"
[ "$(field dpi <<<"$info")" = "$dpi" ] || fail "the window is at $(field dpi <<<"$info") dpi, not $dpi"
[ "$(field state <<<"$info")" = normal ] || fail "the window opened $(field state <<<"$info")"
[ "$(field caption <<<"$info")" = Pitchmoment ] || fail "the taskbar shows \"$(field caption <<<"$info")\""
drv keys "$hwnd" text:12,5 Tab text:9,8 Tab text:60 Tab text:45 Return
read -r -a chart_area <<<"$(device_rect 264 51 400 240)"
shot "$tmp/windows.ppm" "$tmp/start.ppm" "${chart_area[@]}" || fail "no curve in the chart after Enter"
linux_dpi=()
[ "$dpi" = 96 ] || linux_dpi=(env XFT_DPI="$dpi")
PITCHMOMENT=$linux_program "${linux_dpi[@]}" "$root/scripts/screenshot" "$tmp/linux.png" \
  1 2 comma 5 Tab 9 comma 8 Tab 6 0 Tab 4 5 Return >/dev/null
chart=${chart_area[2]}x${chart_area[3]}+${chart_area[0]}+${chart_area[1]}
convert "$tmp/windows.ppm" -crop "$chart" +repage "$tmp/windows-chart.png"
convert "$tmp/linux.png" -crop "$chart" +repage "$tmp/linux-chart.png"
different=$(compare -metric AE "$tmp/windows-chart.png" "$tmp/linux-chart.png" null: 2>&1) || true
[ "$different" = 0 ] || fail "$different chart pixels differ from the Linux build's"
convert "$tmp/windows-chart.png" -format '%k' info: | grep -qv '^1$' || fail "the chart is empty"

# 1b. The twelve result labels after entries of the golden results file, whose
# texts every build is held to. Read off the screen: the calculator's own form
# shows the expected texts beside, and the two must look alike.
golden_entries=("3,198476024353781" "-7,39" "87254226409E2" "35")
readarray -t results < <(golden_results "${golden_entries[@]}")
[ "${#results[@]}" = 12 ] || fail "the golden results file has no results for ${golden_entries[*]}"
drv keys "$hwnd" shift+Tab shift+Tab shift+Tab text:"${golden_entries[0]}" Tab text:"${golden_entries[1]}" \
  Tab text:"${golden_entries[2]}" Tab text:"${golden_entries[3]}" Return
# The labels are written before the chart is drawn: with the second curve
# in the chart they show their texts.
shot "$tmp/results.ppm" "$tmp/windows.ppm" "${chart_area[@]}" || fail "no second curve in the chart"
add_beside "$labels_look" result_labels_look.exe
look() { "$root/scripts/wine-run" "$installed/result_labels_look.exe" "$(wine_path "$tmp/results.ppm")" "$@"; }
look "${results[@]}" || fail "the result labels do not show the golden texts"
# Every text of the window whole: each glyph with all the ink GDI draws for
# it at this scale, and a label with no other ink.
texts_whole window "$(wine_path "$tmp/results.ppm")" "${golden_entries[@]}" "${results[@]}" ||
  fail "not every text of the window is whole at $dpi dpi"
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
shot "$tmp/third.ppm" "$tmp/results.ppm" "${chart_area[@]}" || fail "no third curve in the chart"

# 2. Span 0: the box on the window's monitor, its text and button whole, with
# its caption and OK, modal to the window.
drv keys "$hwnd" shift+Tab shift+Tab text:0 Return
box=$(box_window 30000) || fail "no error box for span 0"
[ "$(drv info "$box" | field monitor)" = "$(drv info "$hwnd" | field monitor)" ] ||
  fail "the box is not on the window's monitor"
drv settle "$box" "$(wine_path "$tmp/box.ppm")" || fail "the box did not settle"
texts_whole box "$(wine_path "$tmp/box.ppm")" "Gleitkommadivision durch Null." ||
  fail "the box's text is not whole at $dpi dpi"
expect_box Pitchmoment "Gleitkommadivision durch Null."

# At another scale, what depends on it: lines that run billions of device
# pixels outside the chart, after which the program goes on calculating, and
# its end. What follows does not depend on the scale.
if [ "$dpi" != 96 ]; then
  read -r -a first_result <<<"$(device_rect 121 160 40 13)"
  # The span back to 9,8, then the areas in turn.
  drv keys "$hwnd" ctrl+a text:9,8 shift+Tab
  before=$tmp/third.ppm
  for area in 3,696e55 -1e30; do
    drv keys "$hwnd" ctrl+a text:"$area" Return
    shot "$tmp/far$area.ppm" "$before" "${first_result[@]}" || fail "no results for area $area"
    [ -z "$(box_window 0)" ] || fail "area $area opened an error box"
    before=$tmp/far$area.ppm
  done
  drv keys "$hwnd" ctrl+a text:8 Return
  expect_no_box "area 8 after the far curves" "$before"
  drv close "$hwnd"
  expect_status_0 "closing the window at $dpi dpi"
  echo "windows end to end at $dpi dpi: passed"
  exit 0
fi

# 3. The decimal mark follows the regional settings while the program runs.
drv set-decimal . && drv broadcast settingchange
drv keys "$hwnd" ctrl+a text:9,8 Return
expect_box Pitchmoment "'12,5' ist kein gültiger Gleitkommawert."
drv keys "$hwnd" shift+Tab text:12.5 Tab text:9.8 Return
expect_no_box "12.5 and 9.8 under the mark ." "$tmp/third.ppm"
# Back to ",", announced by the taskbar's re-creation this time.
drv set-decimal , && drv broadcast taskbarcreated
drv keys "$hwnd" Return
expect_box Pitchmoment "'12.5' ist kein gültiger Gleitkommawert."

# 4. Closing ends the program with status 0.
drv close "$hwnd"
expect_status_0 "closing the window"

# 5. A maximised start opens maximised; log-off ends it with status 0.
launch 3 "$(wine_path "$program")"
await_state maximized
answer=$(drv endsession "$hwnd") || fail "the program did not answer the log-off"
[ "$answer" = "query 1" ] || fail "the program objected to the log-off: $answer"
expect_status_0 "log-off"

# 6. Every minimising show request starts it minimised, as Windows shows a
# program so started at its first show, and without taking the foreground
# when so asked (SW_SHOWMINNOACTIVE, 7); another request that does not
# activate (SW_SHOWNOACTIVATE, 4) opens the designed size.
for show in 2 6 7 11 4; do
  launch "$show" "$(wine_path "$program")"
  if [ "$show" = 4 ]; then await_state normal; else await_state minimized; fi
  if [ "$show" = 7 ]; then
    [ "$(drv info "$hwnd" | field foreground)" = 0 ] || fail "started without activation, the window is in the foreground"
  fi
  drv close "$hwnd"
  expect_status_0 "closing the window started with show request $show"
done

# 7. The title from the file name: CALC.V2.EXE is "Calc", in the taskbar and the box.
add_beside "$program" CALC.V2.EXE
launch - "$(wine_path "$installed/CALC.V2.EXE")"
[ "$(drv info "$hwnd" | field caption)" = Calc ] || fail "CALC.V2.EXE shows \"$(drv info "$hwnd" | field caption)\""
drv keys "$hwnd" ctrl+a text:x Return
expect_box Calc "'x' ist kein gültiger Gleitkommawert."
drv close "$hwnd"
expect_status_0 "closing CALC.V2.EXE"

echo "windows end to end at $dpi dpi: passed"
