#!/usr/bin/env bash
# Runs COMMAND... on a desktop of its own with a screen reader's plumbing: the
# private X server of private-display.sh, a private D-Bus session bus, and Qt
# told to expose its accessibility tree. The session bus starts the
# accessibility bus (at-spi-bus-launcher) the first time a client asks for it;
# all of it ends with COMMAND.
#   accessibility-session.sh COMMAND...   exit status: COMMAND's; 77 when a tool is missing
set -uo pipefail
source "$(cd "$(dirname "$0")" && pwd)/private-display.sh"

for tool in Xvfb dbus-run-session timeout; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "at-spi2-core is not installed"; exit 77; }

make_private_scratch

start_private_display "$tmp" || { echo "Xvfb did not start"; exit 1; }

# The launcher puts the accessibility bus's socket in $XDG_RUNTIME_DIR; with
# the shared default, sessions side by side (ctest -j, both builds) take each
# other's. Exported before the session bus so that what it starts inherits it.
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR=$tmp/runtime QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

# The last guard against a hang; a caller's own timeouts should come first.
# The bus daemons' notes on starting services and on their file limit are left out.
timeout -k 5 "${ACCESSIBILITY_SESSION_TIMEOUT:-100}" dbus-run-session -- "$@" \
  2> >(grep -vE '^dbus-daemon\[[0-9]+\]: .*(ctivat(ing|ed) service|Failed to set fd limit)' >&2)
