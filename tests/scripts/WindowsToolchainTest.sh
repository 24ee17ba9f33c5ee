#!/usr/bin/env bash
# scripts/build-qt-windows and scripts/build-mpfr-windows, run against fake
# packages, apt, compilers and CMake: interrupted at each step (the whole
# process group killed, as Ctrl+C or a power cut would) and run again, they
# finish; the cache key changes with every input that builds, and not with a
# comment; a Qt without a patch folder is refused; the source package's own
# version is fetched, and a version the archive lost is said plainly; the
# machine's architecture is used; folders of other keys go once stale; a
# seed of the key is restored instead of built, and any other is refused.
#   WindowsToolchainTest.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The scripts run from a tree of their own, whose patches fit the fake source.
tree=$tmp/tree
mkdir -p "$tree/scripts/qt-windows-patches/6.4" "$tree/cmake"
cp "$root/scripts/build-qt-windows" "$root/scripts/build-mpfr-windows" "$root/scripts/windows-cache.sh" "$tree/scripts/"
cp "$root/cmake/x86_64-w64-mingw32.cmake" "$tree/cmake/"
cat >"$tree/scripts/qt-windows-patches/6.4/fix.patch" <<'EOF'
--- a/fixme.txt
+++ b/fixme.txt
@@ -1 +1 @@
-broken
+fixed
EOF

# The fakes read the machine they pretend from these variables, and write
# what they were asked to $calls. FAKE_KILL_AT names the step at which the
# whole run is killed: fetch, configure, build-2 (the second compilation),
# install, make.
bin=$tmp/bin
mkdir -p "$bin"
export calls=$tmp/calls
export FAKE_ARCH=amd64 FAKE_QT_SOURCE=6.4.2+dfsg-10 FAKE_QT_BINARY=6.4.2+dfsg-10+b1 FAKE_GCC=12.2.0-14+25.2
export FAKE_ARCHIVE="qt6-base=6.4.2+dfsg-10 gmp=2:6.2.1+dfsg1-1.1 mpfr4=4.2.0-1" FAKE_KILL_AT=
cat >"$bin/dpkg" <<'EOF'
#!/bin/bash
case "$1" in
  --print-architecture) echo "$FAKE_ARCH" ;;
  -L) [ "$FAKE_ARCH" = arm64 ] && m=aarch64-linux-gnu || m=x86_64-linux-gnu
      echo "/usr/lib/$m/cmake/Qt6/Qt6Config.cmake" ;;
esac
EOF
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
format=${2#-f=}
package=${3%%:*}
echo "dpkg-query $format $3" >>"$calls"
case "$package:$format" in
  qt6-base-dev*:'${source:Package}') echo qt6-base ;;
  qt6-base-dev*:'${source:Version}') echo "$FAKE_QT_SOURCE" ;;
  qt6-base-dev*:'${Version}') echo "$FAKE_QT_BINARY" ;;
  libgmp-dev:'${source:Package}') echo gmp ;;
  libgmp-dev:'${source:Version}') echo 2:6.2.1+dfsg1-1.1 ;;
  libmpfr-dev:'${source:Package}') echo mpfr4 ;;
  libmpfr-dev:'${source:Version}') echo 4.2.0-1 ;;
  *mingw*:'${Version}') echo "$FAKE_GCC" ;;
  *) exit 1 ;;
