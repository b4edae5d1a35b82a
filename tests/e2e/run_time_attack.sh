#!/usr/bin/env bash
# Time attack in a real window: R on the title shows the records screen,
# Enter starts time attack on stage 1, Right held reaches the goal, the
# end screen shows, then the records screen with the new time in the
# stage's "Yours" cell; records.txt keeps it beside its run, and the game
# closed and opened again shows the same time.
# Stage 1 is swapped for a short flat one (the game runs from a folder of
# its own holding it, the media and the other stages), so one held key
# clears it in a few seconds.
#
# usage: run_time_attack.sh GAME CLOSE_WINDOW_HELPER WORK_DIR
# On failure the screenshots and logs stay in WORK_DIR.
set -euo pipefail

GAME=$(realpath "$1")  # started from the folder of its own
CLOSE_WINDOW=$2
WORK=$(realpath -m "$3")  # the game takes XDG folders only when absolute
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

PANEL_COLOUR="rgb(16,24,48)"
# The records screen's panel left of its rows (the arrow is drawn from
# x = 80, the notes from x = 70): panel colour only. The end screen's panel, over the dimmed last
# frame, left of its texts.
RECORDS_STRIP=20x420+44+90
END_STRIP=20x180+204+220
# Stage 1's "Yours" cell on the records screen.
YOURS_CELL=120x26+286+104
CELL_MIN_PCT=1
STAGE_COLUMNS=30
CLEAR_TIMEOUT=30

