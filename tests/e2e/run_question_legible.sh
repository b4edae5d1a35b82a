#!/usr/bin/env bash
# The start-up question has words a player can read, whatever the locale:
# the system's box draws with the server's core fonts and only in a UTF-8
# locale, so under LANG=C the game must ask in its own window. Each box is
# cut from a screenshot and its light pixels counted: a box without words
# has none (its background and buttons are dark).
# usage: run_question_legible.sh GAME CLOSE_WINDOW_HELPER WORK_DIR
set -euo pipefail

GAME=$1
CLOSE_WINDOW=$2
WORK=$3
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
cd "$ROOT"

# Fewer than this many light pixels cannot spell the question (its seven
# characters of caption and fourteen of text are several hundred).
MIN_LIT=300
CAPTION=起動オプション

require_tools Xvfb xdotool xwininfo import convert
mkdir -p "$WORK"
trap stop_all EXIT
start_display

lit_pixels() {
    convert "$1" -colorspace Gray -threshold 60% -format '%[fx:round(mean*w*h)]' info:
}

for locale in C C.UTF-8; do
    start_game "question-$locale" env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE LANG="$locale"
    wait_box "$CAPTION"
    sleep 0.5  # drawn once mapped
    shot "box"
    GEOMETRY=$(window_geometry "$BOX")
    convert "$LAST_SHOT" -crop "$GEOMETRY" +repage "$WORK/$RUN-crop.png"
    LIT=$(lit_pixels "$WORK/$RUN-crop.png")
    note "box $GEOMETRY: $LIT light pixels"
    [ "$LIT" -ge "$MIN_LIT" ] || die "the question under LANG=$locale has $LIT light pixels: no words to read (see $WORK/$RUN-crop.png)"
    kill -TERM "$GAME_PID"
    poll "$EXIT_TIMEOUT" game_ended || die "the game did not end on SIGTERM"
done
echo "PASS: the question is legible under LANG=C and LANG=C.UTF-8"
