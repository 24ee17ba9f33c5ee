#!/usr/bin/env bash
# Start-up to first paint and peak memory of pitchmoment against a bare Qt
# Widgets window with one label (the floor), median of N launches each,
# alternating, in one private X server at 96 dpi.
#   bench/startup.sh [BUILD-DIR] [N]     (defaults: build/default, 11)
set -euo pipefail
source "$(dirname "$0")/bench-steps.sh"
build=${1:-$root/build/default}
runs=${2:-11}
probe=$build/startup-bench/startup_probe
floor=$build/startup-bench/bare_window
program=$build/src/app/pitchmoment
require_built startup.sh "$probe" "$floor" "$program"

tmp=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
start_private_display "$tmp" || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }

# One warm-up launch each, so both start from a warm file cache.
"$probe" "$floor" >/dev/null 2>&1
"$probe" "$program" >/dev/null 2>&1
for _ in $(seq "$runs"); do
  "$probe" "$floor" >>"$tmp/floor" 2>/dev/null
  "$probe" "$program" >>"$tmp/program" 2>/dev/null
done

floor_ms=$(cut -d' ' -f1 "$tmp/floor" | median)
floor_kib=$(cut -d' ' -f2 "$tmp/floor" | median)
program_ms=$(cut -d' ' -f1 "$tmp/program" | median)
program_kib=$(cut -d' ' -f2 "$tmp/program" | median)
floor_cpu=$(cut -d' ' -f3 "$tmp/floor" | median)
program_cpu=$(cut -d' ' -f3 "$tmp/program" | median)
LC_ALL=C awk -v fm="$floor_ms" -v fk="$floor_kib" -v fc="$floor_cpu" -v pm="$program_ms" -v pk="$program_kib" \
  -v pc="$program_cpu" -v n="$runs" 'BEGIN {
  printf "start-up to first paint, median of %d launches (wall clock; processor time of the process)\n", n
  printf "  bare Qt window  %7.1f ms  %7.1f ms  peak RSS %6.1f MB\n", fm, fc, fk / 1024
  printf "  pitchmoment     %7.1f ms  %7.1f ms  peak RSS %6.1f MB\n", pm, pc, pk / 1024
  printf "  ratio           %7.2f x   %7.2f x   (goal <= 1.05 x, <= 60 MB)\n", pm / fm, pc / fc
}'