esac
EOF
cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
[ "$1" = source ] || exit 1
wanted=${!#}
if [ "$2" = --print-uris ]; then
  [ "$wanted" = "${wanted%%=*}" ] && exit 0  # any version: there is a deb-src line
  [[ " $FAKE_ARCHIVE " == *" $wanted "* ]] || exit 100
  exit 0
fi
echo "apt-get source $wanted" >>"$calls"
package=${wanted%%=*}
version=${wanted#*=}; version=${version#*:}; version=${version%%-*}
dir=$package-$version
mkdir -p "$dir/LICENSES" "$dir/debian" "$dir/src/3rdparty/zlib"
printf '%s (%s) unstable; urgency=medium\n\n  * Fake.\n\n -- A <a@example.org>  Mon, 01 May 2023 10:00:00 +0200\n' \
  "$package" "${wanted#*=}" >"$dir/debian/changelog"
echo zlib >"$dir/src/3rdparty/zlib/LICENSE"
echo licence >"$dir/LICENSES/LGPL.txt"
echo copyright >"$dir/debian/copyright"
echo broken >"$dir/fixme.txt"
if [ "$package" != qt6-base ]; then
  cat >"$dir/configure" <<'CONFIGURE'
#!/bin/bash
prefix=$(printf '%s\n' "$@" | sed -n 's/^--prefix=//p')
name=$(basename "$(dirname "$0")")
printf 'all:\n\t@if [ "$$FAKE_KILL_AT" = make ]; then kill -KILL 0; fi\n\t@echo "make %s $$SOURCE_DATE_EPOCH" >>"$$calls"\ninstall:\n\tmkdir -p %s/lib/pkgconfig && touch %s/lib/%s.a %s/lib/%s.la && echo "prefix=%s" >%s/lib/pkgconfig/%s.pc\n' \
  "$name" "$prefix" "$prefix" "$name" "$prefix" "$name" "$prefix" "$prefix" "$name" >Makefile
CONFIGURE
  chmod +x "$dir/configure"
fi
[ "$FAKE_KILL_AT" != fetch ] || kill -KILL 0
EOF
cat >"$bin/cmake" <<'EOF'
#!/bin/bash
if [ "$1" = --version ]; then echo "cmake version 3.25.1"; exit 0; fi
if [ "$1" = -S ]; then
  build=$4
  echo "configure ${*:5} epoch $SOURCE_DATE_EPOCH" >>"$calls"
  [ "$FAKE_KILL_AT" != configure ] || kill -KILL 0
  touch "$build/build.ninja"
  exit 0
fi
if [ "$1" = --build ]; then
  build=$2
  [ -f "$build/build.ninja" ] || { echo "ninja: error: loading 'build.ninja'" >&2; exit 1; }
  for step in 1 2 3; do
    [ -f "$build/step-$step" ] && continue
    [ "$FAKE_KILL_AT" != "build-$step" ] || kill -KILL 0
    echo "compile $step" >>"$calls"
    touch "$build/step-$step"
  done
  exit 0
fi
if [ "$1" = --install ] && [ "$3" = --prefix ]; then
  prefix=$4
  mkdir -p "$prefix/bin"
  echo "install" >>"$calls"
  touch "$prefix/bin/half-written.dll"
  [ "$FAKE_KILL_AT" != install ] || kill -KILL 0
  rm "$prefix/bin/half-written.dll"
  touch "$prefix/bin/Qt6Core.dll"
  exit 0
fi
exit 1
EOF
# The real tar, killed once it has unpacked when FAKE_KILL_AT is restore.
cat >"$bin/tar" <<'EOF'
#!/bin/bash
status=0
/usr/bin/tar "$@" || status=$?
[[ " $* " != *" -xJf "* ]] || [ "$FAKE_KILL_AT" != restore ] || kill -KILL 0
exit $status
EOF
for compiler in g++-posix gcc-posix; do
  printf '#!/bin/sh\necho 12-posix\n' >"$bin/x86_64-w64-mingw32-$compiler"
done
chmod +x "$bin"/*
export PATH=$bin:$PATH PITCHMOMENT_QT_CACHE=$tmp/cache PITCHMOMENT_QT_JOBS=1
cache=$tmp/cache

# Runs a script in a process group of its own, which the fakes may kill;
# its standard output and error go to $tmp/out and $tmp/err.
run() { : >"$calls"; setsid -f -w "$tree/scripts/$1" "${@:2}" >"$tmp/out" 2>"$tmp/err"; }
count() { grep -c "^$1" "$calls" || true; }

# 1. Qt, killed at each step and run again, finishes, and each step is
# done again only as far as the interruption spoiled it.
qt_prefix=$(run build-qt-windows --print-prefix && cat "$tmp/out")
for step in fetch configure build-2 install; do
  rm -rf "$cache"
  FAKE_KILL_AT=$step run build-qt-windows && fail "a run killed at $step went on"
  [ ! -f "$qt_prefix/.pitchmoment-qt-complete" ] || fail "a run killed at $step left a stamp"
  run build-qt-windows || fail "after a kill at $step the next run failed: $(cat "$tmp/err")"
  [ "$(tail -n 1 "$tmp/out")" = "$qt_prefix" ] || fail "after a kill at $step the run printed $(cat "$tmp/out")"
  [ -f "$qt_prefix/.pitchmoment-qt-complete" ] || fail "after a kill at $step no stamp"
  [ -f "$qt_prefix/bin/Qt6Core.dll" ] && [ ! -e "$qt_prefix/bin/half-written.dll" ] ||
    fail "after a kill at $step the installed folder is $(ls -R "$qt_prefix")"
  [ -f "$qt_prefix/share/licenses/qtbase/LGPL.txt" ] || fail "after a kill at $step no licence texts"
  [ ! -e "$cache/work-$(basename "$qt_prefix")" ] || fail "after a kill at $step the work folder is left"
  case $step in
    fetch) expected="1 1 3" ;;     # fetched again: configured and compiled once
    configure) expected="0 1 3" ;; # the cache without build files: configured afresh
    build-2) expected="0 0 2" ;;   # the first compilation kept
    install) expected="0 0 0" ;;   # only installed again
  esac
  [ "$(count 'apt-get source') $(count configure) $(count compile)" = "$expected" ] ||
    fail "after a kill at $step, fetches, configures and compilations: $(count 'apt-get source') $(count configure) $(count compile), expected $expected"
done
rm -rf "$cache"
run build-qt-windows
grep -q '^apt-get source qt6-base=6.4.2+dfsg-10$' "$calls" || fail "the binary package's version was fetched, not the source's"
# Once finished, a run builds nothing.
run build-qt-windows
[ "$(count 'apt-get source') $(count configure) $(count compile) $(count install)" = "0 0 0 0" ] ||
  fail "a finished Qt was built again: $(cat "$calls")"
run build-qt-windows --check || fail "--check does not see the finished Qt"

# 2. The key changes with every input that changes the result, and not
# with the binary package's rebuild of the same source.
key_now() { run build-qt-windows --print-prefix && cat "$tmp/out"; }
changed() {
  local what=$1 before
  before=$(key_now)
  shift
  "$@"
  [ "$(key_now)" != "$before" ] || fail "the key stays the same when $what changes"
}
changed "the source version" export FAKE_QT_SOURCE=6.4.2+dfsg-11
changed "the compiler" export FAKE_GCC=12.2.0-14+25.2+b1
changed "the toolchain file" eval 'echo "set(CMAKE_CROSSCOMPILING_EMULATOR wine)" >>"$tree/cmake/x86_64-w64-mingw32.cmake"'
changed "a patch" eval 'echo " " >>"$tree/scripts/qt-windows-patches/6.4/fix.patch"'
changed "an option" sed -i 's/-DFEATURE_gif=OFF/-DFEATURE_gif=ON/' "$tree/scripts/build-qt-windows"
changed "a command" sed -i 's/--parallel "$jobs"/--parallel "$jobs" --verbose/' "$tree/scripts/build-qt-windows"
changed "the cache's helper" eval 'echo "true" >>"$tree/scripts/windows-cache.sh"'
before=$(key_now)
FAKE_QT_BINARY=6.4.2+dfsg-11+b2 key_now >/dev/null
[ "$(cat "$tmp/out")" != "$before" ] || fail "the key stays the same when the host's Qt tools change"
# Comments and blank lines build nothing new, in the scripts and the
# toolchain file alike.
before=$(key_now)
mpfr_before=$(run build-mpfr-windows --print-prefix && cat "$tmp/out")
for file in scripts/build-qt-windows scripts/build-mpfr-windows scripts/windows-cache.sh cmake/x86_64-w64-mingw32.cmake; do
  sed -i '2i\
  # an edited comment\

' "$tree/$file"
  echo "# another" >>"$tree/$file"
done
[ "$(key_now)" = "$before" ] || fail "a comment or a blank line changes Qt's key"
[ "$(run build-mpfr-windows --print-prefix && cat "$tmp/out")" = "$mpfr_before" ] ||
  fail "a comment or a blank line changes MPFR's key"

# A Qt without a folder of patches is refused, and the folder to add is named.
FAKE_QT_SOURCE=6.8.2+dfsg-9 run build-qt-windows && fail "a Qt without a patch folder was built"
grep -q "add scripts/qt-windows-patches/6.8 " "$tmp/err" || fail "the missing patch folder is not named: $(cat "$tmp/err")"

# The build's own folders are mapped away, the time is the source's, and Qt
# is installed into the cache though configured for a fixed prefix.
export FAKE_ARCHIVE="qt6-base=$FAKE_QT_SOURCE gmp=2:6.2.1+dfsg1-1.1 mpfr4=4.2.0-1"
qt_key=$(basename "$(key_now)")
rm -rf "$cache"
run build-qt-windows || fail "the build failed: $(cat "$tmp/err")"
grep -q -- "-DCMAKE_C_FLAGS=-ffile-prefix-map=$cache/work-$qt_key=/usr/src/pitchmoment-qt " "$calls" ||
  fail "Qt's work folder is not mapped away: $(grep '^configure' "$calls")"
grep -q -- "-DCMAKE_INSTALL_PREFIX=/pitchmoment-qt .* epoch 1682928000$" "$calls" ||
  fail "Qt is not configured with the fixed prefix and the source's time: $(grep '^configure' "$calls")"

# 3. A seed: the finished folder exported, restored elsewhere without building.
seed=$tmp/seed
run build-qt-windows --export "$seed" || fail "--export failed: $(cat "$tmp/err")"
[ -f "$seed/$qt_key.tar.xz" ] && (cd "$seed" && sha256sum --check --status "$qt_key.tar.xz.sha256") ||
  fail "--export wrote no archive with its checksum: $(ls "$seed")"
rm -rf "$cache"
PITCHMOMENT_WINDOWS_SEED=$seed run build-qt-windows || fail "restoring from the seed failed: $(cat "$tmp/err")"
[ "$(count 'apt-get source') $(count configure) $(count compile) $(count install)" = "0 0 0 0" ] ||
  fail "a seed of the key was not used: $(cat "$calls")"
[ -f "$cache/$qt_key/.pitchmoment-qt-complete" ] && [ -f "$cache/$qt_key/bin/Qt6Core.dll" ] ||
  fail "the restored folder is $(ls -A "$cache/$qt_key")"
[ "$(tail -n 1 "$tmp/out")" = "$cache/$qt_key" ] || fail "the restore printed $(cat "$tmp/out")"
# Refused, in one line, and built: no archive of the key, one whose
# checksum fails (corrupt, truncated or another sum), one that holds
# another key's folder under this key's name.
refused() {
  local what=$1 reason=$2
  rm -rf "$cache"
  PITCHMOMENT_WINDOWS_SEED=$bad run build-qt-windows || fail "with $what the build failed: $(cat "$tmp/err")"
  [ "$(count configure) $(count compile)" = "1 3" ] || fail "with $what Qt was not built: $(cat "$calls")"
  [ "$(grep -c "not restoring $qt_key from $bad: $reason" "$tmp/err")" = 1 ] ||
    fail "with $what the refusal is not one line saying '$reason': $(cat "$tmp/err")"
  [ -f "$cache/$qt_key/.pitchmoment-qt-complete" ] || fail "with $what no finished Qt"
}
bad=$tmp/bad
reset_bad() { rm -rf "$bad" && cp -r "$seed" "$bad"; }
reset_bad && mv "$bad/$qt_key.tar.xz" "$bad/qt-other.tar.xz" && mv "$bad/$qt_key.tar.xz.sha256" "$bad/qt-other.tar.xz.sha256"
refused "a seed of another key" "it holds no $qt_key.tar.xz"
reset_bad && truncate -s -100 "$bad/$qt_key.tar.xz"
refused "a truncated archive" "$qt_key.tar.xz does not match its SHA-256"
reset_bad && printf '\x00' | dd of="$bad/$qt_key.tar.xz" bs=1 seek=200 conv=notrunc 2>/dev/null
refused "a corrupt archive" "$qt_key.tar.xz does not match its SHA-256"
reset_bad && (cd "$bad" && echo "different" | sha256sum | sed "s|-\$|$qt_key.tar.xz|" >"$qt_key.tar.xz.sha256")
refused "a wrong checksum" "$qt_key.tar.xz does not match its SHA-256"
reset_bad && rm "$bad/$qt_key.tar.xz.sha256"
refused "no checksum" "$qt_key.tar.xz has no .sha256 beside it"
reset_bad && mkdir -p "$tmp/other/qt-other" && touch "$tmp/other/qt-other/.pitchmoment-qt-complete" &&
  tar -C "$tmp/other" -cJf "$bad/$qt_key.tar.xz" qt-other && (cd "$bad" && sha256sum "$qt_key.tar.xz" >"$qt_key.tar.xz.sha256")
refused "another key's folder under this name" "$qt_key.tar.xz holds something other than the folder $qt_key"
reset_bad && mkdir -p "$tmp/link/$qt_key" && ln -s /etc "$tmp/link/$qt_key/bin" &&
  tar -C "$tmp/link" -cJf "$bad/$qt_key.tar.xz" "$qt_key" && (cd "$bad" && sha256sum "$qt_key.tar.xz" >"$qt_key.tar.xz.sha256")
refused "a link in the archive" "$qt_key.tar.xz holds something other than the folder $qt_key"
# A restore killed after unpacking leaves nothing that looks finished, and
# the next run restores.
rm -rf "$cache"
FAKE_KILL_AT=restore PITCHMOMENT_WINDOWS_SEED=$seed run build-qt-windows && fail "a run killed in its restore went on"
[ ! -e "$cache/$qt_key/.pitchmoment-qt-complete" ] || fail "a killed restore left a finished-looking folder"
run build-qt-windows --check && fail "--check takes a killed restore for finished"
PITCHMOMENT_WINDOWS_SEED=$seed run build-qt-windows || fail "after a killed restore the next run failed: $(cat "$tmp/err")"
[ "$(count configure) $(count compile)" = "0 0" ] && [ -f "$cache/$qt_key/.pitchmoment-qt-complete" ] &&
  [ ! -e "$cache/restore-$qt_key" ] || fail "after a killed restore the next did not restore cleanly: $(ls -A "$cache")"

# 4. The source package's version, when the archive no longer has it.
rm -rf "$cache"
FAKE_ARCHIVE="qt6-base=6.4.2+dfsg-9" run build-qt-windows && fail "a build went on without its source"
grep -q "no longer has the source qt6-base 6.4.2+dfsg-11" "$tmp/err" || fail "the lost source is not said plainly: $(cat "$tmp/err")"
grep -q "apt-get update" "$tmp/err" || fail "no way out is named: $(cat "$tmp/err")"

# 5. The machine's architecture: its Qt and its Qt's CMake folder.
export FAKE_ARCH=arm64 FAKE_ARCHIVE="qt6-base=6.4.2+dfsg-11 gmp=2:6.2.1+dfsg1-1.1 mpfr4=4.2.0-1"
run build-qt-windows || fail "the arm64 build failed: $(cat "$tmp/err")"
grep -q 'dpkg-query ${source:Version} qt6-base-dev:arm64' "$calls" || fail "the arm64 machine's Qt was not asked"
grep -q -- '-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/aarch64-linux-gnu/cmake ' "$calls" || fail "the host's Qt CMake folder is not the arm64 one"

# 6. Folders of other keys go once nobody has asked for them for a week,
# unless someone holds their lock; the current one and MPFR's stay.
current=$(key_now)
run build-qt-windows
mkdir -p "$cache/qt-old-finished" "$cache/work-qt-old-unfinished" "$cache/qt-recent" "$cache/qt-old-locked" \
  "$cache/mpfr-old" "$cache/qt-old-but-used" "$cache/qt-other-form"
touch -d '8 days ago' "$cache/qt-old-finished" "$cache/work-qt-old-unfinished" "$cache/qt-old-locked" "$cache/mpfr-old" \
  "$cache/qt-old-but-used" "$cache/qt-other-form"
touch -d '2 days ago' "$cache/qt-old-but-used/.pitchmoment-last-used" && touch -d '8 days ago' "$cache/qt-old-but-used"
mkdir -p "$cache/work-qt-other-form" # an unfinished build of the same key, worked on today
touch -d '8 days ago' "$current"
exec 7>"$cache/qt-old-locked.lock"
flock 7
run build-qt-windows || fail "the run with stale folders failed: $(cat "$tmp/err")"
exec 7>&-
for gone in qt-old-finished work-qt-old-unfinished; do
  [ ! -e "$cache/$gone" ] || fail "the stale $gone is left"
done
for kept in qt-recent qt-old-locked mpfr-old qt-old-but-used qt-other-form work-qt-other-form; do
  [ -e "$cache/$kept" ] || fail "$kept was removed"
done
[ -e "$current/.pitchmoment-qt-complete" ] || fail "the current Qt was removed"
[ "$(find "$current/.pitchmoment-last-used" -mmin -5)" ] || fail "handing out the current Qt does not mark it used"

# 7. MPFR, killed while compiling and run again, finishes, and is found
# from wherever its folder is; a seed of it is restored as Qt's.
rm -rf "$cache"
mpfr_prefix=$(run build-mpfr-windows --print-prefix && cat "$tmp/out")
FAKE_KILL_AT=make run build-mpfr-windows && fail "a run killed in make went on"
[ ! -f "$mpfr_prefix/.pitchmoment-mpfr-complete" ] || fail "a killed MPFR build left a stamp"
run build-mpfr-windows || fail "after a kill in make the next MPFR run failed: $(cat "$tmp/err")"
[ -f "$mpfr_prefix/.pitchmoment-mpfr-complete" ] && [ -f "$mpfr_prefix/lib/mpfr4-4.2.0.a" ] ||
  fail "after a kill in make MPFR is not installed"
grep -q '^apt-get source gmp=2:6.2.1+dfsg1-1.1$' "$calls" || fail "GMP's source version was not fetched"
grep -q '^make mpfr4-4.2.0 1682928000$' "$calls" || fail "MPFR was not built with the source's time: $(cat "$calls")"
grep -q "^prefix=\${pcfiledir}/../..$" "$mpfr_prefix/lib/pkgconfig/mpfr4-4.2.0.pc" && [ ! -e "$mpfr_prefix/lib/mpfr4-4.2.0.la" ] ||
  fail "MPFR's folder names itself: $(cat "$mpfr_prefix/lib/pkgconfig/"*.pc; ls "$mpfr_prefix/lib")"
run build-mpfr-windows --export "$seed" || fail "MPFR's --export failed: $(cat "$tmp/err")"
rm -rf "$cache"
PITCHMOMENT_WINDOWS_SEED=$seed run build-mpfr-windows || fail "restoring MPFR failed: $(cat "$tmp/err")"
[ "$(count 'apt-get source') $(count make)" = "0 0" ] && [ -f "$mpfr_prefix/lib/mpfr4-4.2.0.a" ] ||
  fail "a seed of MPFR's key was not used: $(cat "$calls")"
echo "windows toolchain scripts: passed"
