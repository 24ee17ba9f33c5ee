# Sourced by the scripts that work in a fresh, minimal Debian 13 (trixie)
# root, made with debootstrap from Debian's packages in a scratch folder that
# is removed after. Needs root (debootstrap, chroot, mount) and the network;
# the mirror is $DEBIAN_MIRROR or deb.debian.org. Everything runs in a private
# mount namespace, so the root's /proc, /sys and /dev go away with it
# whatever happens.
#   debian13_enter "$0" "$@"      outside: checks, then runs the script again as
#                                 `SCRIPT --inside SCRATCH ARGS...` in a private mount namespace;
#                                 removes the scratch folder after and exits with the script's status
#   make_debian13_root ROOT [PACKAGE...]  inside: debootstrap, /proc, /sys and a /dev of its own,
#                                 and the packages with what they depend on
#   clone_project ROOT            the committed tree at ROOT/src/pitchmoment, as a new user would clone it
#   in_debian13_root ROOT COMMAND runs the shell command in the root, in /src/pitchmoment, with a clean environment
debian13_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
debian13_name=$(basename "$0")
debian13_project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
debian13_fail() { echo "$debian13_name: $*" >&2; exit 1; }

debian13_enter() {
  local script=$1 scratch started status=0
  shift
  [ "$(id -u)" -eq 0 ] || debian13_fail "needs root (debootstrap, chroot, mount)"
  command -v debootstrap >/dev/null || debian13_fail "needs debootstrap (scripts/install-deps --debian13)"
  [ -e /usr/share/debootstrap/scripts/trixie ] || debian13_fail "this debootstrap does not know trixie"
  scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/$debian13_name.XXXXXX")
  # Never remove through a mount that is still there.
  # shellcheck disable=SC2064
  trap "if findmnt -rno TARGET | grep -q '^$scratch/'; then
      echo '$debian13_name: $scratch still has mounts; left in place' >&2
    else rm -rf --one-file-system '$scratch'; fi" EXIT
  started=$(date +%s)
  unshare --mount --propagation private "$script" --inside "$scratch" "$@" || status=$?
  echo "$debian13_name: $(( ($(date +%s) - started) / 60 )) min from scratch; status $status"
  exit "$status"
}

make_debian13_root() {
  local root=$1 log
  shift
  log=$(dirname "$root")/debootstrap.log
  echo "$debian13_name: debootstrap trixie from $debian13_mirror"
  debootstrap --variant=minbase trixie "$root" "$debian13_mirror" >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; debian13_fail "debootstrap failed"; }
  cp /etc/resolv.conf "$root/etc/resolv.conf"

  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  # A /dev of its own: the usual nodes, private terminals and shared memory.
  mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
  cp -a /dev/null /dev/zero /dev/full /dev/random /dev/urandom /dev/tty "$root/dev/"
  mkdir "$root/dev/pts" "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
  ln -s pts/ptmx "$root/dev/ptmx"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
  ln -s /proc/self/fd "$root/dev/fd"
  ln -s /proc/self/fd/0 "$root/dev/stdin"
  ln -s /proc/self/fd/1 "$root/dev/stdout"
  ln -s /proc/self/fd/2 "$root/dev/stderr"

  [ $# -gt 0 ] || return 0
  echo "$debian13_name: installing $*"
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    /bin/sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@"' sh "$@" >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; debian13_fail "could not install $*"; }
}

clone_project() {
  git clone --quiet --no-local "$debian13_project" "$1/src/pitchmoment"
}

in_debian13_root() {
  chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive /bin/sh -c "cd /src/pitchmoment && $2"
}