# all_panel STRIP: every pixel of the strip is the panels' colour.
all_panel() {
    local size=${1%%+*} w h n
    w=${size%%x*} h=${size#*x}
    n=$(count_colour "$(area "$LAST_SHOT" "$1")" "$PANEL_COLOUR")
    [ "$n" -eq $((w * h)) ]
}

records_shown() { locate_game && shot records && all_panel "$RECORDS_STRIP"; }
end_shown() { locate_game && shot end && all_panel "$END_STRIP" && ! all_panel "$RECORDS_STRIP"; }
# The end screen stays three seconds of the game's time, which a loaded
# machine's screenshots can miss: the records screen after it also ends
# the wait, and says whether it was caught.
end_or_records_shown() {
    END_SEEN=0
    if end_shown; then END_SEEN=1; return 0; fi
    all_panel "$RECORDS_STRIP"
}

# The game's own folder: the shipped media and stages, stage 1 short.
make_data() {
    DATA=$WORK/data
    mkdir -p "$DATA/MapData"
    ln -s "$ROOT/media" "$DATA/media"
    cp MapData/stage*.txt "$DATA/MapData/"
    local sky ground
    sky=$(printf '0%.0s' $(seq "$STAGE_COLUMNS"))
    ground=$(printf '1%.0s' $(seq "$STAGE_COLUMNS"))
    { for _ in $(seq 11); do printf '%s\r\n' "$sky"; done; printf '%s\r\n' "$ground"; } >"$DATA/MapData/stage1.txt"
    STAGE_SHA=$(sha256sum "$DATA/MapData/stage1.txt" | cut -d' ' -f1)
}

start_in_data() {
    # shellcheck disable=SC2016 # expanded by that shell
    start_game "$1" sh -c 'cd "$0" && exec "$1" --windowed' "$DATA"
    expect_title
}

set_record() {
    start_in_data attack
    focus "$WIN"
    xdotool key r
    poll 10 records_shown || die "R on the title did not show the records screen"
    cp "$LAST_SHOT" "$WORK/records-before.png"
    echo "$PX $PY" >"$WORK/origin"
    note "R showed the records screen"
    xdotool key Return
    poll 10 hud_shown || die "Enter on stage 1 did not start time attack: no stage HUD"
    note "time attack began"
    hold_until Right "$CLEAR_TIMEOUT" end_or_records_shown ||
        die "Right held $CLEAR_TIMEOUT s: no end screen of the attempt, nor the records screen after it"
    if [ "$END_SEEN" = 1 ]; then
        note "the goal reached: the end screen shows"
    else
        note "the goal reached: the records screen came before a screenshot caught the end screen"
    fi
    poll 10 records_shown || die "the end screen did not give way to the records screen"
    cp "$LAST_SHOT" "$WORK/records-after.png"
    PCT=$(diff_pct "$(area "$WORK/records-after.png" "$YOURS_CELL")" "$(area "$WORK/records-before.png" "$YOURS_CELL")") ||
        exit 1
    lt "$CELL_MIN_PCT" "$PCT" || die "stage 1's 'Yours' cell did not change after the clear ($PCT% differs)"
    note "stage 1's 'Yours' cell shows the new time ($PCT% of it changed)"

    local records=$WORK/xdg-data/tovak-action/records.txt clear=$WORK/xdg-data/tovak-action/last-clear.txt ms
    [ -f "$records" ] || die "no records.txt after a record"
    ms=$(awk '/^time-ms:/ { print $2 }' "$clear")
    grep -qx "stage $STAGE_SHA $ms a" "$records" || die "records.txt does not hold stage 1's clear in $ms ms: $(cat "$records")"
    cmp -s "$clear" "$WORK/xdg-data/tovak-action/best-$STAGE_SHA-a.run" || die "the record's run is not the clear's"
    note "records.txt: stage 1 in $ms ms, its run kept beside"
    close_and_expect_exit button
}

record_kept() {
    start_in_data again
    focus "$WIN"
    xdotool key r
    poll 10 records_shown || die "R on the title did not show the records screen"
    local before_x before_y
    read -r before_x before_y <"$WORK/origin"
    PCT=$(diff_pct "$(area "$LAST_SHOT" "$YOURS_CELL")" \
        "$(PX=$before_x PY=$before_y area "$WORK/records-after.png" "$YOURS_CELL")") || exit 1
    [ "$PCT" = 0.00 ] || die "after a restart of the game, stage 1's 'Yours' cell differs from the record's in $PCT%"
    note "the game opened again shows the same time"
    close_and_expect_exit button
}

# tovak-action --stage FILE plays that stage: Space on the title, Right
# held to its goal, a record kept under the file's SHA-256, and the clear
# ends the game as the last stage's does, back on the title.
stage_recorded() { grep -q "$STAGE_RECORD" "$WORK/xdg-data/tovak-action/records.txt" 2>/dev/null; }

stage_alone_played() {
    local file=$WORK/alone.txt r sha records=$WORK/xdg-data/tovak-action/records.txt
    for r in $(seq 12); do
        if [ "$r" = 12 ]; then printf '11111111111111111112\r\n'
        elif [ "$r" -ge 8 ]; then printf '00000000000000000002\r\n'
        else printf '00000000000000000000\r\n'
        fi
    done >"$file"
    sha=$(sha256sum "$file" | cut -d' ' -f1)
    rm -f "$records"
    # shellcheck disable=SC2016 # expanded by that shell
    start_game alone sh -c 'exec "$1" --windowed --stage "$0"' "$file"
    expect_title
    expect_stage_after_space
    STAGE_RECORD="^stage $sha [0-9]* a\$"
    hold_until Right "$CLEAR_TIMEOUT" stage_recorded ||
        die "Right held $CLEAR_TIMEOUT s: no record of the stage under its SHA-256 $sha: $(cat "$records" 2>/dev/null || echo 'no records.txt')"
    note "the stage given with --stage was cleared: its record is kept under its SHA-256"
    expect_title
    close_and_expect_exit button
}

begin_session e2e-time-attack
make_expected_pictures
make_data
failed=()
runs=(set_record record_kept stage_alone_played)
[ -z "${E2E_RUNS:-}" ] || read -ra runs <<<"$E2E_RUNS"
for run in "${runs[@]}"; do
    ( "$run" ) || { failed+=("$run"); stop_game; break; }
done
[ ${#failed[@]} -eq 0 ] || die "failed: ${failed[*]}"
