#!/usr/bin/env bash
# Plays the real game in a virtual X display the way a player would: the
# start-up boxes, the title, stage 1 with its HUD, walking until the view
# scrolls, Escape to start the stage again, closing the window; and a
# full-screen start with the picture letterboxed. Screens are judged by
# comparing regions of screenshots with pictures made from media/.
#
# usage: run_e2e.sh GAME CLOSE_WINDOW_HELPER WORK_DIR
# Run from anywhere; the game is started from the repo root. On failure the
# screenshots and logs stay in WORK_DIR.
set -euo pipefail

GAME=$1
CLOSE_WINDOW=$2
WORK=$3
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$ROOT/tests/e2e/lib.sh"
cd "$ROOT"

TITLE="Tovakの横スクロールアクション　Tovak Action"
# Shares of a region's pixels allowed to differ. The title carries menu
# texts over title1.png (about 4%); a restarted stage differs from its
# first frame only by the player's walking pose. Scrolling moves every
# column of tiles, far more than any sprite could cover on its own.
TITLE_MAX_PCT=8
HUD_MAX_PCT=25
HUD_MIN_WHITE=150
RESTART_MAX_PCT=2
SCROLL_MIN_PCT=4
# The band under the HUD, where the stage's tiles are.
HUD_BAND=60

rm -rf "$WORK"
mkdir -p "$WORK"
STARTED_MS=$(now_ms)
finish() {
    local rc=$?
    stop_all
    RUN=""
    if [ "$rc" -eq 0 ]; then
        rm -rf "$WORK"
        echo "e2e passed in $((($(now_ms) - STARTED_MS) / 1000)) s"
    else
        echo "e2e failed after $((($(now_ms) - STARTED_MS) / 1000)) s; screenshots and logs kept in $WORK" >&2
    fi
}
trap finish EXIT

require_tools Xvfb xdpyinfo xdotool xwininfo import compare convert identify awk
[ -x "$GAME" ] || die "no game binary at $GAME"
[ -x "$CLOSE_WINDOW" ] || die "no close helper at $CLOSE_WINDOW"
start_display

# The HUD band as the game draws it on stage 1's sky, before its texts.
HUD_SIZE=$(identify -format '%wx%h' media/up.png)
convert -size "$HUD_SIZE" tile:media/back.png media/up.png -composite "$WORK/hud-expected.png"

