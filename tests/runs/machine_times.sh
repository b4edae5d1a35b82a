#!/usr/bin/env bash
# The machine's time of each stage, shown on the records screen, is the
# prover's: each shipped run is a clear of as many passes as the prover's
# best clear of its stage at turret phase 0 (the phase time attack plays).
# usage: machine_times.sh STAGECHECK [DATA_DIR]
set -euo pipefail
stagecheck=$1
data=${2:-.}
report=$("$stagecheck" --data "$data" --phases 1 --jobs 2) || { echo "$report"; exit 1; }
status=0
for n in 1 2 3 4 5 6 7 8 9 10; do
  run="$data/runs/stage$n.run"
  proven=$(sed -n "s/^stage$n\.txt phase 0: ok, \([0-9]*\) passes.*/\1/p" <<<"$report")
  kept=$(awk '/^passes:/ { print $2 }' "$run")
  outcome=$(awk '/^outcome:/ { print $2 }' "$run")
  if [ -z "$proven" ] || [ "$proven" != "$kept" ] || [ "$outcome" != clear ]; then
    echo "stage $n: the prover's best clear takes ${proven:-no} passes; $run is a $outcome of $kept" >&2
    status=1
  else
    echo "stage $n: $kept passes, as proven"
  fi
done
exit $status
