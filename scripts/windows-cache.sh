# The cache of the libraries built for Windows (scripts/build-qt-windows,
# scripts/build-mpfr-windows), sourced by both:
#   ${PITCHMOMENT_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pitchmoment}/<key>
# A key names what is built and ends in a hash of every input that changes
# the result; work-<key> holds an unfinished build of it, <key>.lock the lock
# of whoever builds or removes it. A finished folder counts only with its stamp.
# Every clone and branch on the machine shares the cache, so a folder of
# another key is removed only once nobody has asked for it for
# PITCHMOMENT_CACHE_KEEP_DAYS days (7): two branches with different keys do
# not rebuild each other's Qt on every switch.

cache=${PITCHMOMENT_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pitchmoment}
keep_days=${PITCHMOMENT_CACHE_KEEP_DAYS:-7}
# The machine's own architecture: the host's libraries and tools are of it.
arch=$(dpkg --print-architecture)

# Versions of installed packages (of this architecture where a package has
# one per architecture), one "name version" line each; fails for a missing one.
installed_versions() {
  local package version
  for package in "$@"; do
    version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) && [ -n "$version" ] || return 1
    echo "$package $version"
  done
}

# The first ten hex digits of the SHA-256 of its arguments and of the files
# named after --files.
inputs_hash() {
  local files=() values=()
  while [ $# -gt 0 ] && [ "$1" != --files ]; do values+=("$1"); shift; done
  [ $# -gt 0 ] && shift && files=("$@")
  {
    printf '%s\n' "${values[@]}"
    [ ${#files[@]} -eq 0 ] || sha256sum "${files[@]}" | sed 's|  .*/|  |'
  } | sha256sum | cut -c1-10
}

# The upstream part of a Debian version: 2:6.2.1+dfsg1-1.1 gives 6.2.1.
upstream_version() {
  local v=${1#*:}
  echo "${v%%[+~-]*}"
}

# Takes the lock of KEY on file descriptor 9, waiting for another build of it.
lock_key() {
  local name=$1 key=$2
  mkdir -p "$cache"
  exec 9>"$cache/$key.lock"
  if ! flock -n 9; then
    echo "$name: another build of $key is running; waiting for it" >&2
    flock 9
  fi
}

# Marks a finished folder as asked for now.
mark_used() { touch "$1/.pitchmoment-last-used" 2>/dev/null || true; }

# The days since a folder was last asked for or worked on.
days_unused() {
  local dir=$1 newest used
  newest=$(stat -c %Y "$dir")
  used=$(stat -c %Y "$dir/.pitchmoment-last-used" 2>/dev/null || echo 0)
  [ "$used" -le "$newest" ] || newest=$used
  echo $((($(date +%s) - newest) / 86400))
}

# Removes the folders of KIND (qt, mpfr) whose key is not KEY, finished or
# not, when nobody has asked for them for keep_days days and nobody holds
# their lock.
remove_stale() {
  local name=$1 kind=$2 key=$3 dir other
  for dir in "$cache/$kind"-* "$cache/work-$kind"-*; do
    [ -d "$dir" ] || continue
    other=$(basename "$dir")
    other=${other#work-}
    [ "$other" != "$key" ] || continue
    [ "$(days_unused "$dir")" -ge "$keep_days" ] || continue
    (
      exec 8>"$cache/$other.lock"
      flock -n 8 || exit 0
      # The other form of the same key may be in use still.
      for form in "$cache/$other" "$cache/work-$other"; do
        [ ! -d "$form" ] || [ "$(days_unused "$form")" -ge "$keep_days" ] || exit 0
      done
      echo "$name: removing $other, not used for $keep_days days or more" >&2
      rm -rf "$cache/$other" "$cache/work-$other" "$cache/$other.lock"
    )
  done
}

# Fetches Debian's source package PACKAGE at VERSION into DIR (apt checks the
# files against the archive's signed index; dpkg-source unpacks them and
# applies Debian's patches). Says what to do when the archive lacks it.
fetch_source() {
  local name=$1 package=$2 version=$3 dir=$4
  if ! apt-get source --print-uris -qq "$package=$version" >/dev/null 2>&1; then
    if ! apt-get source --print-uris -qq "$package" >/dev/null 2>&1; then
      echo "$name: apt finds no source of $package: is there a deb-src line? (scripts/install-deps --windows)" >&2
    else
      echo "$name: Debian's archive no longer has the source $package $version that the installed" \
        "packages were built from (an update has replaced it). Update them to the archive's version" \
        "(apt-get update && apt-get upgrade), then run this again." >&2
    fi
    return 1
  fi
  (cd "$dir" && apt-get source -qq "$package=$version") >"$dir/source.log" 2>&1 || {
    echo "$name: apt-get source $package=$version failed; see $dir/source.log" >&2
    tail -n 20 "$dir/source.log" >&2
    return 1
  }
}
