#!/usr/bin/env bash
# Remakes the machine's runs (runs/, shipped with the game as the times to
# beat; their digests in tests/runs): the stage prover's clear of
# each shipped stage (turret phase 0) recorded as a run file, and beside it
# the digest of every pass of its replay. Run it when a change is meant to
# alter the game's play, drawing or sound, and say why in the commit.
# usage: scripts/remake-machine-runs.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${TOVAK_BUILD_DIR:-build}}"
out=tests/runs
runs=runs
solutions="$(mktemp -d)"
trap 'rm -rf "$solutions"' EXIT

"$build/stagecheck" --phases 1 --solutions "$solutions"
mkdir -p "$out" "$runs"
for n in 1 2 3 4 5 6 7 8 9 10; do
  script="$solutions/stage$n-phase0.txt"
  # The script's first line names the options that replay it.
  read -r -a options <<< "$(head -n 1 "$script" | sed -n 's/^# tovak-sim //p')"
  "$build/tovak-sim" "${options[@]}" --record "$runs/stage$n.run" > /dev/null
  "$build/tovak-sim" --replay "$runs/stage$n.run" --write-digests "$out/stage$n.digests"
done
