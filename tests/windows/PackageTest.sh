#!/usr/bin/env bash
# The Windows packages under Wine, in a Wine prefix made afresh: the .msi
# installs per machine into Program Files with a Start-menu shortcut and an
# entry under installed programs; the installed program starts and
# calculates; a newer package replaces it in place, and the older one then
# refuses to replace the newer; uninstalling leaves no program file. The
# .zip holds the same files. Every DLL shipped is one that the program or
# another shipped DLL loads (the plugins aside); Qt's catalogues are
# Debian's own.
#   PackageTest.sh BUILD-DIR VERSION windows_driver.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/private-display.sh"

build=${1:?usage: PackageTest.sh BUILD-DIR VERSION windows_driver.exe}
version=${2:?}
driver=${3:?}
package=$build/package
name=Pitchmoment-$version-x64

source "$root/tests/windows/wine-steps.sh"
make_wine_scratch
# A Wine prefix made afresh, in the scratch folder.
prefix=$tmp/wine
start_wine_session "$prefix" "$driver"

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

msi() {
  local log=$1
  shift
  wine msiexec "$@" /qn '/l*v' "$(wine_path "$tmp/$log")" >/dev/null 2>&1 && return 0
  echo "msiexec $* failed; the end of its log:" >&2
  if [ "$(head -c 2 "$tmp/$log" 2>/dev/null | od -An -tx1 | tr -d ' ')" = fffe ]; then
    iconv -f UTF-16LE -t UTF-8 "$tmp/$log"
  else
    cat "$tmp/$log"
  fi | tr -d '\r' | tail -n 30 >&2 || true
  return 1
}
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

msi install.log /i "$(wine_path "$package/$name.msi")" || fail "msiexec /i failed"
[ -f "$installed/Pitchmoment.exe" ] || fail "nothing installed in Program Files\\Pitchmoment"
(cd "$package/Pitchmoment" && find . -type f | sort) >"$tmp/shipped"
(cd "$installed" && find . -type f | sort) >"$tmp/installed"
diff "$tmp/shipped" "$tmp/installed" >/dev/null || fail "the installed files differ from the package's"
shortcut=$(shortcuts)
[ -n "$shortcut" ] || fail "no Start-menu shortcut \"Pitchmoment\""
# Where the shortcut points, as its link information stores the target's path.
target=$(lnkinfo "$shortcut" | sed -n 's/^\s*Local path\s*:\s*//p' | tr -d '\r')
[ "$target" = 'C:\Program Files\Pitchmoment\Pitchmoment.exe' ] || fail "the shortcut points to \"$target\""
[ "$(entries)" = "$version|The Pitchmoment authors" ] || fail "installed programs list: $(entries)"

# The installed executable's resources, read from the file: the icon is the
# package's, the version information German with the program's version, and
# the manifest asks for each monitor's own scale.
exe=$installed/Pitchmoment.exe
# Every picture of the executable's icon is the package's, in size, depth and pixels.
for icon in exe package; do mkdir -p "$tmp/$icon-icon/pictures"; done
wrestool -x -t 14 -o "$tmp/exe-icon/icon.ico" "$exe" || fail "the executable has no icon"
cp "$package/Pitchmoment.ico" "$tmp/package-icon/icon.ico"
for icon in exe package; do
  icotool -x -o "$tmp/$icon-icon/pictures" "$tmp/$icon-icon/icon.ico" || fail "the $icon's icon does not unpack"
done
[ "$(ls "$tmp/package-icon/pictures" | wc -l)" -ge 4 ] || fail "the package's icon has $(ls "$tmp/package-icon/pictures")"
diff -r "$tmp/exe-icon/pictures" "$tmp/package-icon/pictures" >&2 || fail "the executable's icon is not the package's"
wrestool -x -t 16 --raw "$exe" >"$tmp/version.res" || fail "the executable has no version information"
"$root/tests/windows/VersionInfo.py" "$tmp/version.res" >"$tmp/version" || fail "the version information does not read"
expected_version=$(cat <<EOF
fixed $version.0 $version.0
string 040704B0 FileDescription Nickmoment eines Flügels berechnen
string 040704B0 FileVersion $version
string 040704B0 ProductVersion $version
translation 0407 04b0
EOF
)
[ "$(grep -E '^(fixed|translation)|FileDescription|Version ' "$tmp/version" | sort)" = "$expected_version" ] ||
  fail "the executable's version information is not German with version $version: $(cat "$tmp/version")"
