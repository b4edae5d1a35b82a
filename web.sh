#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the page into
# build-web/ (static files: index.html and what it loads) and serves it at
# http://127.0.0.1:8000/ until stopped. --build only builds.
set -euo pipefail
cd "$(dirname "$0")"

build_only=0
case "${1:-}" in
  "") ;;
  --build) build_only=1 ;;
  *) echo "usage: ./web.sh [--build]" >&2; exit 2 ;;
esac

scripts/install-deps.sh --web
# Debian's emcc finds its JavaScript parser only through Node's system path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten's cache lives in the system tree; a user without write access
# there builds with a cache of its own.
if [ ! -w /usr/share/emscripten/cache ] 2>/dev/null; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tovak-emscripten"
fi

emcmake cmake -S . -B build-web-obj -DCMAKE_BUILD_TYPE=Release -DTOVAK_WEB_OUT="$PWD/build-web" > /dev/null
cmake --build build-web-obj -j"$(nproc)"
echo "Built the page in build-web/"
[ "$build_only" = 1 ] && exit 0

echo "Serving the game at http://127.0.0.1:8000/ (Ctrl+C stops)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web
