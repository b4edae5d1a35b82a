// The floor under the game's start-up: a program that links SDL alone,
// opens an 800 x 600 window with the renderer the game would get, and
// presents one cleared frame. What it takes is what any SDL program pays
// here before its first frame, with no file of its own to check; the
// start-up benchmark runs it taking turns with the game.
//
//   startup_floor --child     one start-up, timed as bench_startup's runs
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_util.h"
#include "startup_probes.h"

int main(int argc, char** argv) {
    double mainAt = WallSeconds();
    if (argc != 2 || strcmp(argv[1], "--child") != 0) {
        fprintf(stderr, "usage: %s --child (bench_startup runs it)\n", argv[0]);
        return 2;
    }
    const char* spawned = getenv("TOVAK_BENCH_SPAWNED_AT");
    double spawnedAt = spawned ? atof(spawned) : mainAt;
    // The game's own defaults where there is no graphics device.
    struct stat st;
    if (stat("/dev/dri", &st) != 0 && stat("/dev/nvidia0", &st) != 0) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Each step timed under the name the game's own call has, so the report
    // sets the two side by side.
    double t0 = WallSeconds();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    double t1 = WallSeconds();
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    double t2 = WallSeconds();
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    double t3 = WallSeconds();
    if (!renderer) {
        fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    double t4 = WallSeconds();
    SDL_RenderPresent(renderer);
    double shownAt = WallSeconds();
    double mainCpu = ThreadCpuSeconds(), processCpu = ProcessCpuSeconds();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    printf("renderer %s\n", info.name);
    printf("PHASE total %.3f\n", (shownAt - spawnedAt) * 1e3);
    printf("PHASE exec+libraries %.3f\n", (mainAt - spawnedAt) * 1e3);
    printf("PHASE GameStartUp %.3f\n", (shownAt - mainAt) * 1e3);
    printf("PHASE cpu %.3f %.3f\n", mainCpu * 1e3, processCpu * 1e3);
    printf("PROBE %.3f 1 %s\n", (t1 - t0) * 1e3, PROBE_NAMES[PROBE_VIDEO_INIT]);
    printf("PROBE %.3f 1 %s\n", (t2 - t1) * 1e3, PROBE_NAMES[PROBE_WINDOW]);
    printf("PROBE %.3f 1 %s\n", (t3 - t2) * 1e3, PROBE_NAMES[PROBE_RENDERER]);
    printf("PROBE %.3f 1 %s\n", (shownAt - t4) * 1e3, PROBE_NAMES[PROBE_PRESENT]);
    fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
