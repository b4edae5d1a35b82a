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

# ---- the game in a browser: web.sh and scripts/check-40-web.sh ----
# Emscripten compiles the game for the page (its emcc needs node-acorn);
# fontTools cuts the page's font from the IPA gothic face. The browser
# tests drive Debian's Chromium through puppeteer-core from npm, so they
# need node and npm (a Node.js already installed is kept as it is).
if [ "${1:-}" = "--web" ] || [ "${1:-}" = "--test" ]; then
  packages+=(emscripten node-acorn python3 python3-fonttools fonts-ipafont-gothic)
  command -v node > /dev/null 2>&1 || packages+=(nodejs)
  command -v npm > /dev/null 2>&1 || packages+=(npm)
  if [ "${1:-}" = "--test" ]; then packages+=(chromium); fi
fi
# ---- end of the browser block ----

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
