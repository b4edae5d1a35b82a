#!/bin/bash
# Files past their bound, given to every desktop reader of their kind: each
# is refused with exit status 2 (stagecheck: its FAIL line) in the words the
# page uses for the same file (tests/web/hostile.test.mjs), naming the bound.
# usage: input_bounds.sh GAME SIM STAGECHECK WORK   (run from the source folder)
set -u
GAME=$1
SIM=$2
STAGECHECK=$3
WORK=$4
rm -rf "$WORK"
mkdir -p "$WORK"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# A stage followed by 5 MiB of padding; a run followed by 64 MiB of it; a
# run whose pass count no run can hold.
{ cat MapData/stage1.txt; head -c $((5 << 20)) /dev/zero | tr '\0' '0'; } >"$WORK/padded.txt"
{ cat runs/stage1.run; head -c $((64 << 20)) /dev/zero | tr '\0' '#'; } >"$WORK/huge.run"
sed 's/^passes: 770$/passes: 2000000000/' runs/stage1.run >"$WORK/passes.run"
passes_line=$(grep -n '^passes: ' runs/stage1.run | cut -d: -f1)

# name | command | status | the one line it must print on stderr (stdout for stagecheck)
cases=(
    "game --stage|$GAME --windowed --stage $WORK/padded.txt|2|tovak-action: $WORK/padded.txt: too long to be a stage file (more than 64 KiB)"
    "stagecheck|$STAGECHECK --data . $WORK/padded.txt|1|padded.txt: FAIL too long to be a stage file (more than 64 KiB)"
    "game --replay|$GAME --windowed --replay $WORK/huge.run|2|tovak-action: $WORK/huge.run: longer than 4194304 bytes, not a run file"
    "tovak-sim --replay|$SIM --data . --replay $WORK/huge.run|2|tovak-sim: $WORK/huge.run: longer than 4194304 bytes, not a run file"
    "game --replay, passes|$GAME --windowed --replay $WORK/passes.run|2|tovak-action: $WORK/passes.run: line $passes_line: passes: 2000000000 is more than the 8192 a run can hold"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name command status want <<<"$c"
    rc=0
    $command >"$WORK/out" 2>"$WORK/err" </dev/null || rc=$?
    [ "$rc" = "$status" ] || fail "$name: exit status $rc, not $status"
    said=$WORK/err
    [[ $name == stagecheck ]] && said=$WORK/out
    grep -qxF -- "$want" "$said" || fail "$name: said '$(cat "$WORK/out" "$WORK/err")', not '$want'"
done

[ "$failed" = 0 ] && echo "PASS: stage and run files past their bound refused by the game, tovak-sim and stagecheck"
exit "$failed"
