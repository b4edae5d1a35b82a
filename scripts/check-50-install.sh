#!/usr/bin/env bash
# The installed game: a scratch install checked by the desktop standards'
# validators, the Debian package built and checked by lintian, and the
# packaged game run from an unrelated folder in a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOVAK_BUILD_DIR:-build}"
exec tests/install/run_install_test.sh "$build" "${TOVAK_DEB_BUILD_DIR:-build-deb}" "$build/install-test"
