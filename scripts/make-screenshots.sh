#!/usr/bin/env bash
# Remakes the README's two pictures from the real game in a virtual X
# display: the title, and play on a later stage with enemies and the HUD.
# Run it after any change of art; it needs a build of the game and the
# test tools (scripts/install-deps.sh --test).
#
# usage: scripts/make-screenshots.sh [BUILD_DIR]     (default: build)
# The later stage is shown by giving the game a copy of the stages whose
# first file is that stage (the HUD names no stage number), so no key
# script has to clear the stages before it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$ROOT/docs/screenshots
STAGE=6
# How long the player runs right, jumping and firing; of the pictures taken
# after the first SKIP_MS the busiest, the fewest sky pixels, is kept. The
# stage's first walkers reach a player who runs on blindly within seconds,
# so the run is short.
RUN_MS=4000
SKIP_MS=600
WORK=$(mktemp -d)
GAME=$BUILD/tovak-action
CLOSE_WINDOW=$BUILD/tests/e2e/e2e_close_window
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/screens.sh"
cd "$ROOT"

in_play() {
    PCT=$(diff_pct "$1[$HUD_SIZE+$PX+$PY]" "$WORK/hud-expected.png") && lt "$PCT" "$HUD_MAX_PCT"
}

# Pixels of the play field (under the HUD, above the floor) that are not
# sky: tiles, enemies, shots, the player.
busy() {
    local field="$1[${PICTURE_W}x$((PICTURE_H - 110))+$PX+$((PY + 60))]"
    echo $(($(identify -format '%[fx:w*h]' "$field") - $(count_colour "$field" "$SKY")))
}

# The picture alone, out of the whole screen, kept small.
keep() {
    convert "$(picture)" -strip -define png:compression-level=9 "$OUT/$1"
    echo "wrote docs/screenshots/$1 ($(stat -c %s "$OUT/$1") bytes)"
}

begin_session screenshots
make_expected_pictures
mkdir -p "$OUT" "$WORK/data/MapData"
ln -s "$ROOT/media" "$WORK/data/media"
cp MapData/stage*.txt "$WORK/data/MapData/"
cp "MapData/stage$STAGE.txt" "$WORK/data/MapData/stage1.txt"
printf '#!/bin/sh\ncd "%s" && exec "%s" --windowed\n' "$WORK/data" "$BUILD/tovak-action" >"$WORK/launch.sh"
chmod +x "$WORK/launch.sh"
GAME=$WORK/launch.sh

start_game screenshots
expect_title
keep title.png
expect_stage_after_space
focus "$WIN"
xdotool keydown Right
skip=$(($(now_ms) + SKIP_MS))
end=$(($(now_ms) + RUN_MS))
SKY=$(convert media/back.png -format '%[pixel:p{0,0}]' info:)
best=-1 n=0
while [ "$(now_ms)" -lt "$end" ]; do
    xdotool keydown x keydown Up && sleep 0.15 && xdotool keyup x keyup Up
    [ "$(now_ms)" -ge "$skip" ] || continue
    n=$((n + 1))
    shot "play-$n"
    in_play "$LAST_SHOT" || continue
    score=$(busy "$LAST_SHOT")
    if [ "$score" -gt "$best" ]; then best=$score BEST=$LAST_SHOT; fi
done
xdotool keyup Right
[ "$best" -ge 0 ] || die "no picture of play was taken"
LAST_SHOT=$BEST
keep play.png
close_and_expect_exit button
