#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those
# missing, with sudo when not root. A new machine may be as bare as a
# minimal Debian 12 root: everything used here, however common, is named.
#   install-deps.sh          what building and playing the game needs
#   install-deps.sh --test   and what the tests, tools and checks use
set -euo pipefail

packages=(
  # the build
  g++ cmake make pkg-config
  # the SDL2 family the game is written on, fontconfig to find its faces,
  # and libpng, which decodes the pictures (SDL_image only writes the
  # tests' and tools' PNG files)
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev
  # a Japanese gothic face for the texts (fontconfig substitutes it for the
  # faces the game asks for)
  fonts-ipafont-gothic fonts-ipaexfont-gothic
)
if [ "${1:-}" = "--test" ]; then
  packages+=(
    # the test and benchmark frameworks
    libgtest-dev libbenchmark-dev
    # the real game in a virtual X display, driven by keys and judged by
    # screenshots: the server, key presses, window lookup (xwininfo,
    # xdpyinfo), screenshots and comparison
    xvfb xdotool x11-utils imagemagick
    # core X fonts: SDL's own message box draws with them, and the
    # end-to-end test answers that box on a display that has them
    xfonts-base
    # the window manager's close button, played by a small Xlib program
    libx11-dev
    # pgrep: the signal test looks for the start-up box's child process
    procps
    # the sanitizer run and the stage fuzzer (clang's runtimes)
    clang libclang-rt-14-dev
    # the leak check of the real game
    valgrind
    # the installed game and its package (scripts/check-50-install.sh)
    desktop-file-utils  # desktop-file-validate: the launcher entry
    appstream           # appstreamcli validate: the AppStream metadata
    man-db groff-base   # man -l with groff's warnings: the manual page
    dpkg-dev            # dpkg-shlibdeps and dpkg-buildflags, for cpack's package
    file                # cpack finds the binaries to compute dependencies for
    lintian             # checks the Debian package
    gzip                # the manual page and changelog are kept compressed
  )
fi

# ---- the game in a browser: web.sh and scripts/check-40-web.sh ----
# Emscripten compiles the game for the page (its emcc needs node-acorn);
# fontTools cuts the page's font from the IPA gothic face (brotli packs it as
# WOFF2); lame makes the
# page's MP3 copies of the sounds (the WAVs stay the desktop's). The browser
# tests drive Debian's Chromium through puppeteer-core from npm, so they
# need node and npm (a Node.js already installed is kept as it is).
if [ "${1:-}" = "--web" ] || [ "${1:-}" = "--test" ]; then
  packages+=(emscripten node-acorn python3 python3-fonttools python3-brotli fonts-ipafont-gothic lame)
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
