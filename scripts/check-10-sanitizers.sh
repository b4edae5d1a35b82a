#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: every test, the hardening suite's hour of
# scripted play and the stage corpus replay included. Tests that need a
# real X display or run under valgrind are left to the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOVAK_ASAN_BUILD_DIR:-build-asan}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAK_SANITIZE=ON -DTOVAK_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)"

skip='e2e|valgrind'
skip_labels='real-window|valgrind'
asan="abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Any report fails the test that caused it; leaks are reported at exit.
ASAN_OPTIONS="$asan:detect_leaks=1" \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE "$skip_labels" -E "$skip|^Sdl[A-Za-z]*Test\."

# The SDL layer's tests (SdlTest, SdlPromptTest) load the system's graphics
# and sound stack (Mesa, LLVM, ALSA, fontconfig...), which leaks at exit from libraries already unloaded, so
# no leak there can be told from ours; its leaks are the valgrind test's
# job. Every other report still fails them.
ASAN_OPTIONS="$asan:detect_leaks=0" \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE "$skip_labels" -E "$skip" -R '^Sdl[A-Za-z]*Test\.'
