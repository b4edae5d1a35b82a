#!/usr/bin/env bash
# A recorded run is the same run in the real game and in tovak-sim, both
# ways: an attempt played in the window (walking, a jump, a shot, a pause
# and Escape) is kept as last-run.txt and tovak-sim replays it as
# recorded; the machine's clear of stage 1 shown with --replay in the
# window ends with the clear time its file claims, printed while the final
# panel still waits, and the game exits 0; the replay's HUD is drawn as
# play's is.
#
# usage: run_recorded_runs.sh GAME CLOSE_WINDOW_HELPER WORK_DIR SIM
# The game is started from the repo root. On failure the screenshots and
# logs stay in WORK_DIR.
set -euo pipefail

GAME=$1
CLOSE_WINDOW=$2
WORK=$(realpath -m "$3")  # the game takes XDG folders only when absolute
SIM=$4
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

MACHINE_RUN=runs/stage1.run
# 770 passes take 26 s at one a frame, under 7 s with F held: a loaded
# machine gets the rest.
REPLAY_TIMEOUT=60
# "PlayerHP :" and "Score : 0" in the HUD font; the same texts in another
# font or size differ in over 10% of these pixels.
HP_LABEL=96x20+18+27
SCORE_TEXT=130x22+196+4
HUD_TEXT_MAX_PCT=2
# The keys the attempt presses, as bits of the pad word after the default
# bindings.
PRESSED_BITS=("Right 0x4" "Up 0x8" "X 0x20")

# The run's inputs, one "count pad escape" row each, pad in hex.
inputs() { awk '/^inputs:/ { on = 1; next } /^[a-z-]+:/ { on = 0 } on' "$1"; }

# pad_has FILE BIT: some pass of the run read BIT in the pad word.
pad_has() {
    inputs "$1" | awk -v bit="$(($2))" '
        function hex(s,  n, i) { n = 0; s = tolower(s)
            for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return n }
        { if (int(hex($2) / bit) % 2) found = 1 }
        END { exit !found }'
}

# The attempt, given up with Escape, kept: a restart of more than a moment.
restart_recorded() {
    awk '/^passes:/ { p = $2 } /^outcome: restart$/ { r = 1 } END { exit !(r && p >= 30) }' "$SAVED" 2>/dev/null
}

# From the stage's start: Right, Up and X held together until the view
# has scrolled (each read by many passes, whatever the game's pace), a
# pause of two seconds, Right until the time has ticked, then Escape.
attempt_to_escape() {
    xdotool keydown Right keydown Up keydown x
    poll 20 scrolled_since "$1" || { xdotool keyup x keyup Up keyup Right; die "the view did not scroll while Right was held: ${PCT:-?}% of the tiles changed"; }
    xdotool keyup x keyup Up keyup Right
    shot before-pause
    play_brightness "$LAST_SHOT"
    xdotool key p
    poll 10 paused || die "P did not pause: the field at ${RATIO:-?} of its brightness in play"
    sleep 2  # the pause's length, not a wait for the game
    xdotool key p
    poll 10 resumed || die "P again did not resume: the field at ${RATIO:-?} of its brightness in play"
    note "paused for 2 s and resumed"
    local resumed_at=$LAST_SHOT
    hold_until Right 20 time_ticked_since "$resumed_at" ||
        die "the time did not run on while Right was held after the pause: ${PCT:-?}% of its area changed"
    xdotool key Escape
    poll 10 restart_recorded
}

