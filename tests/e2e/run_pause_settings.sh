#!/usr/bin/env bash
# The pause menu and the settings screen in a real window: P in play shows
# the menu over the dimmed last frame and the stage timer stands still
# under it, then runs on from the same second; a key bound on the settings
# screen is written to settings.ini and, in the next game, walks the
# player while the key it replaced does nothing.
# Screens are judged by comparing regions of screenshots; the player's
# files go to folders under WORK_DIR, never the home folder.
#
# usage: run_pause_settings.sh GAME CLOSE_WINDOW_HELPER WORK_DIR
# The game is started from the repo root. On failure the screenshots and
# logs stay in WORK_DIR.
set -euo pipefail

GAME=$1
CLOSE_WINDOW=$2
WORK=$(realpath -m "$3")  # the game takes XDG folders only when absolute
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

# "Time : 200" at (20, 7) of the picture, in the HUD font.
TIME_AREA=150x22+16+4
# Play field left of the pause panel and under the HUD: nothing of the
# menu is drawn there, only the dimmed frame.
FIELD_AREA=230x540+0+60
# The pause dims the frame to about 40% of its brightness; a menu drawn
# over an undimmed frame would leave this strip as it was.
DIM_MAX_RATIO=0.7
UNDIM_MIN_RATIO=0.95
PAUSE_SECONDS=5.5
RUN_ON_SECONDS=2.5
# Settings screen: the panel's colour left of its rows, and the note line
# at its foot that answers each step.
PANEL_AREA=30x420+44+90
PANEL_COLOUR="rgb(16,24,48)"
NOTE_AREA=680x24+80+550
# As in run_e2e.sh: scrolling changes more of the tiles than a walking
# sprite does.
SCROLL_MIN_PCT=4
HUD_BAND=60
# Right held this long scrolls the view on the default keys (it takes
# about 1.5 s), so a view still in place means Right no longer walks.
UNBOUND_HOLD_SECONDS=4

brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# ratio A B: A / B.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a / b }'; }

time_pct() { diff_pct "$(area "$1" "$TIME_AREA")" "$(area "$2" "$TIME_AREA")"; }

# The time has changed since $TICK_FROM: a second has just begun.
time_ticked() {
    shot tick
    PCT=$(time_pct "$LAST_SHOT" "$TICK_FROM") || exit 1
    lt 0 "$PCT"
}

field_ratio() {
    RATIO=$(ratio "$(brightness "$(area "$1" "$FIELD_AREA")")" "$PLAY_BRIGHTNESS")
}

paused() {
    shot paused
    field_ratio "$LAST_SHOT"
    lt "$RATIO" "$DIM_MAX_RATIO"
}

resumed() {
    shot resumed
    field_ratio "$LAST_SHOT"
    lt "$UNDIM_MIN_RATIO" "$RATIO"
}

# One pause from the first moment of a second: P, the menu held for
# $1 seconds with its picture standing still, Enter on Resume. Sets
# SAME_SECOND when play went on in the second it was paused in.
pause_once() {
    local hold=$1 pressed to_pause to_play
    TICK_FROM=$LAST_SHOT
    poll 5 time_ticked || die "the time did not change in play: ${PCT:-?}% of its area differs"
    local before=$LAST_SHOT
    PLAY_BRIGHTNESS=$(brightness "$(area "$before" "$FIELD_AREA")")
    pressed=$(now_ms)
    xdotool key p
    poll 5 paused || die "P did not dim the play field: ${RATIO:-?} of its brightness in play"
    to_pause=$(($(now_ms) - pressed))
    local first=$LAST_SHOT
    note "P paused: the play field at $RATIO of its brightness"
    sleep "$hold"
    shot paused-later
    PCT=$(time_pct "$LAST_SHOT" "$first") || exit 1
    [ "$PCT" = 0.00 ] || die "the time moved under the pause menu: $PCT% of its area changed in $hold s"
    field_ratio "$LAST_SHOT"
    lt "$RATIO" "$DIM_MAX_RATIO" || die "the pause menu went away by itself: the play field at $RATIO of its brightness"
    pressed=$(now_ms)
    xdotool key Return
    poll 5 resumed || die "Enter on Resume did not bring play back: the play field at ${RATIO:-?} of its brightness"
    to_play=$(($(now_ms) - pressed))
    PCT=$(time_pct "$LAST_SHOT" "$before") || exit 1
    note "resumed after $hold s ($to_pause ms from P to the menu seen, $to_play ms from Enter to play seen):" \
        "$PCT% of the time's area differs from the moment of the pause"
    SAME_SECOND=0
    [ "$PCT" != 0.00 ] || SAME_SECOND=1
}

