#!/usr/bin/env bash
# The real program started where it cannot show its window: no DISPLAY, a
# display that does not exist, one that refuses the connection, Wayland asked
# for (without a compositor, or without Qt's Wayland plugin when qt6-wayland
# is not installed), a platform plugin that does not exist, and a handed-down
# compositor connection that is none, which only Qt finds out.
# Each time: status 1, nothing on standard output and one German line on
# standard error that names what was tried; nothing else, but for the refusing
# display's own reason, which the X connection library writes.
#   NoDisplay.sh PROGRAM QT-PLATFORM-PLUGIN-DIR
set -uo pipefail
program=$1 platform_plugins=$2
skip=77

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit $skip; }

tmp=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

name=$(basename "$program")
# expect WHAT NAMED [VAR=VALUE...]: runs the program with only these display settings.
# Set before=N for N lines of others (the X server's reason) ahead of the program's own,
# before=any for Qt's own words, which differ between its versions.
expect() {
  local what=$1 named=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM "$@" \
    "$program" >"$tmp/out" 2>"$tmp/err" </dev/null
  local status=$?
  [ "$status" -eq 1 ] || { cat "$tmp/err"; fail "$what: exit status $status"; }
  [ ! -s "$tmp/out" ] || fail "$what: wrote to standard output"
  local lines
  lines=$(grep -c . "$tmp/err")
  [ "${before:-0}" = any ] || [ "$lines" -eq $((1 + ${before:-0})) ] ||
    { cat "$tmp/err"; fail "$what: not the line alone on standard error"; }
  local line
  line=$(grep . "$tmp/err" | tail -n 1)
  [[ "$line" == "$name: Das Fenster kann nicht angezeigt werden: "*. ]] || fail "$what: $line"
  [[ "$line" == *"$named"* ]] || fail "$what: does not name $named: $line"
  echo "ok: $what: $line"
}

# A display number with neither a server nor a lock.
free=
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then free=$n; break; fi
done
[ -n "$free" ] || fail "no free display number"

expect "DISPLAY unset" "DISPLAY ist nicht gesetzt"
expect "no such display" "»:$free«" DISPLAY=":$free"
if compgen -G "$platform_plugins/libqwayland*.so" >/dev/null; then
  expect "Wayland asked for, no compositor" "keine Verbindung zur Wayland-Anzeige »pitchmoment-none«" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=pitchmoment-none XDG_RUNTIME_DIR="$tmp"
  # Trusted before Qt starts, so Qt fails with its fatal message, and the line follows.
  before=any expect "a handed-down compositor connection that is none" "»wayland« lässt sich nicht starten" \
    QT_QPA_PLATFORM=wayland WAYLAND_SOCKET=99 XDG_RUNTIME_DIR="$tmp"
else
  expect "Wayland asked for, no plugin" "die Qt-Plattform »wayland« ist nicht installiert" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=pitchmoment-none XDG_RUNTIME_DIR="$tmp"
fi
expect "Wayland session, neither compositor nor X display" "DISPLAY ist nicht gesetzt" \
  XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=pitchmoment-none XDG_RUNTIME_DIR="$tmp"
expect "no such platform plugin" "»keine-plattform«" QT_QPA_PLATFORM=keine-plattform

# A server that wants a cookie the program does not have.
xauth -f "$tmp/cookies" add :0 . "$(mcookie)" 2>/dev/null || fail "could not write a cookie"
Xvfb -displayfd 3 -auth "$tmp/cookies" -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
refusing=":$(cat "$tmp/display")"
# The connection library writes the server's own reason first; it stays visible.
before=1 expect "display refusing the connection" "»$refusing«" DISPLAY="$refusing" XAUTHORITY=/dev/null
echo "PASS"
