#!/usr/bin/env bash
# The Windows packages under Wine, in a Wine prefix made afresh: the .msi
# installs per machine into Program Files with a Start-menu shortcut and an
# entry under installed programs; the installed program starts and
# calculates; a newer package replaces it in place; uninstalling leaves no
# program file. The .zip holds the same files. Every DLL shipped is one that
# the program or another shipped DLL loads (the plugins aside); Qt's
# catalogues are Debian's own.
#   PackageTest.sh BUILD-DIR VERSION windows_driver.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/private-display.sh"

build=${1:?usage: PackageTest.sh BUILD-DIR VERSION windows_driver.exe}
version=${2:?}
driver=${3:?}
package=$build/package
name=Pitchmoment-$version-x64

tmp=$(mktemp -d)
prefix=$tmp/wine
xvfb_pid=
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --build "$build" --target package_windows >"$tmp/package.log" 2>&1 ||
  { cat "$tmp/package.log" >&2; fail "make package-windows failed"; }
[ -f "$package/$name.msi" ] || fail "no $name.msi"
[ -f "$package/$name.zip" ] || fail "no $name.zip"

# The .zip holds the installed tree, file for file.
unzip -q "$package/$name.zip" -d "$tmp/zip"
diff -r "$tmp/zip/Pitchmoment" "$package/Pitchmoment" >/dev/null || fail "the .zip differs from the installed tree"

# Only DLLs that something shipped loads: the executable's and the DLLs'
# imports, followed from the executable; plugins are loaded by name.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
declare -A needed=()
queue=("$package/Pitchmoment/Pitchmoment.exe" "$package/Pitchmoment"/platforms/*.dll "$package/Pitchmoment"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    [ -f "$package/Pitchmoment/$dll" ] || continue
    [ -n "${needed[$dll]:-}" ] && continue
    needed[$dll]=1
    queue+=("$package/Pitchmoment/$dll")
  done < <(imports "$file")
done
for dll in "$package/Pitchmoment"/*.dll; do
  [ -n "${needed[$(basename "$dll")]:-}" ] || fail "$(basename "$dll") is shipped but nothing loads it"
done
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  [ -f "$package/Pitchmoment/$plugin" ] || fail "the package lacks $plugin"
done
[ -f "$package/Pitchmoment/licenses/Qt/LGPL-3.0-only.txt" ] || fail "the package lacks Qt's licence"
# Qt's catalogues beside the program, as Debian ships them.
for catalogue in /usr/share/qt6/translations/qtbase_*.qm; do
  cmp -s "$catalogue" "$package/Pitchmoment/translations/${catalogue##*/}" || fail "the package lacks Debian's ${catalogue##*/}"
done

start_private_display "$tmp" || fail "Xvfb did not start"
unset QT_QPA_PLATFORM PITCHMOMENT_WINE_DLL_PATH
export PITCHMOMENT_WINE_PREFIX=$prefix WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
"$root/scripts/wine-prefix" "$prefix"
drv() { "$root/scripts/wine-run" "$driver" "$@"; }
field() { sed -n "s/^$1 //p"; }
msi() { wine msiexec "$@" /qn >/dev/null 2>&1; }
windows_path() { echo "Z:${1//\//\\}"; }
installed=$prefix/drive_c/Program\ Files/Pitchmoment
# The package is per machine (ALLUSERS=1), but Wine's installer puts the
# shortcut into the installing user's Start menu; Windows puts it into
# ProgramData's. Either counts here.
shortcuts() { find "$prefix/drive_c" -path '*/Start Menu/Programs/Pitchmoment.lnk' 2>/dev/null; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The entries under installed programs named Pitchmoment, as "version|publisher".
entries() {
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { if (name == "Pitchmoment") print version "|" publisher; name = version = publisher = "" }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" { version = $3 }
    $1 == "Publisher" { publisher = substr($0, index($0, "REG_SZ") + 10) }
    END { if (name == "Pitchmoment") print version "|" publisher }'
}

msi /i "$(windows_path "$package/$name.msi")" || fail "msiexec /i failed"
[ -f "$installed/Pitchmoment.exe" ] || fail "nothing installed in Program Files\\Pitchmoment"
(cd "$package/Pitchmoment" && find . -type f | sort) >"$tmp/shipped"
(cd "$installed" && find . -type f | sort) >"$tmp/installed"
diff "$tmp/shipped" "$tmp/installed" >/dev/null || fail "the installed files differ from the package's"
[ -n "$(shortcuts)" ] || fail "no Start-menu shortcut \"Pitchmoment\""
[ "$(entries)" = "$version|The Pitchmoment authors" ] || fail "installed programs list: $(entries)"

# The installed program starts and calculates (the default entries): the
# grid, the red curve and the black cross of the first calculation.
status=$tmp/status
pid=$(drv launch - "C:\\Program Files\\Pitchmoment\\Pitchmoment.exe" "$(windows_path "$status")")
hwnd=$(drv windows "$pid" 60000 | head -n 1 | cut -d' ' -f1)
[ -n "$hwnd" ] || fail "the installed program showed no window"
sleep 1
drv keys "$hwnd" Return
sleep 1
drv capture "$hwnd" 264 51 400 240 "$tmp/chart.ppm"
pixel() { convert "$tmp/chart.ppm" -format "%[hex:p{$1,$2}]" info:; }
[ "$(pixel 320 73)" = FF0000 ] || fail "no red curve at (320,73): $(pixel 320 73)"
[ "$(pixel 120 198)" = 000000 ] || fail "no black cross at (120,198): $(pixel 120 198)"
[ "$(pixel 5 5)" = FFFFFF ] || fail "the chart's background is $(pixel 5 5), not white"
[ "$(drv windows "$pid" 500 2 | wc -l)" = 1 ] || fail "the calculation opened an error box"
drv close "$hwnd"
for _ in $(seq 200); do [ -f "$status" ] && break; sleep 0.1; done
[ "$(cat "$status" 2>/dev/null)" = 0 ] || fail "the installed program did not end with status 0"

# A newer package (the same upgrade code) replaces the installed one in place.
newer=${version%.*}.$((${version##*.} + 1))
sed "s/Version=\"$version\"/Version=\"$newer\"/" "$package/Pitchmoment.wxs" >"$tmp/Pitchmoment.wxs"
(cd "$package" && wixl --arch x64 -D SourceDir=Pitchmoment -D Win64=yes -o "$tmp/newer.msi" "$tmp/Pitchmoment.wxs" files.wxs) ||
  fail "could not make the newer package"
msi /i "$(windows_path "$tmp/newer.msi")" || fail "msiexec /i of the newer package failed"
[ "$(entries)" = "$newer|The Pitchmoment authors" ] || fail "after the upgrade, installed programs list: $(entries)"
[ -f "$installed/Pitchmoment.exe" ] || fail "the upgrade left no program"

# Uninstalling leaves no program file, no shortcut and no entry.
msi /x "$(windows_path "$tmp/newer.msi")" || fail "msiexec /x failed"
left=$(find "$installed" -type f 2>/dev/null | head -n 3)
[ -z "$left" ] || fail "files left after uninstalling: $left"
[ -z "$(shortcuts)" ] || fail "the Start-menu shortcut is left after uninstalling"
[ -z "$(entries)" ] || fail "installed programs still list Pitchmoment"
echo "windows package: passed"
