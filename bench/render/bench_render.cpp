// What drawing a busy play frame costs on the SDL layer, next to the floor
// of the platform: clearing the back screen and presenting it with nothing
// drawn. The two kinds of frame alternate in one run, so that drift on a
// shared machine hits both alike. Cost is the main thread's CPU time per
// frame: the wait for the 60 Hz slot sleeps and costs nothing.
//
//   bench_render [--frames N] [--stage N] [--data DIR] [--shot FILE.png]
//
// Two more kinds of frame take turns with those two: the busy frame drawn
// only up to its tiles, and only up to its actors, to show where the time
// goes. Then the busy frame with the camera running right, so that the
// tiles' cache meets new columns as a player running through the stage
// makes it; the camera jumping back and forth as a restart makes it, so
// that every column whose tiles differ is drawn anew; and busy frames back
// to back with the camera still, as the game draws a player standing.
//
// Runs the game's own start-up (the start-up box answered at once) on
// whatever SDL_VIDEODRIVER and SDL_RENDER_DRIVER say; offscreen when no
// video driver is named.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "actors/world_frame.h"
#include "app/game_main.h"
#include "bench_util.h"
#include "core/frame_clock.h"
#include "core/play_field.h"
#include "modes/snapshot.h"
#include "modes/time_attack.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"
#include "play_setups.h"
#include "scenes/scenes.h"
#include "world/tile_passes.h"

namespace {

const float SCROLL_STEP = 7.0f;
const int SCROLL_FRAMES = 100;
// Further than the tile screen reaches: no column of it is kept by place.
const float JUMP = 1500.0f;

struct Options {
    int frames = 600;
    int stage = 1;
    const char* data = TOVAK_SOURCE_DIR;
    const char* shot = nullptr;
};

bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--frames") && i + 1 < argc) o->frames = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--stage") && i + 1 < argc) o->stage = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--data") && i + 1 < argc) o->data = argv[++i];
        else if (!strcmp(argv[i], "--shot") && i + 1 < argc) o->shot = argv[++i];
        else return false;
    }
    return o->frames > 0 && o->stage >= 1 && o->stage <= 10;
}

void FloorFrame(void) {
    ClearScreen();
    FlipScreen();
}

void BusyFrame(const GameSnapshot& moment) {
    // The same moment every time, so every frame draws the same amount.
    RestoreGameSnapshot(&moment);
    RunPlayScene();  // clears, draws the world, the HUD and the numeral
    FlipScreen();
}

// The same moment seen from `dx` pixels further right: every actor moved
// with the camera, so only the tiles differ. Stepped a few pixels a frame,
// it is a run through the stage: now and then a column of new tiles.
void ScrolledFrame(const GameSnapshot& moment, float dx) {
    RestoreGameSnapshot(&moment);
    cameraX += dx;
    PlayerState.x += dx;
    for (EnemySlot& e : EnemyPool) e.x += dx;
    for (ShotSlot& s : ShotPool) s.x += dx;
    RunPlayScene();
    FlipScreen();
}

// Where the busy frame's time goes: the same moment drawn only up to the
// tiles, and only up to the world frame (tiles and actors, no HUD).
void TilesFrame(const GameSnapshot& moment) {
    RestoreGameSnapshot(&moment);
    ClearScreen();
    DrawBlocksAndSpawn();
    DrawBackTiles();
    DrawGoalTiles();
    DrawClockTiles();
    DrawBlock2Tiles();
    FlipScreen();
}

void WorldFrame(const GameSnapshot& moment) {
    RestoreGameSnapshot(&moment);
    UpdateWorld();
    FlipScreen();
}

// The world frame and the HUD's three lines of text, without its band,
// life icon and numeral: what the texts cost apart from the pictures.
void TextsFrame(const GameSnapshot& moment) {
    RestoreGameSnapshot(&moment);
    UpdateWorld();
    DrawHudTexts();
    FlipScreen();
}

// Time attack's busy frame: the same moment with the attempt's clock and
// the best in the HUD, and the machine's ghost drawn translucent in view.
void GhostFrame(const GameSnapshot& moment, int ghostPass) {
    RestoreGameSnapshot(&moment);
    RunPlayScene();
    DrawGhostAt(ghostPass);
    FlipScreen();
}

