#!/usr/bin/env bash
# Builds the Debian package tovak-action_<version>_amd64.deb: a Release
# build of the game for /usr, with the binary in /usr/games where Debian
# keeps games and Debian's own hardening flags, packed by cpack. Prints the
# package's path last.
#
# usage: scripts/make-deb.sh [BUILD_DIR]     (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
dir=${1:-build-deb}
for tool in dpkg-buildflags dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "make-deb: missing $tool (scripts/install-deps.sh --test installs it)" >&2; exit 1; }
done
# Installing builds only what the package holds (the game, and the prover
# that makes the day's stage), not the tests.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTOVAK_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" --target tovak-action stagecheck -j"$(nproc)"
(cd "$dir" && rm -f ./*.deb && cpack -G DEB >/dev/null)
ls "$dir"/tovak-action_*_amd64.deb