desktop_to_sim() {
    SAVED=$WORK/xdg-data/tovak-action/last-run.txt
    start_game desktop
    answer_box 起動オプション Return
    expect_title
    expect_stage_after_space
    local start=$LAST_SHOT
    echo "$PX $PY" >"$WORK/desktop.origin"
    focus "$WIN"
    # Escape held over two passes (its tap slowed by a loaded machine)
    # restarts twice, and the second attempt, one pass long, is kept: the
    # attempt is played again then.
    local try
    for try in 1 2 3; do
        attempt_to_escape "$start" && break
        [ "$try" -lt 3 ] || die "no run of the attempt with 'outcome: restart' in $SAVED after Escape in play: $(grep -E '^(passes|outcome):' "$SAVED" 2>/dev/null | tr '\n' ' ')"
        note "Escape restarted more than once: the attempt again"
        poll 10 back_at "$start" || die "Escape did not bring the view back to the stage's start"
    done
    cp "$SAVED" "$WORK/desktop.run"
    # The restarted attempt has played when its time has ticked: its
    # first pass was long before.
    poll 10 back_at "$start" || die "Escape did not bring the view back to the stage's start: ${PCT:-?}% of the tiles differ"
    local restarted=$LAST_SHOT
    poll 10 time_ticked_since "$restarted" || die "the time did not run in the restarted attempt"
    # The attempt the restart began is cut off by the close: kept as a quit.
    close_and_expect_exit button
    grep -qx 'outcome: quit' "$SAVED" ||
        die "the attempt going on when the window closed was not kept as a quit: $(grep '^outcome:' "$SAVED")"
    local quit_out quit_rc=0
    quit_out=$("$SIM" --data "$ROOT" --replay "$SAVED" 2>&1) || quit_rc=$?
    [ "$quit_rc" = 0 ] && [[ "$quit_out" == "stage 1: quit after "*", as recorded" ]] ||
        die "tovak-sim --replay of the attempt cut off by the close: exit $quit_rc: $quit_out"
    local key bit
    for key in "${PRESSED_BITS[@]}"; do
        read -r key bit <<<"$key"
        pad_has "$WORK/desktop.run" "$bit" || die "no pass of the recorded run read $key ($bit in the pad word), though the key was held"
    done
    inputs "$WORK/desktop.run" | tail -1 | awk '{ exit $3 != 1 }' ||
        die "the recorded run's last pass did not read Escape: $(inputs "$WORK/desktop.run" | tail -1)"
    note "last-run.txt: $(grep -c . "$WORK/desktop.run") lines, $(grep '^passes:' "$WORK/desktop.run"), Right, Up, X and Escape read"

    local out rc=0
    out=$("$SIM" --data "$ROOT" --replay "$WORK/desktop.run" 2>&1) || rc=$?
    [ "$rc" = 0 ] || die "tovak-sim --replay of the desktop's run: exit $rc: $out"
    [[ "$out" == "stage 1: restart after "*", as recorded" ]] ||
        die "tovak-sim --replay of the desktop's run says '$out', not 'stage 1: restart after N passes, as recorded'"
    note "tovak-sim: $out"
}

replay_ended() { [ -s "$WORK/replay.out" ]; }

sim_to_desktop() {
    local ms want
    ms=$(awk '/^time-ms:/ { print $2 }' "$MACHINE_RUN")
    [ -n "$ms" ] || die "$MACHINE_RUN claims no clear time"
    want=$(printf 'stage 1: clear in %d.%03d s, as recorded' $((ms / 1000)) $((ms % 1000)))
    # The game's stdout alone goes to replay.out; start_game appends the
    # game's path, which this wrapper takes as $2.
    # shellcheck disable=SC2016 # expanded by that shell
    start_game replay sh -c 'exec "$2" --windowed --replay "$0" >"$1"' "$MACHINE_RUN" "$WORK/replay.out"
    poll "$WINDOW_TIMEOUT" locate_game || die "no replay window (log: $(tail -3 "$WORK/replay.log"))"
    poll "$WINDOW_TIMEOUT" hud_shown || die "the replay shows no stage HUD: ${PCT:-?}% of the band differs"
    local start=$LAST_SHOT
    echo "$PX $PY" >"$WORK/replay.origin"
    focus "$WIN"
    local pressed
    pressed=$(now_ms)
    xdotool keydown f
    poll 20 scrolled_since "$start" || { xdotool keyup f; die "the replay's view did not scroll: ${PCT:-?}% of the tiles changed"; }
    note "mid-replay the view has scrolled ($PCT% of the tiles changed)"
    if ! poll "$REPLAY_TIMEOUT" replay_ended; then
        xdotool keyup f
        shot no-line
        xdotool key Escape
        poll "$EXIT_TIMEOUT" game_ended || die "no line on stdout $REPLAY_TIMEOUT s into the replay, and Escape did not end it"
        grep -qxF "$want" "$WORK/replay.out" &&
            die "'$want' reached stdout only when the game ended, not while its final panel waited for a key: the line was left in stdout's buffer"
        die "no line on stdout $REPLAY_TIMEOUT s into the replay (after Escape: '$(cat "$WORK/replay.out")')"
    fi
    xdotool keyup f
    note "the replay ended $(($(now_ms) - pressed)) ms after F went down"
    shot end-panel
    game_ended && die "the game ended on its own, without waiting on its final panel (exit $(cat "$WORK/replay.rc"))"
    xdotool key Escape
    poll "$EXIT_TIMEOUT" game_ended || die "still running $EXIT_TIMEOUT s after Escape on the final panel"
    [ "$(cat "$WORK/replay.out")" = "$want" ] || die "stdout says '$(cat "$WORK/replay.out")', not '$want'"
    local rc
    rc=$(cat "$WORK/replay.rc")
    [ "$rc" = 0 ] || die "exit status $rc after the replay (log: $(tail -3 "$WORK/replay.log"))"
    note "the window's replay: $want; exit 0 after Escape"
}

