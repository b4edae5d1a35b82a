#!/usr/bin/env bash
# Runs the real game under valgrind in a virtual X display for a short
# session (the title, then stage 1 walking right), closes the window, and
# fails on any memory error or definite leak that the suppression file
# does not put down to the libraries and the GL driver.
#
# usage: run_valgrind.sh GAME CLOSE_WINDOW_HELPER WORK_DIR SUPPRESSIONS
# On failure the valgrind logs and screenshots stay in WORK_DIR. More
# valgrind options may come in VALGRIND_EXTRA, e.g. --gen-suppressions=all
# to write entries for a new library's noise.
set -euo pipefail

GAME=$1
CLOSE_WINDOW=$2
WORK=$3
SUPPRESSIONS=$4
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

# Under valgrind the game starts in about half a minute and its exit waits
# for the leak search.
WINDOW_TIMEOUT=180
EXIT_TIMEOUT=180
TITLE_SECONDS=4
WALK_SECONDS=6

# figure LOG KIND: bytes of the leak summary line KIND ("definitely lost").
figure() {
    local line
    line=$(grep -m1 "$2:" "$1" || true)
    [ -n "$line" ] || { echo 0; return; }  # "All heap blocks were freed"
    echo "$line" | awk -F': *' '{ split($2, a, " "); gsub(",", "", a[1]); print a[1] }'
}

errors() { grep -m1 'ERROR SUMMARY:' "$1" | awk '{ print $4 }'; }

report_logs() {
    local log failed=0 main="$WORK/valgrind.$GAME_PID.log"
    [ -s "$main" ] || die "no valgrind log of the game (pid $GAME_PID)"
    for log in "$WORK"/valgrind.*.log; do
        local who="forked child"
        [ "$log" = "$main" ] && who="game"
        grep -q 'ERROR SUMMARY:' "$log" || die "valgrind log $log is incomplete"
        echo "$who ($(basename "$log")): definitely lost $(figure "$log" "definitely lost") B," \
            "indirectly lost $(figure "$log" "indirectly lost") B, possibly lost $(figure "$log" "possibly lost") B," \
            "still reachable $(figure "$log" "still reachable") B, suppressed $(figure "$log" "suppressed") B;" \
            "errors $(errors "$log") ($(grep -m1 'ERROR SUMMARY:' "$log" | sed 's/.*(suppressed: //; s/)//') suppressed)"
        [ "$(figure "$log" "definitely lost")" = 0 ] && [ "$(errors "$log")" = 0 ] || failed=1
    done
    [ "$failed" -eq 0 ] || die "valgrind found errors or definite leaks; see $WORK/valgrind.*.log"
}

begin_session valgrind
require_tools valgrind
[ -r "$SUPPRESSIONS" ] || die "no suppression file at $SUPPRESSIONS"
make_expected_pictures

# --keep-debuginfo names the GL driver's frames even after it is unloaded
# at exit, so its leaks can be told from ours.
start_game valgrind valgrind --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite --keep-debuginfo=yes --num-callers=40 \
    --suppressions="$SUPPRESSIONS" --log-file="$WORK/valgrind.%p.log" ${VALGRIND_EXTRA:-}
answer_box 起動オプション Return
expect_title
sleep "$TITLE_SECONDS"  # time spent on the title, not a wait for anything
expect_stage_after_space
focus "$WIN"
xdotool keydown Right
sleep "$WALK_SECONDS"
xdotool keyup Right
shot walked
close_and_expect_exit button
report_logs
