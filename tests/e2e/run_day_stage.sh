#!/usr/bin/env bash
# The day's stage in a real window: D on the title and --daily on the
# command line both play the stage stagecheck --generate makes for today's
# UTC date. Escape in play ends an attempt, and last-run.txt names the
# stage it was played on by the file's SHA-256.
#
# usage: run_day_stage.sh GAME CLOSE_WINDOW_HELPER STAGECHECK WORK_DIR
# On failure the screenshots and logs stay in WORK_DIR.
set -euo pipefail

GAME=$(realpath "$1")
CLOSE_WINDOW=$2
STAGECHECK=$(realpath "$3")
WORK=$(realpath -m "$4")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

# Making and proving a stage takes seconds on a quiet machine, minutes on
# a loaded one.
MAKE_TIMEOUT=600

last_run_names_day() {
    grep -qx "stage: $DAY_SHA" "$WORK/xdg-data/tovak-action/last-run.txt" 2>/dev/null
}

played_on_the_day() {
    rm -f "$WORK/xdg-data/tovak-action/last-run.txt"
    xdotool key Escape
    poll 15 last_run_names_day ||
        die "last-run.txt does not name the day's stage $DAY_SHA: $(grep '^stage:' "$WORK/xdg-data/tovak-action/last-run.txt" 2>/dev/null || echo 'no last-run.txt')"
}

title_d() {
    start_game title-d sh -c 'exec "$1" --windowed' sh
    expect_title
    focus "$WIN"
    xdotool key d
    poll "$MAKE_TIMEOUT" hud_shown || die "D on the title: no stage HUD within $MAKE_TIMEOUT s"
    note "D made today's stage and play began"
    played_on_the_day
    note "the attempt was on today's stage ($DAY_SHA)"
    close_and_expect_exit button
}

daily_flag() {
    start_game daily sh -c 'exec "$1" --windowed --daily' sh
    poll "$MAKE_TIMEOUT" have_game_window || die "--daily: no window within $MAKE_TIMEOUT s"
    expect_title
    expect_stage_after_space
    played_on_the_day
    note "--daily played the same stage"
    close_and_expect_exit button
}

begin_session e2e-day-stage
make_expected_pictures
DAY=$(date -u +%F)
"$STAGECHECK" --generate "$DAY" --out "$WORK/day.txt" >"$WORK/generate.log" 2>&1 || die "stagecheck --generate $DAY failed: $(cat "$WORK/generate.log")"
DAY_SHA=$(sha256sum "$WORK/day.txt" | cut -d' ' -f1)
note "stagecheck made $DAY: $DAY_SHA"
failed=()
for run in title_d daily_flag; do
    ( "$run" ) || { failed+=("$run"); stop_game; break; }
done
[ ${#failed[@]} -eq 0 ] || die "failed: ${failed[*]}"
