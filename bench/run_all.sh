#!/usr/bin/env bash
# Builds the benchmarks (Release, into build-bench/) and runs them all:
# render cost against the present-only floor, logic cost, start-up, pacing
# and CPU in a real window, memory over ten minutes of play, and the check
# that the frame path allocates nothing. Prints one Markdown table with
# each figure, its target and a verdict; the raw output of every run is
# kept in build-bench/bench-results/.
#
#   bench/run_all.sh [--quick]     --quick: shorter runs, for trying it out
#
# Needs Xvfb for the real-window parts (started on a free display and
# stopped at the end). Sound goes to SDL's dummy device, so the mixer
# loads and mixes as it would with a sound card.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-bench"
OUT="$BUILD/bench-results"
QUICK=0
[[ "${1:-}" == "--quick" ]] && QUICK=1

RENDER_FRAMES=600; STARTUP_RUNS=11; PACE_SECONDS=30; MEMORY_MINUTES=10
if ((QUICK)); then RENDER_FRAMES=120; STARTUP_RUNS=3; PACE_SECONDS=5; MEMORY_MINUTES=2; fi

cd "$ROOT"
mkdir -p "$OUT"
echo "== building the benchmarks (Release) into build-bench/" >&2
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTOVAK_BENCH=ON >"$OUT/cmake.log"
TARGETS=(bench_render bench_logic bench_noalloc bench_startup bench_play bench_pacing bench_saves slow_fsync)
HAVE_SIM=0
if [[ -n "$(ls tools/sim/*.cpp 2>/dev/null)" ]]; then TARGETS+=(tovak-sim); HAVE_SIM=1; fi
cmake --build "$BUILD" -j"$(nproc)" --target "${TARGETS[@]}" >"$OUT/build.log" 2>&1 || {
    tail -30 "$OUT/build.log" >&2
    exit 1
}
B="$BUILD/bench"

