#!/bin/bash
# tovak-action --stage FILE: each bad file gives exit status 2 and one line
# on stderr naming the file and what is wrong; a good one starts the game,
# which a SIGTERM then ends normally.
# usage: run_stage_option.sh GAME WORK   (run from the source folder)
set -u
GAME=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# stage_text ROWS LINE_END: ROWS lines of a flat 20-column stage (goal
# tiles in the last column, ground on the twelfth line).
stage_text() {
    local rows=$1 end=$2 r
    for ((r = 1; r <= rows; ++r)); do
        if ((r == 12)); then printf '11111111111111111112%b' "$end"
        elif ((r >= 8)); then printf '00000000000000000002%b' "$end"
        else printf '00000000000000000000%b' "$end"
        fi
    done
}

stage_text 12 '\r\n' >"$WORK/good.txt"
stage_text 12 '\n' >"$WORK/lone-lf.txt"
stage_text 11 '\r\n' >"$WORK/eleven.txt"
stage_text 12 '\r\n' | sed '3s/^\(....\)0/\1x/' >"$WORK/not-a-tile.txt"
head -c 70000 /dev/zero | tr '\0' '0' >"$WORK/too-big.txt"

# name | file | what the line must say after "tovak-action: FILE: "
cases=(
    "missing|$WORK/none.txt|No such file or directory"
    "lone LF|$WORK/lone-lf.txt|line 1: lone LF"
    "11 lines|$WORK/eleven.txt|11 lines, not 12"
    "not a tile|$WORK/not-a-tile.txt|line 3, column 5: byte 0x78 is not a tile"
    "too big|$WORK/too-big.txt|too long to be a stage file"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name file want <<<"$c"
    rc=0
    "$GAME" --windowed --stage "$file" >"$WORK/out" 2>"$WORK/err" </dev/null || rc=$?
    [ "$rc" = 2 ] || fail "$name: exit status $rc, not 2"
    [ ! -s "$WORK/out" ] || fail "$name: wrote to stdout: $(cat "$WORK/out")"
    [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$name: stderr is not one line: $(cat "$WORK/err")"
    grep -qF -- "tovak-action: $file: $want" "$WORK/err" ||
        fail "$name: stderr says '$(cat "$WORK/err")', not 'tovak-action: $file: $want...'"
done

rc=0
"$GAME" --stage >"$WORK/out" 2>"$WORK/err" </dev/null || rc=$?
[ "$rc" = 2 ] && grep -q -- "--stage: needs a stage file" "$WORK/err" ||
    fail "--stage alone: exit $rc, stderr '$(cat "$WORK/err")'"

# A good file: the game starts and keeps running until told to end. That
# it plays the stage is shown in a real window (tests/e2e/run_time_attack.sh).
# The signal is sent once the game's signal watcher has blocked SIGTERM
# for itself, however slowly the machine starts it.
term_watched() {
    local mask
    mask=$(awk '/^SigBlk:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
"$GAME" --windowed --stage "$WORK/good.txt" >"$WORK/out" 2>"$WORK/err" </dev/null &
pid=$!
for ((i = 0; i < 300; ++i)); do
    term_watched "$pid" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null && term_watched "$pid"; then
    kill -TERM "$pid"
    rc=0
    wait "$pid" || rc=$?
    [ "$rc" = 0 ] || fail "good file: exit status $rc after SIGTERM; stderr: $(cat "$WORK/err")"
elif kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    fail "good file: the game never watched for SIGTERM in 30 s"
else
    rc=0
    wait "$pid" || rc=$?
    fail "good file: the game ended by itself (exit $rc); stderr: $(cat "$WORK/err")"
fi
[ ! -s "$WORK/err" ] || fail "good file: stderr: $(cat "$WORK/err")"

[ "$failed" = 0 ] && echo "PASS: --stage: five bad files refused, a good one started and ended by SIGTERM"
exit "$failed"
