# The cache of the libraries built for Windows (scripts/build-qt-windows,
# scripts/build-mpfr-windows), sourced by both:
#   ${PITCHMOMENT_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pitchmoment}/<key>
# A key names what is built and ends in a hash of every input that changes
# the result; work-<key> holds an unfinished build of it, restore-<key> an
# unfinished restore, <key>.lock the lock of whoever builds, restores or
# removes it. A finished folder counts only with its stamp.
# Every clone and branch on the machine shares the cache, so a folder of
# another key is removed only once nobody has asked for it for
# PITCHMOMENT_CACHE_KEEP_DAYS days (7): two branches with different keys do
# not rebuild each other's Qt on every switch.

cache=${PITCHMOMENT_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pitchmoment}
keep_days=${PITCHMOMENT_CACHE_KEEP_DAYS:-7}
fetch_seconds=${PITCHMOMENT_FETCH_SECONDS:-900}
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

# The first ten hex digits of the SHA-256 of its arguments, of the code of
# the scripts named after --code (without their comment lines and blank
# lines, which change nothing that is built) and of the files named after
# --files, taken whole (patches).
inputs_hash() {
  local values=() code=() files=() kind=value arg
  for arg in "$@"; do
    case $kind:$arg in
      *:--code) kind=code ;;
      *:--files) kind=file ;;
      value:*) values+=("$arg") ;;
      code:*) code+=("$arg") ;;
      file:*) files+=("$arg") ;;
    esac
  done
  {
    printf '%s\n' "${values[@]}"
    local file
    for file in "${code[@]}"; do
      printf '%s\n' "$(basename "$file")"
      grep -v -E '^[[:space:]]*(#.*)?$' "$file"
    done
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
  for dir in "$cache/$kind"-* "$cache/work-$kind"-* "$cache/restore-$kind"-*; do
    [ -d "$dir" ] || continue
    other=$(basename "$dir")
    other=${other#work-}
    other=${other#restore-}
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
      rm -rf "$cache/$other" "$cache/work-$other" "$cache/restore-$other" "$cache/$other.lock"
    )
  done
}

# Fetches Debian's source package PACKAGE at VERSION into DIR (apt checks the
# files against the archive's signed index; dpkg-source unpacks them and
# applies Debian's patches). Says what to do when the archive lacks it.
fetch_source() {
  local name=$1 package=$2 version=$3 dir=$4
  if ! timeout 120 apt-get source --print-uris -qq "$package=$version" >/dev/null 2>&1; then
    if ! timeout 120 apt-get source --print-uris -qq "$package" >/dev/null 2>&1; then
      echo "$name: apt finds no source of $package: is there a deb-src line? (scripts/install-deps --windows)" >&2
    else
      echo "$name: Debian's archive no longer has the source $package $version that the installed" \
        "packages were built from (an update has replaced it). Update them to the archive's version" \
        "(apt-get update && apt-get upgrade), then run this again." >&2
    fi
    return 1
  fi
  # A stalled mirror must not hold up CI until its own limit.
  (cd "$dir" && timeout "$fetch_seconds" apt-get source -qq "$package=$version") >"$dir/source.log" 2>&1 || {
    echo "$name: apt-get source $package=$version failed or took more than $fetch_seconds s;" \
      "see $dir/source.log" >&2
    tail -n 20 "$dir/source.log" >&2
    return 1
  }
}

# The time of the source package's last changelog entry: every file that the
# build writes a time into takes this one (SOURCE_DATE_EPOCH), so that two
# machines building one key get the same bytes.
source_epoch() {
  dpkg-parsechangelog -l "$1/debian/changelog" -S Timestamp
}

# Compiler flags that write the build's own folders into nothing it makes
# (file names in assertions and in debug information).
prefix_maps() {
  while [ $# -gt 0 ]; do
    printf -- '-ffile-prefix-map=%s=%s ' "$1" "$2"
    shift 2
  done
}

# A finished folder as one archive that another machine's cache can take in
# whole: DIR/<key>.tar.xz with its SHA-256 in DIR/<key>.tar.xz.sha256. The
# archive is the same for the same files (sorted, fixed times and owners).
export_entry() {
  local name=$1 key=$2 dir=$3 archive
  mkdir -p "$dir"
  archive=$(cd "$dir" && pwd)/$key.tar.xz
  tar -C "$cache" --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner \
    --exclude="$key/.pitchmoment-last-used" -cf - "$key" | xz -T0 -6 >"$archive.part"
  mv "$archive.part" "$archive"
  (cd "$dir" && sha256sum "$key.tar.xz" >"$key.tar.xz.sha256.part" && mv "$key.tar.xz.sha256.part" "$key.tar.xz.sha256")
  echo "$name: wrote $archive and its .sha256" >&2
}

# Restores KEY from PITCHMOMENT_WINDOWS_SEED, a folder of archives that
# export_entry wrote, when it holds an archive of exactly this key whose
# checksum holds and which holds nothing but the finished folder. Anything
# else is said in one line and fails, and the caller builds as it would.
# The archive is unpacked beside the cache and moved in whole, so an
# interruption leaves no folder that looks finished. Called with the lock.
restore_from_seed() {
  local name=$1 key=$2 stamp_name=$3 seed=${PITCHMOMENT_WINDOWS_SEED:-} archive unpack kinds names
  [ -n "$seed" ] || return 1
  archive=$seed/$key.tar.xz
  refuse() {
    echo "$name: not restoring $key from $seed: $1; building it" >&2
    rm -rf "$unpack"
    return 1
  }
  unpack=
  [ -f "$archive" ] || { refuse "it holds no $key.tar.xz"; return 1; }
  [ -f "$archive.sha256" ] || { refuse "$key.tar.xz has no .sha256 beside it"; return 1; }
  (cd "$seed" && sha256sum --check --status "$key.tar.xz.sha256") ||
    { refuse "$key.tar.xz does not match its SHA-256"; return 1; }
  # Only plain files and folders below the key's own folder.
  kinds=$(tar -tvJf "$archive" 2>/dev/null) && names=$(tar -tJf "$archive" 2>/dev/null) ||
    { refuse "$key.tar.xz cannot be read"; return 1; }
  if grep -q -v '^[-d]' <<<"$kinds" || grep -q -v -E "^$key(/|\$)" <<<"$names" ||
    grep -q -E '(^|/)\.\.(/|$)' <<<"$names"; then
    refuse "$key.tar.xz holds something other than the folder $key"
    return 1
  fi
  unpack=$cache/restore-$key
  rm -rf "$unpack"
  mkdir -p "$unpack"
  tar -C "$unpack" --no-same-owner -xJf "$archive" || { refuse "$key.tar.xz did not unpack"; return 1; }
  [ -f "$unpack/$key/$stamp_name" ] || { refuse "$key.tar.xz holds no finished $key"; return 1; }
  rm -rf "$cache/$key" "$cache/work-$key"
  mv "$unpack/$key" "$cache/$key"
  rm -rf "$unpack"
  echo "$name: restored $key from $archive" >&2
}