# Finds the game's window and sets WIN, GEOM and the picture's top left
# corner PX, PY (centred in the window at scale 1). Looked up afresh each
# time: SDL may replace its first window when it sets up the renderer.
locate_game() {
    WIN=$(game_window)
    [ -n "$WIN" ] || return 1
    GEOM=$(window_geometry "$WIN" 2>/dev/null) || return 1
    local w=${GEOM%%x*} rest=${GEOM#*x}
    local h=${rest%%+*} x=${rest#*+}
    local y=${x#*+}
    x=${x%%+*}
    PX=$((x + (w - PICTURE_W) / 2))
    PY=$((y + (h - PICTURE_H) / 2))
}

picture() { echo "$LAST_SHOT[${PICTURE_W}x${PICTURE_H}+$PX+$PY]"; }
tiles() { echo "$1[${PICTURE_W}x$((PICTURE_H - HUD_BAND))+$PX+$((PY + HUD_BAND))]"; }

title_shown() {
    locate_game || return 1
    shot title
    PCT=$(diff_pct "$(picture)" media/title1.png) || exit 1
    lt "$PCT" "$TITLE_MAX_PCT"
}

hud_shown() {
    shot stage-start
    PCT=$(diff_pct "$LAST_SHOT[$HUD_SIZE+$PX+$PY]" "$WORK/hud-expected.png") || exit 1
    WHITE=$(count_colour "$LAST_SHOT[$HUD_SIZE+$PX+$PY]" white)
    lt "$PCT" "$HUD_MAX_PCT" && [ "$WHITE" -ge "$HUD_MIN_WHITE" ]
}

scrolled() {
    shot walking
    PCT=$(diff_pct "$(tiles "$LAST_SHOT")" "$(tiles "$STAGE_START")") || exit 1
    lt "$SCROLL_MIN_PCT" "$PCT"
}

walk_gone() {
    shot escape
    PCT=$(diff_pct "$(picture)" "$WALKED[${PICTURE_W}x${PICTURE_H}+$PX+$PY]") || exit 1
    lt "$RESTART_MAX_PCT" "$PCT"
}

restarted() {
    shot restarted
    PCT=$(diff_pct "$(picture)" "$STAGE_START[${PICTURE_W}x${PICTURE_H}+$PX+$PY]") || exit 1
    lt "$PCT" "$RESTART_MAX_PCT"
}

expect_title() {
    poll "$WINDOW_TIMEOUT" title_shown || die "title picture not shown: ${PCT:-?}% of it differs from title1.png"
    local name
    name=$(xdotool getwindowname "$WIN")
    [ "$name" = "$TITLE" ] || die "window title is '$name', not '$TITLE'"
    note "title shown ($PCT% differs from title1.png)"
}

# Holds KEY down until CONDITION holds; a held key is seen whatever the
# game's pace.
hold_until() {
    local key=$1 seconds=$2
    shift 2
    focus "$WIN"
    xdotool keydown "$key"
    if poll "$seconds" "$@"; then
        xdotool keyup "$key"
        return 0
    fi
    xdotool keyup "$key"
    return 1
}

# ---- windowed: title, stage 1, scrolling, restart, close in play ----
start_game windowed
answer_box 起動オプション Return
expect_title
[ "${GEOM%%+*}" = "${PICTURE_W}x${PICTURE_H}" ] || die "window is $GEOM, not ${PICTURE_W}x${PICTURE_H}"
note "window '$TITLE' at $GEOM"

hold_until space 10 hud_shown || die "no stage HUD after Space: ${PCT:-?}% of the band differs, ${WHITE:-?} white text pixels"
STAGE_START=$LAST_SHOT
note "stage 1 with its HUD ($PCT% of the band differs, $WHITE white text pixels)"

hold_until Right 15 scrolled || die "the view did not scroll while Right was held: ${PCT:-?}% of the tiles changed"
note "view scrolled while walking right ($PCT% of the tiles changed)"

# Each pass with Escape down loads the stage afresh, and loading blanks the
# screen: press it until the walk is gone, then judge the running stage.
WALKED=$LAST_SHOT
hold_until Escape 10 walk_gone || die "nothing happened on Escape"
poll 10 restarted || die "Escape did not start the stage again: ${PCT:-?}% differs from its first frame"
note "Escape started the stage again ($PCT% differs from its first frame)"

close_and_expect_exit button

# ---- full screen: the second box, the letterboxed picture, Alt+F4 ----
start_game fullscreen
answer_box 起動オプション Escape
answer_box 終了方法 Return
covers_display() { locate_game && [ "$GEOM" = "${SCREEN_W}x${SCREEN_H}+0+0" ]; }
poll "$WINDOW_TIMEOUT" covers_display || die "full-screen window is ${GEOM:-missing}, not the whole ${SCREEN_W}x${SCREEN_H} display"
expect_title
# The bars around the centred picture: above, below, left, right.
bars=(
    "${SCREEN_W}x${PY}+0+0"
    "${SCREEN_W}x$((SCREEN_H - PY - PICTURE_H))+0+$((PY + PICTURE_H))"
    "${PX}x${PICTURE_H}+0+$PY"
    "$((SCREEN_W - PX - PICTURE_W))x${PICTURE_H}+$((PX + PICTURE_W))+$PY"
)
for bar in "${bars[@]}"; do
    lit=$(($(identify -format '%[fx:w*h]' "$LAST_SHOT[$bar]") - $(count_colour "$LAST_SHOT[$bar]" black)))
    [ "$lit" -eq 0 ] || die "letterbox bar $bar has $lit pixels that are not black"
done
note "picture letterboxed at $PX,$PY with black bars"
close_and_expect_exit alt+F4

# ---- windowed again: close on the title ----
start_game title-close
answer_box 起動オプション Return
expect_title
close_and_expect_exit button
