#!/usr/bin/env bash
# The installed game finds its data from anywhere: installed into a scratch
# prefix, the prefix then moved elsewhere as a whole, and the game started
# from an unrelated folder reaches its title.
#
# usage: run_installed.sh BUILD_DIR CLOSE_WINDOW_HELPER WORK_DIR
set -euo pipefail

BUILD=$1
CLOSE_WINDOW=$2
WORK=$3
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

GAME=$BUILD/tovak-action  # what the install copies
begin_session installed
make_expected_pictures
cmake --install "$BUILD" --prefix "$WORK/installed" >"$WORK/install.log" ||
    die "cmake --install failed: $(tail -3 "$WORK/install.log")"
# Moved after the install: only a lookup relative to the binary finds it.
mv "$WORK/installed" "$WORK/moved"
GAME=$WORK/moved/bin/tovak-action
ELSEWHERE=$WORK/elsewhere
mkdir -p "$ELSEWHERE"

start_game installed env -C "$ELSEWHERE"
answer_box 起動オプション Return
expect_title
close_and_expect_exit button
