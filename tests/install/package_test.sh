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
[[ $(field Homepage) == https://* ]] || fail "Homepage: $(field Homepage)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the description has no long part"

# The libraries come from dpkg-shlibdeps, each with its version; the font is
# ours. Package names differ between releases (libqt6core6 on Debian 12,
# libqt6core6t64 on Debian 13), so each library the program needs is looked
# up by the package that holds it here.
depends=$(field Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
grep -Fqx fonts-wine <<<"$names" || fail "Depends lacks fonts-wine: $depends"

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root/usr
arch=$(dpkg --print-architecture) multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
needed=$(objdump -p "$root/bin/pitchmoment" | awk '$1 == "NEEDED" {print $2}')
grep -q '^libQt6Widgets\.so\.' <<<"$needed" || fail "the program does not need Qt Widgets: $needed"
loaded=$(ldd "$root/bin/pitchmoment")
for soname in $needed; do
  library=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3; exit}' <<<"$loaded")
  [ -e "$library" ] || fail "$soname is not installed"
  resolved=$(readlink -f "$library")
  holder=$(dpkg -S "*/$multiarch/${resolved##*/}" 2>/dev/null | sed -n "s/^\([^:]*\):$arch: .*/\1/p" | head -n 1)
  [ -n "$holder" ] || fail "no package of this system holds $soname"
  grep -Fqx "$holder" <<<"$names" || fail "Depends lacks $holder for $soname: $depends"
  # The versions come from the libraries' symbols files, which Qt's have.
  if [[ $soname == libQt6* ]]; then
    grep -Eq "(^|, )$holder \(>= [0-9.]+\)" <<<"$depends" || fail "Depends has no computed version of $holder: $depends"
  fi
done
# Native on Wayland rather than through XWayland, where the platform plugin is
# installed; Qt's own words (an entry's menu) in the user's language.
[ "$(field Recommends)" = "qt6-wayland, qt6-translations-l10n" ] || fail "Recommends: $(field Recommends)"

owners=$(dpkg-deb --contents "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files owned by $owners"

[[ $(file -b "$root/bin/pitchmoment") == *", stripped"* ]] || fail "the program is not stripped"
changelog=$(zcat "$root/share/doc/pitchmoment/changelog.Debian.gz")
[[ $changelog == "pitchmoment ($debian_version) "* ]] || fail "changelog starts: ${changelog%%$'\n'*}"

# Not meant for Debian's archive, so there is no ITP bug for the first
# changelog entry to close; every other warning fails the test.
report=$(lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" 2>&1) ||
  fail "lintian:"$'\n'"$report"

check_installed "$root" "$version" "$send_close" share/doc/pitchmoment/changelog.Debian.gz
echo PASS
