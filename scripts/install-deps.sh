#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those
# missing, with sudo when not root.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev
  fonts-ipafont-gothic fonts-ipaexfont-gothic
  libgtest-dev libbenchmark-dev
)
if [ "${1:-}" = "--test" ]; then
  # The tests also drive the real game in a virtual display.
  packages+=(xvfb xdotool imagemagick x11-utils clang libclang-rt-14-dev valgrind)
fi
if [ "${1:-}" = "--test" ]; then
  # The installed game and its package (scripts/check-50-install.sh).
  packages+=(
    desktop-file-utils  # desktop-file-validate: the launcher entry
    appstream           # appstreamcli validate: the AppStream metadata
    man-db groff-base   # man -l with groff's warnings: the manual page
    dpkg-dev            # dpkg-shlibdeps and dpkg-buildflags, for cpack's package
    file                # cpack finds the binaries to compute dependencies for
    lintian             # checks the Debian package
    gzip                # the manual page and changelog are kept compressed
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
