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

PAUSE_SECONDS=5.5
# Tries at a pause whose moments in play around it (from the time's tick
# to the menu seen, from Enter to play seen) are known to add up to less
# than a second, the most a loaded machine is given.
PAUSE_TRIES=20
# Settings screen: the panel's colour left of its rows, and the note line
# at its foot that answers each step.
PANEL_AREA=30x420+44+90
PANEL_COLOUR="rgb(16,24,48)"
NOTE_AREA=680x16+80+582
# Right held this long scrolls the view on the default keys (it takes
# about 1.5 s), so a view still in place means Right no longer walks.
UNBOUND_HOLD_SECONDS=4

# The time has changed since $TICK_FROM: a second has just begun. Each try
# notes when its shot began: the tick came after the last try that did not
# see it began.
time_ticked() {
    NOT_YET_MS=$SHOT_MS
    SHOT_MS=$(now_ms)
    time_ticked_since "$TICK_FROM"
}

# One pause from the first moment of a second: P, the menu held for $1
# seconds with its picture standing still, Enter on Resume. Sets
# SAME_SECOND when play went on in the second it was paused in, and
# PLAYED_MS to the most the game can have played around the pause.
pause_once() {
    local hold=$1 pressed paused_seen entered resumed_seen
    SHOT_MS=$(now_ms)
    shot tick-from
    TICK_FROM=$LAST_SHOT
    poll 5 time_ticked || die "the time did not change in play: ${PCT:-?}% of its area differs"
    local ticked_after=$NOT_YET_MS before=$LAST_SHOT
    play_brightness "$before"
    pressed=$(now_ms)
    xdotool key p
    poll 5 paused || die "P did not dim the play field: ${RATIO:-?} of its brightness in play"
    paused_seen=$(now_ms)
    local first=$LAST_SHOT
    note "P paused: the play field at $RATIO of its brightness"
    sleep "$hold"  # the pause's length, not a wait for the game
    shot paused-later
    PCT=$(time_pct "$LAST_SHOT" "$first") || exit 1
    [ "$PCT" = 0.00 ] || die "the time moved under the pause menu: $PCT% of its area changed in $hold s"
    field_ratio "$LAST_SHOT"
    lt "$RATIO" "$DIM_MAX_RATIO" || die "the pause menu went away by itself: the play field at $RATIO of its brightness"
    entered=$(now_ms)
    xdotool key Return
    poll 5 resumed || die "Enter on Resume did not bring play back: the play field at ${RATIO:-?} of its brightness"
    resumed_seen=$(now_ms)
    PCT=$(time_pct "$LAST_SHOT" "$before") || exit 1
    PLAYED_MS=$((paused_seen - ticked_after + resumed_seen - entered))
    note "resumed after $hold s ($((paused_seen - pressed)) ms from P to the menu seen, $((resumed_seen - entered)) ms" \
        "from Enter to play seen, at most $PLAYED_MS ms of play around the pause):" \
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
    # Paused within a second, the game goes on in that second. A try where
    # the time moved says nothing when the play around the pause may have
    # reached a second (a loaded machine): it is tried again. One where it
    # could not have is a clock that ran under the menu.
    local tries=0 hold=$PAUSE_SECONDS
    while :; do
        tries=$((tries + 1))
        pause_once "$hold"
        [ "$SAME_SECOND" = 0 ] || break
        [ "$PLAYED_MS" -ge 1000 ] ||
            die "the time after the pause is not the time it was paused at, with at most $PLAYED_MS ms of play around it: the clock ran under the menu"
        [ "$tries" -lt "$PAUSE_TRIES" ] ||
            die "no try of $PAUSE_TRIES came with less than a second of play around the pause: the machine is too slow to tell"
        note "the time moved, but up to $PLAYED_MS ms were played around the pause: again"
        hold=1.5
    done
    local resumed_shot=$LAST_SHOT
    poll 10 time_ticked_since "$resumed_shot" || die "the time stood still after the resume: ${PCT:-?}% of its area changed"
    note "the time ran on after the resume ($PCT% of its area changed)"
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
    ! scrolled_since "$STAGE_START" || die "Right still walks after D took its place: $PCT% of the tiles changed"
    note "Right held $UNBOUND_HOLD_SECONDS s: the view stayed ($PCT% of the tiles changed)"
    hold_until d 15 scrolled_since "$STAGE_START" || die "the view did not scroll while D was held: ${PCT:-?}% of the tiles changed"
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
