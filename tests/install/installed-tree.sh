# Sourced by the install and package tests: what an installed pitchmoment is
# made of, and the checks that every installed tree has to pass.
#   ROOT below is the installation prefix as seen on disk (DESTDIR + prefix).
app_id=org.pitchmoment.Pitchmoment
icon_sizes=(16 32 48 64 128 256)

fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that ends a test through set -e names itself, so that no failure
# goes unexplained.
set -E
trap 'echo "FAIL: $BASH_COMMAND ended with status $? (${BASH_SOURCE[0]##*/}:$LINENO)" >&2' ERR

# Every file below the prefix; nothing of the tests or benchmarks, nor any
# library they build, belongs there.
expected_files() {
  echo bin/pitchmoment
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  echo "share/icons/hicolor/scalable/apps/$app_id.svg"
  for size in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
  echo share/man/man1/pitchmoment.1.gz
  echo share/doc/pitchmoment/copyright
}

# check_files ROOT [EXTRA-FILE...]: exactly the expected files, the program
# alone executable, every folder open to all.
check_files() {
  local root=$1
  shift
  local unexpected
  unexpected=$(diff <({ expected_files; [ $# -eq 0 ] || printf '%s\n' "$@"; } | LC_ALL=C sort) \
                    <(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)) ||
    fail "installed files differ from the expected ones (< missing, > unexpected):"$'\n'"$unexpected"
  local path mode
  while read -r mode path; do
    case $path in
      ./bin/pitchmoment) [ "$mode" = 755 ] || fail "$path has mode $mode" ;;
      *) [ "$mode" = 644 ] || fail "$path has mode $mode" ;;
    esac
  done < <(cd "$root" && find . -type f -printf '%m %p\n')
  while read -r mode path; do
    [ "$mode" = 755 ] || fail "folder $path has mode $mode"
  done < <(cd "$root" && find . -mindepth 1 -type d -printf '%m %p\n')
}

# The desktop entry validates without error or warning, and its Exec and Icon
# name what is installed.
check_desktop_entry() {
  local root=$1 entry=$1/share/applications/$app_id.desktop
  local report
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed:"$'\n'"$report"
  grep -E '(error|warning):' <<<"$report" && fail "desktop-file-validate complains"
  local exec icon
  exec=$(sed -n 's/^Exec=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$root/bin/${exec%% *}" ] || fail "Exec=$exec is not the installed program"
  [ "$icon" = "$app_id" ] || fail "Icon=$icon is not the application ID"
  grep -qx "StartupWMClass=$app_id" "$entry" || fail "StartupWMClass is not the application ID"
}

# The metainfo validates with its desktop entry beside it (no network), and
# names the application ID, the entry, the program, this version, a homepage
# and a developer with an ID; its screenshots live below that homepage.
# AppStream before 1.0 (Debian 12) does not know the developer element yet and
# fails it with one info; that is the one remark let through, and only there.
check_metainfo() {
  local root=$1 version=$2 metainfo=$1/share/metainfo/$app_id.metainfo.xml
  local report
  if ! report=$(appstreamcli validate-tree --no-net --strict "$root" 2>&1); then
    local appstream
    appstream=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
    dpkg --compare-versions "$appstream" lt 1.0 &&
      [ "$(grep -Ec '^ *[EWIP]: ' <<<"$report")" = 1 ] &&
      grep -Eq '^ *I: [^ ]+ unknown-tag developer$' <<<"$report" &&
      grep -Eq 'Validation failed: infos: 1(, pedantic: [0-9]+)?$' <<<"$report" ||
      fail "appstreamcli validate-tree failed:"$'\n'"$report"
  fi
  grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
  grep -q '<binary>pitchmoment</binary>' "$metainfo" || fail "metainfo does not provide the program"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
  grep -Eq '<developer id="[a-z0-9.]+">' "$metainfo" || fail "metainfo names no developer with an ID"
  local homepage image
  homepage=$(sed -n 's|.*<url type="homepage">\(https://[^<]*\)</url>.*|\1|p' "$metainfo")
  [ -n "$homepage" ] || fail "metainfo has no https homepage"
  while read -r image; do
    [[ $image == "$homepage"* ]] || fail "screenshot $image is not below the homepage $homepage"
  done < <(sed -n 's|.*<image[^>]*>\([^<]*\)</image>.*|\1|p' "$metainfo")
}

# Every PNG has its folder's size; the SVG is there for the scalable size.
check_icons() {
  local root=$1 size description
  for size in "${icon_sizes[@]}"; do
    description=$(file -b "$root/share/icons/hicolor/${size}x$size/apps/$app_id.png")
    [[ $description == "PNG image data, $size x $size, "* ]] || fail "${size}x$size icon is $description"
  done
  grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is no SVG"
}

# The manual page is gzip -9n (no name, no time stamp) and man renders it
# without a warning, its whatis line included.
check_man_page() {
  local page=$1/share/man/man1/pitchmoment.1.gz
  local header
  header=$(od -An -tu1 -N9 "$page" | tr -s ' ' | sed 's/^ //')
  read -r -a bytes <<<"$header"
  [ "${bytes[0]} ${bytes[1]}" = "31 139" ] || fail "the manual page is not gzip"
  (( (bytes[3] & 8) == 0 )) || fail "the manual page's gzip header holds a file name"
  [ "${bytes[4]}${bytes[5]}${bytes[6]}${bytes[7]}" = 0000 ] || fail "the manual page's gzip header holds a time"
  [ "${bytes[8]}" = 2 ] || fail "the manual page is not compressed with -9"
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about the manual page:"$'\n'"$warnings"
  lexgrog "$page" | grep -q 'pitchmoment - ' || fail "the manual page has no whatis line"
}

# check_program PROGRAM SEND-WINDOW-CLOSE ICON-PNG: the installed program,
# started from where it was installed, shows its window with the application
# ID as the instance part of WM_CLASS (the class part stays the title), the
# 32x32 window icon rendered from the SVG, and ends with status 0 when closed.
# Runs in the scratch folder of make_private_scratch (scripts/private-display.sh),
# whose exit ends the program and the X server after a failure.
check_program() {
  local program=$1 send_close=$2 icon_png=$3
  start_private_display "$tmp" || fail "Xvfb did not start"
  start_program_window --unfocused env --chdir=/ "$program" 2>"$tmp/stderr" ||
    { cat "$tmp/stderr"; fail "the installed program showed no window"; }

  local wm_class
  wm_class=$(xprop -id "$window" -notype WM_CLASS)
  [ "$wm_class" = "WM_CLASS = \"$app_id\", \"pitchmoment\"" ] || fail "$wm_class"

  # _NET_WM_ICON is width, height, then one ARGB number per pixel; the PNG's
  # RGBA bytes are packed the same way. Qt keeps the icon premultiplied, so
  # translucent pixels come back with rounded colours: compare premultiplied.
  local shown rendered
  shown=$(xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g')
  rendered=$(printf '32\n32\n'; stream -map rgba -storage-type char "$icon_png" - | od -An -v -tu1 |
             awk '{for (i = 1; i <= NF; ++i) b[n++] = $i}
                  END {for (i = 0; i < n; i += 4) printf "%.0f\n", b[i+3]*16777216 + b[i]*65536 + b[i+1]*256 + b[i+2]}')
  paste <(echo "$shown") <(echo "$rendered") | awk '
    function premultiplied(v, shift,   a, c) {
      a = int(v / 16777216); c = int(v / 2 ^ shift) % 256
      return shift == 24 ? a : c * a / 255
    }
    NR <= 2 { if ($1 != $2) exit 1; next }
    { for (s = 0; s <= 24; s += 8) { d = premultiplied($1, s) - premultiplied($2, s); if (d > 1 || d < -1) exit 1 } }
    END { if (NR != 2 + 32 * 32) exit 1 }' ||
    fail "the window icon is not the 32x32 rendering of the SVG"

  close_program_window "$send_close" "$window" || fail "closing the installed program's window"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "the installed program ended with status $status"
}

# check_installed ROOT VERSION SEND-WINDOW-CLOSE [EXTRA-FILE...]: all of the above.
check_installed() {
  local root=$1 version=$2 send_close=$3
  shift 3
  check_files "$root" "$@"
  check_desktop_entry "$root"
  check_metainfo "$root" "$version"
  check_icons "$root"
  check_man_page "$root"
  check_program "$root/bin/pitchmoment" "$send_close" "$root/share/icons/hicolor/32x32/apps/$app_id.png"
}
