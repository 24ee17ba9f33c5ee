#!/usr/bin/env bash
# The Debian package of this build: made with CPack into a scratch folder
# (nothing is compiled again), unpacked with dpkg-deb -x and checked like an
# install, with its control fields, its changelog, the stripped program, and
# lintian.
#   package_test.sh BUILD-DIR VERSION DEBIAN-VERSION SEND-WINDOW-CLOSE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/private-display.sh"
source "$here/installed-tree.sh"
build=$1 version=$2 debian_version=$3 send_close=$4

make_private_scratch
cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$tmp/package/pitchmoment_${debian_version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$tmp/package")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = pitchmoment ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$debian_version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ $(field Maintainer) == *" <"*@*">" ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the description has no long part"

# The libraries come from dpkg-shlibdeps, each with its version; the font is ours.
depends=$(field Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for package in fonts-wine libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -Fqx "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
grep -Eq 'libqt6widgets6 \(>= [0-9.]+\)' <<<"$depends" || fail "Depends has no computed versions: $depends"
# Native on Wayland rather than through XWayland, where the platform plugin is installed.
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"

owners=$(dpkg-deb --contents "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files owned by $owners"

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root/usr
[[ $(file -b "$root/bin/pitchmoment") == *", stripped"* ]] || fail "the program is not stripped"
changelog=$(zcat "$root/share/doc/pitchmoment/changelog.Debian.gz")
[[ $changelog == "pitchmoment ($debian_version) "* ]] || fail "changelog starts: ${changelog%%$'\n'*}"

# Not meant for Debian's archive, so there is no ITP bug for the first
# changelog entry to close; every other warning fails the test.
report=$(lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" 2>&1) ||
  fail "lintian:"$'\n'"$report"

check_installed "$root" "$version" "$send_close" share/doc/pitchmoment/changelog.Debian.gz
echo PASS