wrestool -x -t 24 --raw "$exe" >"$tmp/manifest.xml" || fail "the executable has no manifest"
grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$tmp/manifest.xml" || fail "the manifest asks for no per-monitor scale"
grep -q '<dpiAware[^>]*>true/pm<' "$tmp/manifest.xml" || fail "the manifest asks older Windows for no per-monitor scale"

# The installed program starts and calculates (the default entries): the
# grid, the red curve and the black cross of the first calculation.
launch - 'C:\Program Files\Pitchmoment\Pitchmoment.exe'
shot "$tmp/start.ppm" || fail "the window did not settle after its start"
drv keys "$hwnd" Return
shot "$tmp/after.ppm" "$tmp/start.ppm" 264 51 400 240 || fail "no curve in the chart after Enter"
convert "$tmp/after.ppm" -crop 400x240+264+51 +repage "$tmp/chart.ppm"
pixel() { convert "$tmp/chart.ppm" -format "%[hex:p{$1,$2}]" info:; }
[ "$(pixel 320 73)" = FF0000 ] || fail "no red curve at (320,73): $(pixel 320 73)"
[ "$(pixel 120 198)" = 000000 ] || fail "no black cross at (120,198): $(pixel 120 198)"
[ "$(pixel 5 5)" = FFFFFF ] || fail "the chart's background is $(pixel 5 5), not white"
[ -z "$(box_window 0)" ] || fail "the calculation opened an error box"
drv close "$hwnd"
expect_status_0 "closing the installed program"

# A newer package, made as the build makes its own (the same upgrade code,
# the newer version's product code), replaces the installed one in place.
newer=${version%.*}.$((${version##*.} + 1))
"$package/make-msi" "$newer" "$tmp/newer.msi" >"$tmp/newer.log" 2>&1 ||
  { cat "$tmp/newer.log" >&2; fail "could not make the newer package"; }
msi upgrade.log /i "$(wine_path "$tmp/newer.msi")" || fail "msiexec /i of the newer package failed"
[ "$(entries)" = "$newer|The Pitchmoment authors" ] || fail "after the upgrade, installed programs list: $(entries)"
[ -f "$installed/Pitchmoment.exe" ] || fail "the upgrade left no program"

# The older package refuses to replace the newer one and leaves it
# installed. Its launch condition says why; Wine's quiet install logs only
# that the condition failed, so the text is read from the package.
msiinfo export "$package/$name.msi" LaunchCondition | tr -d '\r' |
  grep -qxF $'NOT WIX_DOWNGRADE_DETECTED\tEine neuere Version von Pitchmoment ist bereits installiert.' ||
  fail "the package has no launch condition against a downgrade: $(msiinfo export "$package/$name.msi" LaunchCondition)"
if wine msiexec /i "$(wine_path "$package/$name.msi")" /qn '/l*v' "$(wine_path "$tmp/downgrade.log")" >/dev/null 2>&1; then
  fail "the older package installed over the newer one"
fi
[ "$(entries)" = "$newer|The Pitchmoment authors" ] || fail "after the refused downgrade, installed programs list: $(entries)"
[ -f "$installed/Pitchmoment.exe" ] || fail "the refused downgrade left no program"

# Uninstalling leaves no program file, no shortcut and no entry.
msi uninstall.log /x "$(wine_path "$tmp/newer.msi")" || fail "msiexec /x failed"
left=$(find "$installed" -type f 2>/dev/null | head -n 3)
[ -z "$left" ] || fail "files left after uninstalling: $left"
[ -z "$(shortcuts)" ] || fail "the Start-menu shortcut is left after uninstalling"
[ -z "$(entries)" ] || fail "installed programs still list Pitchmoment"
echo "windows package: passed"
