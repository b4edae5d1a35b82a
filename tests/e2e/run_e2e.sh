#!/usr/bin/env bash
# Plays the real game in a virtual X display the way a player would: the
# start-up boxes, the title, stage 1 with its HUD, walking until the view
# scrolls, Escape to start the stage again, closing the window in play and
# on the title; a full-screen start with the picture filling the display's
# height; Alt+Enter to full screen and back; SIGTERM, SIGINT and SIGHUP
# during the box and in play.
# Screens are judged by comparing regions of screenshots with pictures
# made from media/.
#
# usage: run_e2e.sh GAME CLOSE_WINDOW_HELPER WORK_DIR [native|own-prompt]
# native: a display with core fonts, where the system's box is used.
# own-prompt: a display without them, as on a machine without xfonts-base,
# where the game asks in its own window.
# native runs on a 16:9 display of 1920 x 1080, own-prompt on a 4:3 one of
# 1024 x 768. The game is started from the repo root. On failure the screenshots and
# logs stay in WORK_DIR.
set -euo pipefail

GAME=$1
CLOSE_WINDOW=$2
WORK=$3
MODE=${4:-native}
[ "$MODE" = own-prompt ] && XVFB_ARGS="-fp built-ins"
[ "$MODE" = native ] && SCREEN_W=1920 SCREEN_H=1080
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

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

# Where the picture must lie in full screen, measured from the rules: the
# largest 4:3 rectangle, centred; on a 4:3 display, all of it.
case "${SCREEN_W}x${SCREEN_H}" in
1920x1080) FULL_PICTURE=1440x1080+240+0 ;;
1024x768) FULL_PICTURE=1024x768+0+0 ;;
*) FULL_PICTURE="" ;;
esac

# Every pixel of the bars around the centred picture is black (above,
# below, left, right: those the display's shape leaves), and the picture
# itself reaches exactly to them: the lit part of the screen is
# FULL_PICTURE.
expect_full_screen_picture() {
    local bar lit area
    for bar in "${SCREEN_W}x${PY}+0+0" \
        "${SCREEN_W}x$((SCREEN_H - PY - PH))+0+$((PY + PH))" \
        "${PX}x${PH}+0+$PY" \
        "$((SCREEN_W - PX - PW))x${PH}+$((PX + PW))+$PY"; do
        case "$bar" in 0x* | *x0+*) continue ;; esac  # no bar on that side
        lit=$(($(identify -format '%[fx:w*h]' "$LAST_SHOT[$bar]") - $(count_colour "$LAST_SHOT[$bar]" black)))
        [ "$lit" -eq 0 ] || die "letterbox bar $bar has $lit pixels that are not black"
    done
    # Trimmed of its pure black border, the screen is the picture alone; a
    # black frame of one pixel is put round it first, so that on a display
    # without bars only black is trimmed, never the picture's own edge.
    local w h x y
    read -r w h x y < <(convert "$LAST_SHOT" -bordercolor black -border 1 -trim -format '%w %h %X %Y' info:)
    area="${w}x${h}+$((x - 1))+$((y - 1))"
    [ -n "$FULL_PICTURE" ] || die "no expected picture area for a ${SCREEN_W}x${SCREEN_H} display"
    [ "$area" = "$FULL_PICTURE" ] || die "the picture covers $area of the screen, not $FULL_PICTURE"
    note "picture fills $area of the ${SCREEN_W}x${SCREEN_H} display, the rest black"
}

windowed_again() { locate_game && [ "${GEOM%%+*}" = "${PICTURE_W}x${PICTURE_H}" ]; }

# Title, stage 1, scrolling, restart, close in play.
windowed_play() {
    start_game windowed
    answer_box 起動オプション Return
    expect_title
    windowed_again || die "window is $GEOM, not ${PICTURE_W}x${PICTURE_H}"
    note "window '$GAME_TITLE' at $GEOM"
    expect_prompt_kind

    expect_stage_after_space
    STAGE_START=$LAST_SHOT

    hold_until Right 15 scrolled_since "$STAGE_START" || die "the view did not scroll while Right was held: ${PCT:-?}% of the tiles changed"
    note "view scrolled while walking right ($PCT% of the tiles changed)"

    # Each pass with Escape down loads the stage afresh, and loading blanks
    # the screen: press it until the walk is gone, then judge the stage.
    WALKED=$LAST_SHOT
    hold_until Escape 10 walk_gone || die "nothing happened on Escape"
    poll 10 restarted || die "Escape did not start the stage again: ${PCT:-?}% differs from its first frame"
    note "Escape started the stage again ($PCT% differs from its first frame)"

    close_and_expect_exit button
}

