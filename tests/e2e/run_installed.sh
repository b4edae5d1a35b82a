#!/usr/bin/env bash
# The installed game finds its data from anywhere: installed into a scratch
# prefix, the prefix then moved elsewhere as a whole, and the game started
# from an unrelated folder reaches its title; so it does from a folder
# holding an empty media/ (which is not the game's data) and from /. With
# its data gone, start-up's one error line names the folders searched.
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

# A media/ folder of someone else's, and the system's /media seen from /.
mkdir -p "$ELSEWHERE/media"
for from in empty-media:"$ELSEWHERE" root:/; do
    start_game "installed-${from%%:*}" env -C "${from#*:}"
    answer_box 起動オプション Return
    expect_title
    close_and_expect_exit button
done

# No data beside the game any more: one line names where it looked, and
# the game ends with 255. (Unless an install of the configured prefix
# holds data on this machine: then the game rightly starts from it.)
mv "$WORK/moved/share/tovak-action" "$WORK/moved/share/gone"
PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
if [ -f "$PREFIX/share/tovak-action/media/chara01.png" ]; then
    note "skipped the no-data case: $PREFIX/share/tovak-action holds the game's data"
else
    RUN=no-data
    rc=0
    (cd "$ELSEWHERE" && XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" SDL_AUDIODRIVER=dummy timeout 20 "$GAME" --windowed >"$WORK/no-data.out" 2>"$WORK/no-data.err") || rc=$?
    [ "$rc" = 255 ] || die "exit status $rc, not 255 (stderr: $(cat "$WORK/no-data.err"))"
    [ "$(wc -l <"$WORK/no-data.err")" = 1 ] || die "not one line on stderr: $(cat "$WORK/no-data.err")"
    want="tovak-action: media/chara01.png: file not found, and no folder holds the game's data (searched"
    want+=" $ELSEWHERE, $WORK/moved/bin, $WORK/moved, $WORK/moved/share/tovak-action, $PREFIX/share/tovak-action)"
    [ "$(cat "$WORK/no-data.err")" = "$want" ] || die "the error line is: $(cat "$WORK/no-data.err")"
    note "no data: $(cat "$WORK/no-data.err")"
fi
