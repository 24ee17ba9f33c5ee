#!/usr/bin/env bash
# The whole path from the key to the error box on screen: the real program in
# a private X server at 96 dpi, its area entry holding a pasted text that is
# no number (digits and one letter) of each size; Enter is pressed through the
# X server's test extension and the box's first paint read back from the
# server. For each size the first press, which meets memory the program has
# not used yet, and the median of ROUNDS presses after it: the time on the
# clock, and the processor time that the program and the X server had
# meanwhile (which a busy machine stretches less).
#   bench/error_box_path.sh [BUILD-DIR] [ROUNDS]     (defaults: build/default, 9)
set -euo pipefail
source "$(dirname "$0")/bench-steps.sh"
build=${1:-$root/build/default}
rounds=${2:-9}
require_built error_box_path.sh "$build/startup-bench/error_box_probe" "$build/src/app/pitchmoment"
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "error_box_path.sh: $tool is not installed" >&2; exit 1; }
done

make_private_scratch
start_private_display "$tmp" || { echo "error_box_path.sh: Xvfb did not start" >&2; exit 1; }

echo "key press to the error box painted on the X server: the first press; the median of $rounds after it"
echo "     entry text  |    clock    program  |    clock    program    X server"
for size in 1024 1048576 10485760; do
  { head -c $((size - 1)) /dev/zero | tr '\0' '7'; printf 'x'; } >"$tmp/text"
  start_program_window "$build/src/app/pitchmoment" 2>/dev/null || { echo "error_box_path.sh: no window" >&2; exit 1; }
  # The paste is done once the program has taken the clipboard over with its
  # own Ctrl+C, which ends xclip.
  xclip -quiet -selection clipboard -i <"$tmp/text" 2>/dev/null &
  xclip_pid=$!
  sleep 0.3
  xdotool key --delay 60 ctrl+a ctrl+v ctrl+a ctrl+c End
  for _ in $(seq 1800); do kill -0 "$xclip_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$xclip_pid" 2>/dev/null && { echo "error_box_path.sh: the paste did not end" >&2; exit 1; }
  sleep 1
  timeout 600 "$build/startup-bench/error_box_probe" $((rounds + 1)) "$app_pid" "$xvfb_pid" >"$tmp/all"
  [ "$(wc -l <"$tmp/all")" -eq $((rounds + 1)) ] || { echo "error_box_path.sh: no box after a key press" >&2; exit 1; }
  read -r first_clock first_program _ <"$tmp/all"
  tail -n +2 "$tmp/all" >"$tmp/times"
  LC_ALL=C printf "  %8d bytes  | %7.1f ms %7.1f ms  | %7.1f ms %7.1f ms %7.1f ms\n" "$size" "$first_clock" \
    "$first_program" "$(cut -d' ' -f1 "$tmp/times" | median)" "$(cut -d' ' -f2 "$tmp/times" | median)" \
    "$(cut -d' ' -f3 "$tmp/times" | median)"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
done