# The second box, the picture filling the display as far as its shape allows, Alt+F4.
fullscreen_start() {
    start_game fullscreen
    answer_box 起動オプション Escape
    answer_box 終了方法 Return
    poll "$WINDOW_TIMEOUT" covers_display ||
        die "full-screen window is ${GEOM:-missing}, not the whole ${SCREEN_W}x${SCREEN_H} display"
    expect_title
    expect_full_screen_picture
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
    expect_full_screen_picture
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

OWN_PROMPT_LINE="asking in the game's own window"

# The system's box was used, or the game's own window with its one line on
# stderr saying why, as the display allows.
expect_prompt_kind() {
    local lines
    lines=$(grep -c "$OWN_PROMPT_LINE" "$WORK/$RUN.log" || true)
    if [ "$MODE" = own-prompt ]; then
        [ "$lines" = 1 ] || die "expected one line on stderr about the game's own prompt, got $lines: $(tail -3 "$WORK/$RUN.log")"
        note "stderr: $(grep "$OWN_PROMPT_LINE" "$WORK/$RUN.log")"
    else
        [ "$lines" = 0 ] || die "the system's box was not used on a display with core fonts: $(tail -3 "$WORK/$RUN.log")"
    fi
}

# The game's own prompt: its OK button, centred at the foot of the window.
OWN_OK_X=220
OWN_OK_Y=138

# Tab moves the focus to いいえ and back to はい; Space chooses it.
own_prompt_windowed() {
    start_game own-windowed
    answer_box 起動オプション Tab Tab space
    expect_title
    windowed_again || die "window is $GEOM, not ${PICTURE_W}x${PICTURE_H}"
    expect_prompt_kind
    close_and_expect_exit button
}

# Escape is いいえ; the notice answered with the mouse; then full screen.
own_prompt_fullscreen() {
    start_game own-fullscreen
    answer_box 起動オプション Escape
    click_box 終了方法 "$OWN_OK_X" "$OWN_OK_Y"
    poll "$WINDOW_TIMEOUT" covers_display ||
        die "full-screen window is ${GEOM:-missing}, not the whole ${SCREEN_W}x${SCREEN_H} display"
    expect_title
    expect_full_screen_picture
    expect_prompt_kind
    close_and_expect_exit alt+F4
}

# still_running PID: true while PID is a live process. A killed process
# whose parent has gone waits as a zombie until the system collects it;
# it no longer runs, so it does not count.
still_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}
gone() { ! still_running "$1"; }

# signal_and_expect_exit SIGNAL BOX: sends SIGNAL and checks that the game
# ends with status 0, taking BOX (a start-up box's caption, or empty) and
# every child process with it. It ends in well under a second; the wait
# allows more, as a loaded machine can take that long to run it at all.
signal_and_expect_exit() {
    local sig=$1 box=$2 children started elapsed rc child
    children=$(pgrep -P "$GAME_PID" || true)
    started=$(now_ms)
    kill -s "$sig" "$GAME_PID"
    poll "$EXIT_TIMEOUT" game_ended || die "still running $EXIT_TIMEOUT s after SIG$sig"
    elapsed=$(($(now_ms) - started))
    rc=$(cat "$WORK/$RUN.rc")
    [ "$rc" = 0 ] || die "exit status $rc after SIG$sig (log: $(tail -3 "$WORK/$RUN.log"))"
    if [ -n "$box" ]; then
        poll "$EXIT_TIMEOUT" no_window_named "$box" || die "box '$box' still on screen after SIG$sig"
    fi
    for child in $children; do
        poll "$EXIT_TIMEOUT" gone "$child" || die "child process $child outlived the game"
    done
    local where="in play"
    [ -z "$box" ] || where="during '$box'"
    note "SIG$sig $where: exit 0 after $elapsed ms${children:+, child $(echo $children) gone}"
}

# A script's background job starts with SIGINT ignored; a player's terminal
# does not do that, so the game is started with the default dispositions.
DEFAULT_SIGNALS=(env --default-signal=INT,TERM,HUP)

signal_during_box() {
    start_game "box-$1" "${DEFAULT_SIGNALS[@]}"
    wait_box 起動オプション
    signal_and_expect_exit "$1" 起動オプション
}

signal_in_play() {
    start_game "play-$1" "${DEFAULT_SIGNALS[@]}"
    answer_box 起動オプション Return
    expect_title
    expect_stage_after_space
    signal_and_expect_exit "$1" ""
}

signals() {
    local sig
    for sig in TERM INT HUP; do
        signal_during_box "$sig"
        signal_in_play "$sig"
    done
}

native_runs=(windowed_play fullscreen_start alt_enter_there_and_back close_on_title signals)
own_prompt_signal() { signal_during_box TERM; }
own_prompt_runs=(own_prompt_windowed own_prompt_fullscreen own_prompt_signal)

begin_session "e2e-$MODE"
make_expected_pictures
# Each run on its own, so one fault does not hide the others.
failed=()
if [ "$MODE" = own-prompt ]; then runs=("${own_prompt_runs[@]}"); else runs=("${native_runs[@]}"); fi
# E2E_RUNS="run ..." picks some of them, for a quick try by hand.
[ -z "${E2E_RUNS:-}" ] || read -ra runs <<<"$E2E_RUNS"
for run in "${runs[@]}"; do
    ( "$run" ) || { failed+=("$run"); stop_game; }
done
[ ${#failed[@]} -eq 0 ] || die "failed: ${failed[*]}"