pause_stops_clock() {
    start_game pause "${PLAYER_FOLDERS[@]}"
    answer_box 起動オプション Return
    expect_title
    expect_stage_after_space
    focus "$WIN"
    pause_once "$PAUSE_SECONDS"
    # Paused within a second, the game must go on in that second. The
    # moments between a tick, the key and the resume seen can pass a
    # second on a loaded machine; a clock that ran under the menu fails
    # every try, as each pause lasts more than a second.
    local tries=1
    while [ "$SAME_SECOND" = 0 ] && [ "$tries" -lt 3 ]; do
        note "the time moved across the pause: again, in case the steps around it took a second"
        pause_once 1.5
        tries=$((tries + 1))
    done
    [ "$SAME_SECOND" = 1 ] || die "the time after the pause is not the time it was paused at: the clock ran under the menu"
    local resumed_shot=$LAST_SHOT
    sleep "$RUN_ON_SECONDS"
    shot run-on
    PCT=$(time_pct "$LAST_SHOT" "$resumed_shot") || exit 1
    lt 0 "$PCT" || die "the time stood still $RUN_ON_SECONDS s after the resume"
    note "the time ran on after the resume ($PCT% of its area changed in $RUN_ON_SECONDS s)"
    close_and_expect_exit button
}

settings_shown() {
    locate_game || return 1
    shot settings
    local size=${PANEL_AREA%%x*} rest=${PANEL_AREA#*x}
    PANEL=$(count_colour "$(area "$LAST_SHOT" "$PANEL_AREA")" "$PANEL_COLOUR")
    [ "$PANEL" -eq $((size * ${rest%%+*})) ]
}

# note_changed NAME: the note line differs from the one in $NOTE_FROM,
# the screen answered.
note_changed() {
    shot "$1"
    PCT=$(diff_pct "$(area "$LAST_SHOT" "$NOTE_AREA")" "$(area "$NOTE_FROM" "$NOTE_AREA")") || exit 1
    lt 0 "$PCT"
}

tiles() { echo "$1[${PICTURE_W}x$((PICTURE_H - HUD_BAND))+$PX+$((PY + HUD_BAND))]"; }

scrolled() {
    shot walking
    PCT=$(diff_pct "$(tiles "$LAST_SHOT")" "$(tiles "$STAGE_START")") || exit 1
    lt "$SCROLL_MIN_PCT" "$PCT"
}

# Right's keyboard cell, the second row of the screen, gets D.
bind_right_to_d() {
    focus "$WIN"
    xdotool key o
    poll "$WINDOW_TIMEOUT" settings_shown || die "O on the title did not show the settings screen"
    note "O showed the settings screen"
    NOTE_FROM=$LAST_SHOT
    xdotool key Down Return
    poll 10 note_changed asking || die "Enter on Right's key did not ask for a key"
    NOTE_FROM=$LAST_SHOT
    xdotool key d
    poll 10 note_changed bound || die "D pressed for Right got no answer"
    xdotool key Escape
    expect_title
}

bound_key_walks() {
    local file=$PLAYER/config/tovak-action/settings.ini
    start_game bind "${PLAYER_FOLDERS[@]}"
    answer_box 起動オプション Return
    expect_title
    bind_right_to_d
    close_and_expect_exit button
    [ -f "$file" ] || die "no $file after a key was bound"
    grep -qx 'key.right = D' "$file" || die "$file does not bind D to Right: $(grep '^key.right' "$file" || echo 'no key.right line')"
    note "settings.ini holds: key.right = D"

    start_game bound "${PLAYER_FOLDERS[@]}"
    answer_box 起動オプション Return
    expect_title
    expect_stage_after_space
    STAGE_START=$LAST_SHOT
    focus "$WIN"
    xdotool keydown Right
    sleep "$UNBOUND_HOLD_SECONDS"
    xdotool keyup Right
    ! scrolled || die "Right still walks after D took its place: $PCT% of the tiles changed"
    note "Right held $UNBOUND_HOLD_SECONDS s: the view stayed ($PCT% of the tiles changed)"
    hold_until d 15 scrolled || die "the view did not scroll while D was held: ${PCT:-?}% of the tiles changed"
    note "D walked right and the view scrolled ($PCT% of the tiles changed)"
    close_and_expect_exit button
}

begin_session e2e-pause-settings
make_expected_pictures
failed=()
runs=(pause_stops_clock bound_key_walks)
# E2E_RUNS="run ..." picks some of them, for a quick try by hand.
[ -z "${E2E_RUNS:-}" ] || read -ra runs <<<"$E2E_RUNS"
for run in "${runs[@]}"; do
    # Each run's player starts with no files of its own. Set through a
    # wrapper, so they hold over whatever start_game sets.
    PLAYER=$WORK/player-$run
    PLAYER_FOLDERS=(env "XDG_CONFIG_HOME=$PLAYER/config" "XDG_DATA_HOME=$PLAYER/data")
    ( "$run" ) || { failed+=("$run"); stop_game; }
done
[ ${#failed[@]} -eq 0 ] || die "failed: ${failed[*]}"
