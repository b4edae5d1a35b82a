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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) {
        fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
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
    fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
