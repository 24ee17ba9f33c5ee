#!/usr/bin/env bash
# The real program in a private X server: 10 MB pasted with Ctrl+V into the
# area entry through the X clipboard come back whole with Ctrl+A, Ctrl+C, and
# one Ctrl+Z takes the whole paste back.
#   PasteEndToEnd.sh PROGRAM
set -uo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/private-display.sh"
program=$1
skip=77

for tool in Xvfb xdotool xclip cmp; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit $skip; }
done

make_private_scratch
fail() { echo "FAIL: $*"; exit 1; }

start_private_display "$tmp" || fail "Xvfb did not start"

# Digits with characters of two and three UTF-8 bytes at both ends, 10 MB in all.
{ printf 'ä€'; head -c 9999990 /dev/zero | tr '\0' '5'; printf '€9,ä'; } >"$tmp/pasted"

start_program_window "$program" 2>/dev/null || fail "the window did not appear"
sleep 0.3

# xclip serves the text until the program takes the clipboard over with its
# Ctrl+C: its end says the paste and the copy have both happened.
xclip -quiet -selection clipboard -i <"$tmp/pasted" 2>/dev/null &
xclip_pid=$!
sleep 0.3
# The start-up text is selected: the paste replaces it.
xdotool key --delay 60 ctrl+v ctrl+a ctrl+c
for _ in $(seq 600); do kill -0 "$xclip_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$xclip_pid" 2>/dev/null; then
  kill "$xclip_pid"
  fail "the program did not copy the pasted text within 60 s"
fi
timeout 60 xclip -o -selection clipboard >"$tmp/copied" 2>/dev/null
cmp -s "$tmp/pasted" "$tmp/copied" ||
  fail "the entry gave back $(stat -c %s "$tmp/copied") bytes, not the $(stat -c %s "$tmp/pasted") pasted"

xdotool key --delay 60 End ctrl+z ctrl+a ctrl+c
for _ in $(seq 100); do
  undone=$(timeout 20 xclip -o -selection clipboard 2>/dev/null | head -c 40)
  [ "$undone" = "11,5" ] && break
  sleep 0.2
done
[ "$undone" = "11,5" ] || fail "after Ctrl+Z the entry holds ${undone}..."
echo "PASS"
