// What drawing a busy play frame costs on the SDL layer, next to the floor
// of the platform: clearing the back screen and presenting it with nothing
// drawn. The two kinds of frame alternate in one run, so that drift on a
// shared machine hits both alike. Cost is the main thread's CPU time per
// frame: the wait for the 60 Hz slot sleeps and costs nothing.
//
//   bench_render [--frames N] [--stage N] [--data DIR] [--shot FILE.png]
//
// A third kind of frame takes turns with those two: the busy frame with
// the camera running right, so that the tiles' cache meets new columns as
// a player running through the stage makes it.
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

#include "actors/play_field.h"
#include "app/frame_clock.h"
#include "app/game_main.h"
#include "app/snapshot.h"
#include "bench_util.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"
#include "play_setups.h"
#include "scenes/scenes.h"

namespace {

const float SCROLL_STEP = 7.0f;
const int SCROLL_FRAMES = 100;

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
    // Warm up: text rasterised into the cache, pictures touched once.
    for (int i = 0; i < 10; ++i) {
        FloorFrame();
        BusyFrame(moment);
    }

    std::vector<double> floorUs, busyUs, scrollUs;
    floorUs.reserve(o.frames);
    busyUs.reserve(o.frames);
    scrollUs.reserve(o.frames);
    for (int i = 0; i < o.frames; ++i) {
        double t0 = ThreadCpuSeconds();
        FloorFrame();
        double t1 = ThreadCpuSeconds();
        BusyFrame(moment);
        double t2 = ThreadCpuSeconds();
        // 7 px a frame, back to the start every 100 frames.
        ScrolledFrame(moment, static_cast<float>(SCROLL_STEP * (i % SCROLL_FRAMES + 1)));
        double t3 = ThreadCpuSeconds();
        floorUs.push_back((t1 - t0) * 1e6);
        busyUs.push_back((t2 - t1) * 1e6);
        scrollUs.push_back((t3 - t2) * 1e6);
    }
    if (o.shot) SaveShot(o.shot);

    double floorMedian = Percentile(floorUs, 0.5), busyMedian = Percentile(busyUs, 0.5);
    printf("%d frames of each, main-thread CPU per frame (us):\n", o.frames);
    printf("  floor (clear + present):  median %8.1f  mean %8.1f  p90 %8.1f\n", floorMedian, Mean(floorUs),
           Percentile(floorUs, 0.9));
    printf("  busy play frame:          median %8.1f  mean %8.1f  p90 %8.1f\n", busyMedian, Mean(busyUs),
           Percentile(busyUs, 0.9));
    printf("  ratio busy / floor (medians): %.2f\n", floorMedian > 0 ? busyMedian / floorMedian : 0);
    double scrollMedian = Percentile(scrollUs, 0.5), scrollMean = Mean(scrollUs);
    printf("  busy, scrolling 7 px/frame: median %8.1f  mean %8.1f  p90 %8.1f\n", scrollMedian, scrollMean,
           Percentile(scrollUs, 0.9));
    printf("  ratio scrolling / floor: median %.2f, mean %.2f\n", floorMedian > 0 ? scrollMedian / floorMedian : 0,
           Mean(floorUs) > 0 ? scrollMean / Mean(floorUs) : 0);
    PrintResult("floor_us", floorMedian);
    PrintResult("busy_us", busyMedian);
    PrintResult("ratio", floorMedian > 0 ? busyMedian / floorMedian : 0);
    PrintResult("scroll_us", scrollMedian);
    PrintResult("scroll_mean_us", scrollMean);
    PrintResult("scroll_ratio", floorMedian > 0 ? scrollMedian / floorMedian : 0);
    PrintResult("scroll_mean_ratio", Mean(floorUs) > 0 ? scrollMean / Mean(floorUs) : 0);
    EndLibrary();
    return 0;
}
