#!/usr/bin/env bash
# Fuzzes for a bounded time, under AddressSanitizer and
# UndefinedBehaviorSanitizer: stage files (arbitrary bytes through the line
# reader, the stage load and 600 passes of play), then run files, which
# come from strangers too (the reader, the writer's round trip and the
# replay). Fails on any crash, leak, sanitizer report or hang; the input
# that caused it is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOVAK_FUZZ_BUILD_DIR:-build-fuzz}"

cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"$(nproc)"

findings="$build/findings"
mkdir -p "$findings"
# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# usage: fuzz TARGET SECONDS SEED_FOLDER WHAT
fuzz() {
  local target=$1 seconds=$2 seeds=$3 what=$4 status=0
  local log="$build/$target.log"
  mkdir -p "$scratch/$target"
  "$build/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" "$scratch/$target" "$seeds" > "$log" 2>&1 || status=$?
  grep -E '^#[0-9]+ *DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "$what fuzzing found a fault; the input is in $findings/" >&2
    exit 1
  fi
  echo "$what fuzzing: no fault in ${seconds}s"
}

fuzz stage_fuzz "${TOVAK_FUZZ_SECONDS:-240}" tests/fuzz/corpus stage
fuzz run_fuzz "${TOVAK_RUN_FUZZ_SECONDS:-120}" tests/fuzz/run_corpus run-file
