#!/usr/bin/env bash
# Fuzzes stage files for a bounded time: arbitrary bytes through the line
# reader, the stage load and 600 passes of play, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Fails on any crash, leak, sanitizer report or
# hang; the input that caused it is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${TOVAK_FUZZ_SECONDS:-240}"
build="${TOVAK_FUZZ_BUILD_DIR:-build-fuzz}"

cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"$(nproc)"

# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
findings="$build/findings"
mkdir -p "$findings"
log="$build/fuzz.log"
status=0
"$build/stage_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$scratch" tests/fuzz/corpus > "$log" 2>&1 || status=$?
grep -E '^#[0-9]+ *DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log" >&2
  echo "stage fuzzing found a fault; the input is in $findings/" >&2
  exit 1
fi
echo "stage fuzzing: no fault in ${seconds}s"

# Run files come from strangers too: the reader, the writer's round trip
# and the replay, for the same kind of budget.
run_seconds="${TOVAK_RUN_FUZZ_SECONDS:-120}"
run_scratch="$(mktemp -d)"
trap 'rm -rf "$scratch" "$run_scratch"' EXIT
run_log="$build/run-fuzz.log"
status=0
"$build/run_fuzz" -max_total_time="$run_seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/run-" "$run_scratch" tests/fuzz/run_corpus > "$run_log" 2>&1 || status=$?
grep -E '^#[0-9]+ *DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$run_log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$run_log" >&2
  echo "run-file fuzzing found a fault; the input is in $findings/" >&2
  exit 1
fi
echo "run-file fuzzing: no fault in ${run_seconds}s"
