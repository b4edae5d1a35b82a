#!/usr/bin/env bash
# Plays the real game in a virtual X display the way a player would: the
# start-up boxes, the title, stage 1 with its HUD, walking until the view
# scrolls, Escape to start the stage again, closing the window in play and
# on the title; a full-screen start with the picture letterboxed; Alt+Enter
# to full screen and back.
# Screens are judged by comparing regions of screenshots with pictures
# made from media/.
#
# usage: run_e2e.sh GAME CLOSE_WINDOW_HELPER WORK_DIR
# The game is started from the repo root. On failure the screenshots and
# logs stay in WORK_DIR.
set -euo pipefail

GAME=$1
CLOSE_WINDOW=$2
WORK=$3
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

# A restarted stage differs from its first frame only by the player's
# pose. Scrolling moves every column of tiles, more than a walking sprite
# could change on its own (about 1%).
RESTART_MAX_PCT=2
SCROLL_MIN_PCT=4
# The band under the HUD, where the stage's tiles are.
HUD_BAND=60

tiles() { echo "$1[${PICTURE_W}x$((PICTURE_H - HUD_BAND))+$PX+$((PY + HUD_BAND))]"; }

scrolled() {
    shot walking
    PCT=$(diff_pct "$(tiles "$LAST_SHOT")" "$(tiles "$STAGE_START")") || exit 1
    lt "$SCROLL_MIN_PCT" "$PCT"
}

walk_gone() {
    shot escape
    PCT=$(diff_pct "$(picture)" "$(picture "$WALKED")") || exit 1
    lt "$RESTART_MAX_PCT" "$PCT"
}

restarted() {
    shot restarted
    PCT=$(diff_pct "$(picture)" "$(picture "$STAGE_START")") || exit 1
    lt "$PCT" "$RESTART_MAX_PCT"
}

covers_display() { locate_game && [ "$GEOM" = "${SCREEN_W}x${SCREEN_H}+0+0" ]; }

# Every pixel of the bars around the centred picture is black: above,
# below, left, right.
expect_black_bars() {
    local bar lit
    for bar in "${SCREEN_W}x${PY}+0+0" \
        "${SCREEN_W}x$((SCREEN_H - PY - PICTURE_H))+0+$((PY + PICTURE_H))" \
        "${PX}x${PICTURE_H}+0+$PY" \
        "$((SCREEN_W - PX - PICTURE_W))x${PICTURE_H}+$((PX + PICTURE_W))+$PY"; do
        lit=$(($(identify -format '%[fx:w*h]' "$LAST_SHOT[$bar]") - $(count_colour "$LAST_SHOT[$bar]" black)))
        [ "$lit" -eq 0 ] || die "letterbox bar $bar has $lit pixels that are not black"
    done
    note "picture letterboxed at $PX,$PY with black bars"
}

windowed_again() { locate_game && [ "${GEOM%%+*}" = "${PICTURE_W}x${PICTURE_H}" ]; }

# Title, stage 1, scrolling, restart, close in play.
windowed_play() {
    start_game windowed
    answer_box 起動オプション Return
    expect_title
    windowed_again || die "window is $GEOM, not ${PICTURE_W}x${PICTURE_H}"
    note "window '$GAME_TITLE' at $GEOM"

    expect_stage_after_space
    STAGE_START=$LAST_SHOT

    hold_until Right 15 scrolled || die "the view did not scroll while Right was held: ${PCT:-?}% of the tiles changed"
    note "view scrolled while walking right ($PCT% of the tiles changed)"

    # Each pass with Escape down loads the stage afresh, and loading blanks
    # the screen: press it until the walk is gone, then judge the stage.
    WALKED=$LAST_SHOT
    hold_until Escape 10 walk_gone || die "nothing happened on Escape"
    poll 10 restarted || die "Escape did not start the stage again: ${PCT:-?}% differs from its first frame"
    note "Escape started the stage again ($PCT% differs from its first frame)"

    close_and_expect_exit button
}

# The second box, the letterboxed picture, Alt+F4.
fullscreen_start() {
    start_game fullscreen
    answer_box 起動オプション Escape
    answer_box 終了方法 Return
    poll "$WINDOW_TIMEOUT" covers_display ||
        die "full-screen window is ${GEOM:-missing}, not the whole ${SCREEN_W}x${SCREEN_H} display"
    expect_title
    expect_black_bars
    close_and_expect_exit alt+F4
}

alt_enter_there_and_back() {
    start_game alt-enter
    answer_box 起動オプション Return
    expect_title
    focus "$WIN"
    xdotool key alt+Return
    poll "$WINDOW_TIMEOUT" covers_display ||
        die "Alt+Enter left the window at ${GEOM:-missing}, not the whole ${SCREEN_W}x${SCREEN_H} display"
    expect_title
    expect_black_bars
    xdotool key alt+Return
    poll "$WINDOW_TIMEOUT" windowed_again || die "the second Alt+Enter left the window at ${GEOM:-missing}"
    expect_title
    note "Alt+Enter went full screen and back to $GEOM"
    close_and_expect_exit alt+F4
}

close_on_title() {
    start_game title-close
    answer_box 起動オプション Return
    expect_title
    close_and_expect_exit button
}

begin_session e2e
make_expected_pictures
# Each run on its own, so one fault does not hide the others.
failed=()
for run in windowed_play fullscreen_start alt_enter_there_and_back close_on_title; do
    ( "$run" ) || { failed+=("$run"); stop_game; }
done
[ ${#failed[@]} -eq 0 ] || die "failed: ${failed[*]}"
