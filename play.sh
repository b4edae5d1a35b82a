#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTOVAK_BENCH=OFF > /dev/null
cmake --build build --target tovak-action -j"$(nproc)"
exec build/tovak-action