// The pass of the ghost's run nearest a little ahead of the player, under
// the HUD.
int GhostPassInView(void) {
    int best = 0, bestGap = 1 << 30, x, y;
    for (int pass = 0; pass < TimeAttack.ghostPasses && GhostPosition(pass, &x, &y); ++pass) {
        int gap = abs(x - static_cast<int>(PlayerState.x) - 120) + (y < 60 ? 100000 : 0);
        if (gap < bestGap) best = pass, bestGap = gap;
    }
    return best;
}

void SaveShot(const char* file) {
    static unsigned argb[800 * 600];
    if (SdlReadBackScreen(argb) != 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb, 800, 600, 32, 800 * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    IMG_SavePNG(s, file);
    SDL_FreeSurface(s);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) {
        fprintf(stderr, "usage: %s [--frames N] [--stage 1-10] [--data DIR] [--shot FILE.png]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetDataFolder(o.data);
    if (GameStartUp() != 0) return 1;
    printf("video %s, renderer %s\n", SDL_GetCurrentVideoDriver(), SdlRendererName());
    PrintResultText("renderer", SdlRendererName());

    SetUpBusyPlayFrame(o.stage);
    GameSnapshot moment;
    SaveGameSnapshot(&moment);
    // The same moment in time attack, the machine's ghost loaded.
    StartTimeAttack(o.stage, GHOST_MACHINE);
    if (TimeAttack.ghostPasses == 0) {
        fprintf(stderr, "bench_render: no machine's run of stage %d to draw as a ghost\n", o.stage);
        return 1;
    }
    RestoreGameSnapshot(&moment);
    int ghostPass = GhostPassInView();
    int ghostX = 0, ghostY = 0;
    GhostPosition(ghostPass, &ghostX, &ghostY);
    ghostX -= static_cast<int>(cameraX);
    if (ghostX < 0 || ghostX >= 800) {
        fprintf(stderr, "bench_render: the machine's ghost never comes into view of this moment\n");
        return 1;
    }
    printf("the ghost: pass %d of the machine's run, at %d, %d on the screen\n", ghostPass, ghostX, ghostY);
    TimeAttack.active = 0;
    // Warm up: text rasterised into the cache, pictures touched once.
    for (int i = 0; i < 10; ++i) {
        FloorFrame();
        BusyFrame(moment);
    }

    std::vector<double> floorUs, busyUs, scrollUs, jumpUs, tilesUs, worldUs, textsUs, stillUs, ghostUs;
    for (std::vector<double>* v : {&floorUs, &busyUs, &scrollUs, &jumpUs, &tilesUs, &worldUs, &textsUs, &stillUs, &ghostUs})
        v->reserve(4 * o.frames);
    // Each kind of frame after a floor frame. The floor's clear lands on
    // the plain back screen; the tiles stay on the tile screen, so a frame
    // after it puts back what the frame before drew over them, and draws
    // the columns that changed.
    auto afterFloor = [&](std::vector<double>* into, auto frame) {
        double t0 = ThreadCpuSeconds();
        FloorFrame();
        double t1 = ThreadCpuSeconds();
        frame();
        double t2 = ThreadCpuSeconds();
        floorUs.push_back((t1 - t0) * 1e6);
        into->push_back((t2 - t1) * 1e6);
    };
    for (int i = 0; i < o.frames; ++i) {
        afterFloor(&busyUs, [&] { BusyFrame(moment); });
        afterFloor(&tilesUs, [&] { TilesFrame(moment); });
        afterFloor(&worldUs, [&] { WorldFrame(moment); });
        afterFloor(&textsUs, [&] { TextsFrame(moment); });
        TimeAttack.active = 1;
        afterFloor(&ghostUs, [&] { GhostFrame(moment, ghostPass); });
        TimeAttack.active = 0;
    }
    // Running right 7 px a frame: a column of new tiles every seven frames.
    // Back to the start every 100 frames, so the run stays within the part
    // of the stage the moment was set up in.
    for (int i = 0; i < o.frames; ++i)
        afterFloor(&scrollUs, [&] { ScrolledFrame(moment, static_cast<float>(SCROLL_STEP * (i % SCROLL_FRAMES + 1))); });
    // A restart and back, over and over: no column is where it was.
    for (int i = 0; i < o.frames; ++i) afterFloor(&jumpUs, [&] { ScrolledFrame(moment, i % 2 ? JUMP : 0.0f); });
    // Standing still, frame after frame as the game runs them: the grid is
    // still on the back screen and only what was drawn over it is put back.
    for (int i = 0; i < o.frames; ++i) {
        double t0 = ThreadCpuSeconds();
        ClearScreen();  // the frame loop's own clear, before the world frame's
        BusyFrame(moment);
        stillUs.push_back((ThreadCpuSeconds() - t0) * 1e6);
    }
    if (o.shot) SaveShot(o.shot);

    double floorMedian = Percentile(floorUs, 0.5), busyMedian = Percentile(busyUs, 0.5);
    printf("%d frames of each, main-thread CPU per frame (us):\n", o.frames);
    printf("  floor (clear + present):  median %8.1f  mean %8.1f  p90 %8.1f\n", floorMedian, Mean(floorUs),
           Percentile(floorUs, 0.9));
    printf("  busy play frame:          median %8.1f  mean %8.1f  p90 %8.1f\n", busyMedian, Mean(busyUs),
           Percentile(busyUs, 0.9));
    printf("  ratio busy / floor (medians): %.2f\n", floorMedian > 0 ? busyMedian / floorMedian : 0);
    double tilesMedian = Percentile(tilesUs, 0.5), worldMedian = Percentile(worldUs, 0.5);
    printf("  breakdown of the busy frame (medians of frames drawn that far):\n");
    printf("    tiles + present:              %8.1f  (tiles add %+.1f to the floor)\n", tilesMedian,
           tilesMedian - floorMedian);
    printf("    + player, shots, enemies:     %8.1f  (actors add %+.1f)\n", worldMedian, worldMedian - tilesMedian);
    double textsMedian = Percentile(textsUs, 0.5);
    printf("    + HUD texts, band, numeral:   %8.1f  (HUD adds %+.1f)\n", busyMedian, busyMedian - worldMedian);
    printf("      of it the three texts alone (world + texts: %.1f):  %+.1f\n", textsMedian, textsMedian - worldMedian);
    double scrollMedian = Percentile(scrollUs, 0.5), scrollMean = Mean(scrollUs);
    printf("  busy, running right 7 px/frame: median %8.1f  mean %8.1f  p90 %8.1f  (ratio %.2f)\n", scrollMedian,
           scrollMean, Percentile(scrollUs, 0.9), floorMedian > 0 ? scrollMedian / floorMedian : 0);
    double jumpMedian = Percentile(jumpUs, 0.5);
    printf("  busy, the camera jumping %.0f px each frame: median %8.1f  (ratio %.2f)\n", JUMP, jumpMedian,
           floorMedian > 0 ? jumpMedian / floorMedian : 0);
    double stillMedian = Percentile(stillUs, 0.5);
    printf("  busy, standing still frame after frame: median %8.1f  (ratio %.2f)\n", stillMedian,
           floorMedian > 0 ? stillMedian / floorMedian : 0);
    double ghostMedian = Percentile(ghostUs, 0.5);
    printf("  busy, in time attack with the ghost: median %8.1f  (%.3f of the busy frame)\n", ghostMedian,
           busyMedian > 0 ? ghostMedian / busyMedian : 0);
    PrintResult("ghost_us", ghostMedian);
    PrintResult("ghost_vs_busy", busyMedian > 0 ? ghostMedian / busyMedian : 0);
    PrintResult("tiles_us", tilesMedian);
    PrintResult("world_us", worldMedian);
    PrintResult("texts_us", textsMedian);
    PrintResult("floor_us", floorMedian);
    PrintResult("busy_us", busyMedian);
    PrintResult("ratio", floorMedian > 0 ? busyMedian / floorMedian : 0);
    PrintResult("scroll_us", scrollMedian);
    PrintResult("scroll_ratio", floorMedian > 0 ? scrollMedian / floorMedian : 0);
    PrintResult("jump_us", jumpMedian);
    PrintResult("jump_ratio", floorMedian > 0 ? jumpMedian / floorMedian : 0);
    PrintResult("still_us", stillMedian);
    PrintResult("still_ratio", floorMedian > 0 ? stillMedian / floorMedian : 0);
    EndLibrary();
    return 0;
}