# A display of our own under Xvfb.
XVFB_PID=""
cleanup() { [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
for n in $(seq 140 199); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        break
    fi
done
[[ -n "$XVFB_PID" ]] || { echo "no free X display number" >&2; exit 1; }
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${DISPLAY#:} ]] && break; sleep 0.1; done
export SDL_AUDIODRIVER=dummy

# Runs a benchmark and keeps its output; a failure leaves its figures
# empty ("not measured") and the rest still runs.
run() {
    local name="$1"; shift
    echo "== $name" >&2
    if ! "$@" >"$OUT/$name.txt" 2>"$OUT/$name.err"; then
        echo "$name failed:" >&2
        tail -5 "$OUT/$name.err" >&2
        return 1
    fi
}
result() {
    awk -v k="$2" '$1 == "RESULT" && $2 == k { $1 = ""; $2 = ""; sub(/^  /, ""); print; exit }' \
        "$OUT/$1.txt" 2>/dev/null || true
}
# verdict VALUE OP LIMIT: "met" or "MISSED"
verdict() { awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN {
    ok = (op == "<") ? (v < l) : (op == ">") ? (v > l) : (op == "<=") ? (v <= l) : (v >= l)
    print (v == "" ? "not measured" : ok ? "met" : "**MISSED**") }'; }
fmt() { awk -v v="$1" -v f="$2" 'BEGIN { if (v == "") print "n/a"; else printf f, v }'; }

LOAD_BEFORE="$(cut -d' ' -f1-3 /proc/loadavg)"

# 1. Render cost against the floor, offscreen, software renderer.
run render env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "$B/render/bench_render" --frames "$RENDER_FRAMES" || true
# With a GPU the accelerated renderer is measured the same way. Without
# one, SDL's opengl renderer still exists on Mesa's llvmpipe, which
# rasterises on the CPU in threads of its own; it is shown for what it is.
if ls /dev/dri/renderD* >/dev/null 2>&1; then
    ACCEL_LABEL="accelerated (opengl, GPU)"
else
    ACCEL_LABEL="accelerated: not available (no GPU). For reference, opengl on Mesa llvmpipe (CPU), Xvfb window"
fi
ACCEL="not measured"
if run render_accel env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=opengl "$B/render/bench_render" --frames "$RENDER_FRAMES" &&
    [[ "$(result render_accel renderer)" == "opengl" ]]; then
    ACCEL="$(fmt "$(result render_accel busy_us)" '%.0f') µs vs floor $(fmt "$(result render_accel floor_us)" '%.0f') µs = $(fmt "$(result render_accel ratio)" '%.2f')× (main thread only)"
fi

# 2. Logic: one world pass with every slot in use, play passes per second.
run logic "$B/logic/bench_logic" --benchmark_color=false || true
SIM_RATE="$(result logic play_passes_per_s)"
SIM_HOW="in-process GameFramePass loop on the fake, recording off"
SIM_STAGE_MS=""
if ((HAVE_SIM)) && [[ -x "$BUILD/tovak-sim" ]]; then
    # The tool itself, on stage 1: Space on the title, then running right,
    # firing and jumping (Z answers the retry screen) for 60000 passes, ten
    # 200-second stages' worth.
    # Its start-up (the same run stopped after the title) is timed apart
    # and taken off: the stage prover starts once and simulates many times.
    awk 'BEGIN { print "2"; print "2 space"; print "2"
                 for (t = 0; t < 120000; t += 8) { print "2 right x" ((t % 88 == 0) ? " up" : "") ((t % 64 == 32) ? " z" : "")
                                               print "6 right" } }' \
        >"$OUT/sim_play.keys"
    best_of_5() {
        local best="" t0 t1
        for _ in 1 2 3 4 5; do
            t0=$(date +%s.%N)
            "$BUILD/tovak-sim" --data "$ROOT" --stage 1 --input "$OUT/sim_play.keys" --ticks "$1" \
                >>"$OUT/sim.txt" 2>>"$OUT/sim.err" || return 1
            t1=$(date +%s.%N)
            best=$(awk -v a="$t0" -v b="$t1" -v m="$best" 'BEGIN { d = b - a; print (m == "" || d < m) ? d : m }')
        done
        echo "$best"
    }
    echo "== tovak-sim" >&2
    : >"$OUT/sim.txt"
    if T_START=$(best_of_5 6) && T_STAGE=$(best_of_5 12006) && T_LONG=$(best_of_5 120006); then
        SIM_RATE=$(awk -v a="$T_START" -v b="$T_LONG" 'BEGIN { if (b > a) print 60000 / (b - a) }')
        SIM_STAGE_MS=$(awk -v b="$T_STAGE" 'BEGIN { printf "%.0f", b * 1000 }')
        SIM_HOW="tovak-sim, stage 1 played by a script, its own start-up taken off"
    fi
fi

# The frame path allocates nothing (exact count, not a timing).
run noalloc "$B/noalloc/bench_noalloc" || true

# 3. Start-up in a real window, four ways taking turns run by run: the
# software renderer; the renderer SDL picks itself; the software renderer
# without SDL's probe for an accelerated window surface; and that with no
# sound device, which shows what the mixer's loads cost. The floor takes
# its turn with them: a program that links SDL alone, opens the same
# window and presents one cleared frame.
run startup "$B/startup/bench_startup" --runs "$STARTUP_RUNS" \
    --variant software SDL_RENDER_DRIVER=software \
    --variant default - \
    --variant noprobe SDL_RENDER_DRIVER=software,SDL_FRAMEBUFFER_ACCELERATION=0 \
    --variant silent SDL_RENDER_DRIVER=software,SDL_FRAMEBUFFER_ACCELERATION=0,SDL_AUDIODRIVER=none \
    --variant floor SDL_RENDER_DRIVER=software --program "$B/startup/startup_floor" || true

# 4. Pacing and CPU in a real window: the platform's loop (bench_pacing)
# and the real game played by a script.
run pacing env SDL_RENDER_DRIVER=software "$B/pacing/bench_pacing" --seconds "$PACE_SECONDS" || true
PACE_RATE=$(sed -n 's/^passes .*: \([0-9.]*\) passes\/s.*/\1/p' "$OUT/pacing.txt" 2>/dev/null || true)
PACE_P99=$(sed -n 's/.*p99 \([0-9.]*\).*/\1/p' "$OUT/pacing.txt" 2>/dev/null || true)
PACE_CPU=$(sed -n 's/.*= \([0-9.]*\)% of one core.*/\1/p' "$OUT/pacing.txt" 2>/dev/null || true)
# The same at half speed (the game-speed assist): half the passes a second.
run pacing50 env SDL_RENDER_DRIVER=software "$B/pacing/bench_pacing" --seconds "$PACE_SECONDS" --speed 50 || true
PACE50_RATE=$(sed -n 's/^passes .*: \([0-9.]*\) passes\/s.*/\1/p' "$OUT/pacing50.txt" 2>/dev/null || true)
run play env SDL_RENDER_DRIVER=software "$B/play/bench_play" --seconds "$PACE_SECONDS" || true
run play_noprobe env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    "$B/play/bench_play" --seconds "$PACE_SECONDS" || true

# 5. Memory over ten minutes of play, the game's clock run fast.
run memory env SDL_RENDER_DRIVER=software "$B/play/bench_play" --virtual-minutes "$MEMORY_MINUTES" || true
run memory_noprobe env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    "$B/play/bench_play" --virtual-minutes 2 || true

# 6. The passes that hand the player's files to the writer, on this disk
# and on one whose every flush takes 200 ms (a preloaded fsync).
SAVE_GAMES=2; ((QUICK)) && SAVE_GAMES=1
run saves "$B/saves/bench_saves" "$SAVE_GAMES" || true
run saves_slow env LD_PRELOAD="$B/saves/libslow_fsync.so" TOVAK_SLOW_FSYNC_MS=200 "$B/saves/bench_saves" "$SAVE_GAMES" || true

# The table.
R_FLOOR=$(result render floor_us); R_BUSY=$(result render busy_us); R_RATIO=$(result render ratio)
R_TILES=$(result render tiles_us); R_WORLD=$(result render world_us); R_TEXTS=$(result render texts_us)
R_SCROLL=$(result render scroll_us); R_SCROLL_RATIO=$(result render scroll_ratio)
R_STILL=$(result render still_us); R_STILL_RATIO=$(result render still_ratio)
R_GHOST=$(result render ghost_us); R_GHOST_VS=$(result render ghost_vs_busy)
R_JUMP=$(result render jump_us); R_JUMP_RATIO=$(result render jump_ratio)
plus() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "") print "?"; else printf "%+.0f", a - b }'; }
UW=$(result logic update_world_us); UWN=$(result logic update_world_unrecorded_us)
ALLOC=$(result noalloc frame_path_allocations); LOADS=$(result noalloc stage_loads_seen)
LOADALLOC=$(result noalloc stage_load_allocations)
S_MED=$(result startup startup_median_ms.software); S_DOM=$(result startup startup_dominant.software)
SD_MED=$(result startup startup_median_ms.default); SD_REND=$(result startup startup_renderer.default)
SD_DOM=$(result startup startup_dominant.default)
SN_MED=$(result startup startup_median_ms.noprobe); SN_DOM=$(result startup startup_dominant.noprobe)
SS_MED=$(result startup startup_median_ms.silent); SS_DOM=$(result startup startup_dominant.silent)
SF_MED=$(result startup startup_median_ms.floor)
S_BESIDE=$(result startup startup_beside_floor.software)
S_RATIO=$(awk -v a="$S_MED" -v b="$SF_MED" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b }')
P_RATE=$(result play play_passes_per_s); P_P99=$(result play play_p99_ms); P_CPU=$(result play play_cpu_percent)
P_MAIN=$(result play play_main_thread_cpu_percent); PN_CPU=$(result play_noprobe play_cpu_percent)
PN_RATE=$(result play_noprobe play_passes_per_s); PN_P99=$(result play_noprobe play_p99_ms)
M_PEAK=$(result memory peak_rss_mb); M_GROW=$(result memory rss_growth_kb)
M_MAXG=$(result memory rss_max_after_settle_kb); M_SET=$(result memory rss_settled_mb)
M_MIN=$(result memory game_minutes); MN_PEAK=$(result memory_noprobe peak_rss_mb)
in_range() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print (v == "") ? "not measured" : (v >= lo && v <= hi) ? "met" : "**MISSED**" }'; }