# A replay whose window is closed before its run ends says where it
# stopped and exits 3.
replay_stopped() {
    # shellcheck disable=SC2016 # expanded by that shell
    start_game stopped sh -c 'exec "$2" --windowed --replay "$0" >"$1"' "$MACHINE_RUN" "$WORK/stopped.out"
    poll "$WINDOW_TIMEOUT" locate_game || die "no replay window (log: $(tail -3 "$WORK/stopped.log"))"
    poll "$WINDOW_TIMEOUT" hud_shown || die "the replay shows no stage HUD: ${PCT:-?}% of the band differs"
    "$CLOSE_WINDOW" "$(game_window)" || die "cannot send the close request"
    poll "$EXIT_TIMEOUT" game_ended || die "still running $EXIT_TIMEOUT s after the close"
    local rc out
    rc=$(cat "$WORK/stopped.rc")
    out=$(cat "$WORK/stopped.out")
    [ "$rc" = 3 ] || die "exit status $rc after the replay's window closed, not 3 (stdout: $out)"
    [[ "$out" =~ ^"stage 1: stopped at pass "([0-9]+)" of 770, not played to its end"$ ]] &&
        [ "${BASH_REMATCH[1]}" -lt 770 ] || die "stdout says '$out', not 'stage 1: stopped at pass N of 770, not played to its end'"
    note "closed mid-replay: exit 3, '$out'"
}

# The HUD's fixed texts, "PlayerHP :" and "Score : 0", in the window's
# replay as in play: the same font at the same size. Compares the first
# frames the two runs above kept, each where its picture lay.
same_hud() {
    local region play replay pcts=""
    RUN=hud
    if [ ! -e "$WORK/desktop.origin" ] || [ ! -e "$WORK/replay.origin" ]; then
        die "needs the first frames of desktop_to_sim and sim_to_desktop"
    fi
    for region in "$HP_LABEL" "$SCORE_TEXT"; do
        read -r PX PY <"$WORK/desktop.origin"
        play=$(area "$WORK/desktop-stage-start.png" "$region")
        read -r PX PY <"$WORK/replay.origin"
        replay=$(area "$WORK/replay-stage-start.png" "$region")
        PCT=$(diff_pct "$replay" "$play") || exit 1
        lt "$PCT" "$HUD_TEXT_MAX_PCT" || die "the replay's HUD text at $region differs from play's in $PCT% of its pixels"
        pcts+=" $PCT%"
    done
    note "the replay draws the HUD's texts as play does (differing:$pcts)"
}

begin_session e2e-recorded-runs
[ -x "$SIM" ] || die "no tovak-sim at $SIM"
make_expected_pictures
failed=()
runs=(desktop_to_sim sim_to_desktop same_hud replay_stopped)
# E2E_RUNS="run ..." picks some of them, for a quick try by hand.
[ -z "${E2E_RUNS:-}" ] || read -ra runs <<<"$E2E_RUNS"
for run in "${runs[@]}"; do
    ( "$run" ) || { failed+=("$run"); stop_game; }
done
[ ${#failed[@]} -eq 0 ] || die "failed: ${failed[*]}"
