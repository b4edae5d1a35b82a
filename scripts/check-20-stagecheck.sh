#!/usr/bin/env bash
# Proves that every shipped stage can be cleared, then replays one proof of
# each through tovak-sim: its trace must reach the clear screen (scene 6)
# on that stage and never show the miss screen (scene 8). The report table
# keeps each stage's pace in the log.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOVAK_BUILD_DIR:-build}"
solutions="$(mktemp -d)"
trap 'rm -rf "$solutions"' EXIT

"$build/stagecheck" --report --solutions "$solutions"

for n in 1 2 3 4 5 6 7 8 9 10; do
  script="$solutions/stage$n-phase0.txt"
  if [ ! -f "$script" ]; then
    echo "stage$n: no solution written" >&2
    exit 1
  fi
  # The script's first line names the options that replay it.
  read -r -a options <<< "$(head -n 1 "$script" | sed -n 's/^# tovak-sim //p')"
  trace="$("$build/tovak-sim" "${options[@]}" --trace)"
  if ! grep -q "\"scene\":6,\"stageIndex\":$((n - 1))," <<< "$trace"; then
    echo "stage$n: the replay of $script never reaches the clear screen" >&2
    exit 1
  fi
  if grep -q '"scene":8,' <<< "$trace"; then
    echo "stage$n: the replay of $script shows the miss screen" >&2
    exit 1
  fi
  echo "stage$n: replay reaches the clear screen"
done
