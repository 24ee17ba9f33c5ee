#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR: the expected files and no others,
# the desktop entry and metainfo valid, the program started from there.
#   install_test.sh BUILD-DIR PREFIX VERSION SEND-WINDOW-CLOSE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"
source "$here/installed-tree.sh"
build=$1 prefix=$2 version=$3 send_close=$4

make_private_scratch
DESTDIR=$tmp/root cmake --install "$build" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install failed"; }
check_installed "$tmp/root$prefix" "$version" "$send_close"
echo PASS
