#!/usr/bin/env bash
# scripts/build-qt-windows and scripts/build-mpfr-windows, run against fake
# packages, apt, compilers and CMake: interrupted at each step (the whole
# process group killed, as Ctrl+C or a power cut would) and run again, they
# finish; the cache key changes with every input; the source package's own
# version is fetched, and a version the archive lost is said plainly; the
# machine's architecture is used; folders of other keys go once stale.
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
echo zlib >"$dir/src/3rdparty/zlib/LICENSE"
echo licence >"$dir/LICENSES/LGPL.txt"
echo copyright >"$dir/debian/copyright"
echo broken >"$dir/fixme.txt"
if [ "$package" != qt6-base ]; then
  cat >"$dir/configure" <<'CONFIGURE'
#!/bin/bash
prefix=$(printf '%s\n' "$@" | sed -n 's/^--prefix=//p')
name=$(basename "$(dirname "$0")")
printf 'all:\n\t@if [ "$$FAKE_KILL_AT" = make ]; then kill -KILL 0; fi\n\t@echo "make %s" >>"$$calls"\ninstall:\n\tmkdir -p %s/lib && touch %s/lib/%s.a\n' "$name" "$prefix" "$prefix" "$name" >Makefile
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
  echo "configure ${*:5}" >>"$calls"
  printf '%s\n' "$@" | sed -n 's/^-DCMAKE_INSTALL_PREFIX=/PREFIX=/p' >"$build/CMakeCache.txt"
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
if [ "$1" = --install ]; then
  build=$2
  . <(sed -n 's/^PREFIX=/prefix=/p' "$build/CMakeCache.txt")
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
changed "the toolchain file" eval 'echo "# changed" >>"$tree/cmake/x86_64-w64-mingw32.cmake"'
changed "a patch" eval 'echo " " >>"$tree/scripts/qt-windows-patches/6.4/fix.patch"'
changed "the script" eval 'echo "# changed" >>"$tree/scripts/build-qt-windows"'
changed "the cache's helper" eval 'echo "# changed" >>"$tree/scripts/windows-cache.sh"'
before=$(key_now)
FAKE_QT_BINARY=6.4.2+dfsg-11+b2 key_now >/dev/null
[ "$(cat "$tmp/out")" != "$before" ] || fail "the key stays the same when the host's Qt tools change"

# 3. The source package's version, when the archive no longer has it.
FAKE_ARCHIVE="qt6-base=6.4.2+dfsg-9" run build-qt-windows && fail "a build went on without its source"
grep -q "no longer has the source qt6-base 6.4.2+dfsg-11" "$tmp/err" || fail "the lost source is not said plainly: $(cat "$tmp/err")"
grep -q "apt-get update" "$tmp/err" || fail "no way out is named: $(cat "$tmp/err")"

# 4. The machine's architecture: its Qt and its Qt's CMake folder.
export FAKE_ARCH=arm64 FAKE_ARCHIVE="qt6-base=6.4.2+dfsg-11 gmp=2:6.2.1+dfsg1-1.1 mpfr4=4.2.0-1"
run build-qt-windows || fail "the arm64 build failed: $(cat "$tmp/err")"
grep -q 'dpkg-query ${source:Version} qt6-base-dev:arm64' "$calls" || fail "the arm64 machine's Qt was not asked"
grep -q -- '-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/aarch64-linux-gnu/cmake ' "$calls" || fail "the host's Qt CMake folder is not the arm64 one"

# 5. Folders of other keys go once nobody has asked for them for a week,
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

# 6. MPFR, killed while compiling and run again, finishes.
rm -rf "$cache"
mpfr_prefix=$(run build-mpfr-windows --print-prefix && cat "$tmp/out")
FAKE_KILL_AT=make run build-mpfr-windows && fail "a run killed in make went on"
[ ! -f "$mpfr_prefix/.pitchmoment-mpfr-complete" ] || fail "a killed MPFR build left a stamp"
run build-mpfr-windows || fail "after a kill in make the next MPFR run failed: $(cat "$tmp/err")"
[ -f "$mpfr_prefix/.pitchmoment-mpfr-complete" ] && [ -f "$mpfr_prefix/lib/mpfr4-4.2.0.a" ] ||
  fail "after a kill in make MPFR is not installed"
grep -q '^apt-get source gmp=2:6.2.1+dfsg1-1.1$' "$calls" || fail "GMP's source version was not fetched"
echo "windows toolchain scripts: passed"
