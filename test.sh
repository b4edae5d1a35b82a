#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
began=$(date +%s)
step=$began
took() {
  local now
  now=$(date +%s)
  echo "== $1 took $((now - step)) s"
  step=$now
}
scripts/install-deps.sh --test
took "install-deps.sh --test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
took "the build"
ctest --test-dir build --output-on-failure -j"$(nproc)"
took "ctest"
# Further checks, each in its own script: stage proofs, sanitizers, fuzzing.
for check in scripts/check-*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  "$check"
  took "$check"
done
echo "== ./test.sh: every step passed in $(($(date +%s) - began)) s"
