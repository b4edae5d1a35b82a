#!/usr/bin/env bash
# Runs the test command once more the way a brand-new Debian 12 machine
# would: in a minimal Debian root (debootstrap's minbase variant, entered
# with chroot) on a clean clone of the committed HEAD, as root, with no
# standard input. Whatever the project's scripts do not install is not
# there, so a missing install step fails here instead of on a player's
# machine.
#
#   fresh-root-test.sh [COMMAND]        default: ./test.sh
#   TOVAK_FRESH_CACHE=DIR               default: /var/cache/tovak-fresh
#
# The cache keeps an untouched minimal root (each run works on a copy of
# it) and the package files apt downloaded, so a second run does not
# fetch them again; neither holds anything a new machine would lack.
# Needs root and the Debian package registry: when the root cannot be made
# (not root, or the registry cannot be reached) the check says so in one
# loud line and exits 77, so that its caller runs the command on this
# machine instead (.ci/run does).
set -euo pipefail
cmd=${1:-./test.sh}
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
cache=${TOVAK_FRESH_CACHE:-/var/cache/tovak-fresh}
pristine=$cache/bookworm-minbase
debs=$cache/debs
work=$(mktemp -d "${TMPDIR:-/tmp}/tovak-fresh.XXXXXX")
root=$work/root
mounts=(proc sys dev dev/pts var/cache/apt/archives)

skip() {
  echo "!!! FRESH-MACHINE CHECK SKIPPED: $* !!!"
  exit 77
}

unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    mountpoint -q "$root/${mounts[i]}" 2>/dev/null && umount -l "$root/${mounts[i]}" || true
  done
  # Never delete while anything of the host is still mounted inside.
  if grep -q " $work/" /proc/mounts; then
    echo "fresh-root-test: $work still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap unmount_all EXIT

[ "$(id -u)" = 0 ] || skip "needs root (debootstrap, chroot, bind mounts)"

mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

if ! command -v debootstrap >/dev/null; then
  { apt-get update -qq && apt-get install -y -qq --no-install-recommends debootstrap; } >"$work/debootstrap-install.log" 2>&1 ||
    skip "debootstrap cannot be installed (package registry unreachable?): $(tail -1 "$work/debootstrap-install.log")"
fi
if [ ! -x "$pristine/bin/bash" ]; then
  echo "fresh-root-test: making a minimal Debian 12 root in $pristine (a minute or two)"
  rm -rf --one-file-system "$pristine.partial"
  mkdir -p "$cache"
  debootstrap --variant=minbase bookworm "$pristine.partial" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    skip "debootstrap failed (package registry unreachable?): $(tail -1 "$work/debootstrap.log")"
  mv "$pristine.partial" "$pristine"
fi

cp -a "$pristine" "$root"
mkdir -p "$debs" "$root/var/cache/apt/archives"
for m in proc sys dev dev/pts; do mount --bind "/$m" "$root/$m"; done
mount --bind "$debs" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The machine's way out to the registries comes along, as its resolver
# does: a network that re-signs TLS needs its certificate authority, which
# this machine trusts and a bare root would not. Installing ca-certificates
# in the root keeps it, from /usr/local/share/ca-certificates.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates" "$root/etc/ssl/certs"
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
  [ -f /etc/ssl/certs/ca-certificates.crt ] && cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
fi

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI=true \
    NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" </dev/null
}
in_root apt-get update -qq >"$work/apt-update.log" 2>&1 ||
  skip "apt-get update fails in the minimal root (package registry unreachable?): $(tail -1 "$work/apt-update.log")"

git clone -q "$top" "$root/root/project"
echo "fresh-root-test: running '$cmd' in a minimal Debian 12 root on a clean clone of $(git -C "$top" rev-parse --short HEAD)"
started=$(date +%s)
set +e
in_root bash -c "cd /root/project && $cmd"
rc=$?
set -e
echo "fresh-root-test: '$cmd' exited $rc after $(($(date +%s) - started)) s"
exit $rc
