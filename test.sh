#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Further checks, each in its own script: stage proofs, sanitizers, fuzzing.
for check in scripts/check-*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  "$check"
done