GPU="no GPU"; ls /dev/dri/renderD* >/dev/null 2>&1 && GPU="GPU render node present"
{
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $GPU;" \
     "$(date -u '+%Y-%m-%d %H:%M UTC'); load average before the run $LOAD_BEFORE (shared machine)."
((QUICK)) && echo "(--quick run: shorter runs than the full benchmark)"
echo
echo "| # | Figure | Measured | Target | Verdict |"
echo "|---|--------|----------|--------|---------|"
echo "| 1 | Busy play frame, software renderer, offscreen (main-thread CPU per frame, median; after a floor frame, whose clear lands on the plain back screen while the tiles stay on the tile screen) | $(fmt "$R_BUSY" '%.0f') µs vs floor $(fmt "$R_FLOOR" '%.0f') µs = **$(fmt "$R_RATIO" '%.2f')× the floor** | ≤ 1.15× floor | $(verdict "$R_RATIO" '<=' 1.15) |"
echo "| 1 | Where that frame's time goes (the same moment drawn only so far, medians) | tiles + present $(fmt "$R_TILES" '%.0f') µs (floor $(plus "$R_TILES" "$R_FLOOR")), + player, shots, enemies $(fmt "$R_WORLD" '%.0f') µs ($(plus "$R_WORLD" "$R_TILES")), + HUD $(fmt "$R_BUSY" '%.0f') µs ($(plus "$R_BUSY" "$R_WORLD"); of it the three texts alone $(plus "$R_TEXTS" "$R_WORLD"), the rest its translucent band, life icon and numeral) | — | n/a |"
echo "| 1 | Busy play frame running right 7 px a frame (a new column of tiles every 7 frames) | $(fmt "$R_SCROLL" '%.0f') µs = $(fmt "$R_SCROLL_RATIO" '%.2f')× the floor | ≤ 1.5× floor | $(verdict "$R_SCROLL_RATIO" '<=' 1.5) |"
echo "| 1 | Busy play frame with the camera jumping 1500 px each frame, as a restart makes it (every column drawn anew; the worst case) | $(fmt "$R_JUMP" '%.0f') µs = $(fmt "$R_JUMP_RATIO" '%.2f')× the floor | — | n/a |"
echo "| 1 | Busy play frames back to back, standing still (only what was drawn over the tiles is put back) | $(fmt "$R_STILL" '%.0f') µs = $(fmt "$R_STILL_RATIO" '%.2f')× the floor | ≤ 1.5× floor | $(verdict "$R_STILL_RATIO" '<=' 1.5) |"
echo "| 1 | Busy play frame, $ACCEL_LABEL | $ACCEL | ≤ 1.5× floor | n/a |"
echo "| 1 | The same busy frame in time attack: its HUD line and the machine's ghost drawn translucent in view (taking turns with the others) | $(fmt "$R_GHOST" '%.0f') µs = $(fmt "$R_GHOST_VS" '%.3f')× the busy frame | ≤ 1.05× the busy frame | $(verdict "$R_GHOST_VS" '<=' 1.05) |"
echo "| 2 | \`UpdateWorld\`, 100 enemy slots + 5 shots, fake platform recording draws | $(fmt "$UW" '%.1f') µs ($(fmt "$UWN" '%.1f') µs unrecorded) | < 20 µs | $(verdict "$UW" '<' 20) |"
STAGE_NOTE="a 200 s stage in $(awk -v r="$SIM_RATE" 'BEGIN { if (r > 0) printf "%.0f", 6000000 / r; else print "?" }') ms"
[[ -n "$SIM_STAGE_MS" ]] && STAGE_NOTE="$STAGE_NOTE; the whole process with its start-up: $SIM_STAGE_MS ms"
IN_PROCESS=$(result logic play_passes_per_s)
echo "| 2 | Simulated passes per second ($SIM_HOW) | $(fmt "$SIM_RATE" '%.0f') /s ($STAGE_NOTE; in-process loop in bench_logic: $(fmt "$IN_PROCESS" '%.0f') /s) | > 100,000 /s | $(verdict "$SIM_RATE" '>' 100000) |"
echo "| 2 | Allocations in the frame path (UpdateWorld, RunPlayScene with and without time attack's ghost, scripted GameFramePass loop) | $(fmt "$ALLOC" '%d') (stage loads: $(fmt "$LOADS" '%d'), one FILE buffer each: $(fmt "$LOADALLOC" '%d')) | 0 | $(verdict "$ALLOC" '<=' 0) |"
echo "| 3 | Start-up to first title frame presented, software renderer (median of $STARTUP_RUNS) | $(fmt "$S_MED" '%.0f') ms = $(fmt "$S_RATIO" '%.2f')× the bare window in the same runs ($(fmt "$SF_MED" '%.0f') ms); largest: $S_DOM | ≤ 1.5× the bare window | $(verdict "$S_RATIO" '<=' 1.5) |"
echo "| 3 | The steps the game shares with the bare window, each beside the bare window's own (medians) | ${S_BESIDE:-not measured} | — | n/a |"
echo "| 3 | Same, renderer SDL picks itself ($SD_REND) | $(fmt "$SD_MED" '%.0f') ms; largest: $SD_DOM | < 200 ms | $(verdict "$SD_MED" '<' 200) |"
echo "| 3 | Same as the first, without SDL's accelerated-surface probe (SDL_FRAMEBUFFER_ACCELERATION=0) | $(fmt "$SN_MED" '%.0f') ms; largest: $SN_DOM | < 200 ms | $(verdict "$SN_MED" '<' 200) |"
echo "| 3 | Same, and no sound device (the mixer loads nothing) | $(fmt "$SS_MED" '%.0f') ms; largest: $SS_DOM | < 200 ms | $(verdict "$SS_MED" '<' 200) |"
echo "| 3 | The floor, taking turns with the start-ups above: a program linking SDL alone that opens the same window with the software renderer and presents one cleared frame | $(fmt "$SF_MED" '%.0f') ms | — | n/a |"
echo "| 4 | Passes per second, bench_pacing, Xvfb, software renderer, ${PACE_SECONDS} s | $(fmt "$PACE_RATE" '%.2f') | 30.0 ± 0.3 | $(in_range "$PACE_RATE" 29.7 30.3) |"
echo "| 4 | p99 pass interval, bench_pacing | $(fmt "$PACE_P99" '%.2f') ms | 33.3 ± 3 ms | $(in_range "$PACE_P99" 30.3 36.3) |"
echo "| 4 | CPU per second, bench_pacing | $(fmt "$PACE_CPU" '%.1f') % of one core | < 15 % | $(verdict "$PACE_CPU" '<' 15) |"
echo "| 4 | Passes per second at 50 % game speed, bench_pacing --speed 50 | $(fmt "$PACE50_RATE" '%.2f') | 15.0 ± 0.15 | $(in_range "$PACE50_RATE" 14.85 15.15) |"
echo "| 4 | Passes per second in the play scene, the real game played by a script, ${PACE_SECONDS} s | $(fmt "$P_RATE" '%.2f') | 30.0 ± 0.3 | $(in_range "$P_RATE" 29.7 30.3) |"
echo "| 4 | p99 pass interval, the real game | $(fmt "$P_P99" '%.2f') ms | 33.3 ± 3 ms | $(in_range "$P_P99" 30.3 36.3) |"
echo "| 4 | CPU per second, the real game (all threads, sound mixing included) | $(fmt "$P_CPU" '%.1f') % of one core (main thread $(fmt "$P_MAIN" '%.1f') %) | < 15 % | $(verdict "$P_CPU" '<' 15) |"
echo "| 4 | Same, without SDL's accelerated-surface probe | $(fmt "$PN_CPU" '%.1f') % of one core ($(fmt "$PN_RATE" '%.2f') passes/s, p99 $(fmt "$PN_P99" '%.2f') ms) | < 15 % | $(verdict "$PN_CPU" '<' 15) |"
echo "| 5 | Peak resident memory (VmHWM), ${M_MIN} min of play, software renderer | $(fmt "$M_PEAK" '%.1f') MB | < 100 MB | $(verdict "$M_PEAK" '<' 100) |"
echo "| 5 | Same, without SDL's accelerated-surface probe (2 min) | $(fmt "$MN_PEAK" '%.1f') MB | < 100 MB | $(verdict "$MN_PEAK" '<' 100) |"
echo "| 5 | Growth from minute 1 ($(fmt "$M_SET" '%.1f') MB) to minute ${M_MIN} (game clock run fast) | $(fmt "$M_GROW" '%+d') kB (highest since: $(fmt "$M_MAXG" '%+d') kB) | no growth (< 1 MB) | $(verdict "$M_MAXG" '<' 1024) |"
for disk in saves saves_slow; do
    label="this disk"; [[ "$disk" == saves_slow ]] && label="every flush 200 ms"
    for kind in escape clear game_clear; do
        what="a held Escape (an attempt ended every pass)"
        [[ "$kind" == clear ]] && what="a clear setting a stage's first record (five files)"
        [[ "$kind" == game_clear ]] && what="the tenth clear of a record whole game (sixteen files)"
        ADDED=$(result "$disk" "saves_${kind}_added_us")
        RATIO=$(awk -v a="$ADDED" -v b="$R_BUSY" 'BEGIN { if (a != "" && b > 0) printf "%.3f", 1 + a / b }')
        echo "| 6 | The pass of $what, $label: what handing its files over adds, against the busy frame | +$(fmt "$ADDED" '%.0f') µs = $(fmt "$RATIO" '%.3f')× the busy frame | ≤ 1.1× an ordinary pass | $(verdict "$RATIO" '<=' 1.1) |"
    done
    W=$(result "$disk" saves_escape_writes_5s)
    echo "| 6 | Writes of the player's files while Escape is held 5 s, $label | $(fmt "$W" '%d') | a handful (≤ 6) | $(verdict "$W" '<=' 6) |"
done
} | tee "$OUT/table.md"
