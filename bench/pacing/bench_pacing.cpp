// Runs the game's frame loop shape on a real window for a while and tells
// how steady the pace is and how much CPU it costs. The game is tuned for
// 30 passes a second (two presentations each) with the machine left idle.
//
// --speed P runs it at a game speed of P percent (the assist): the passes
// come P/100 as often while the game clock still steps 1/30 s a pass.
//
//   bench_pacing [--seconds N] [--speed P] [--shot FILE.png]
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"

namespace {

double CpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * (v.size() - 1) + 0.5);
    return v[i];
}

// What a play frame draws: a sky, some tiles, a HUD line that changes once
// a second and one that never changes.
void DrawFrame(int pass, int font) {
    FillBox(0, 0, 800, 600, MakeColor(40, 60, 120), 1);
    for (int i = 0; i < 16; ++i) FillBox(i * 50 - pass % 50, 550, i * 50 - pass % 50 + 49, 600, 0x806040, 1);
    FillBox(100 + pass % 600, 300, 150 + pass % 600, 350, 0xFFFF00, 1);
    DrawFormattedText(10, 10, 0xFFFFFF, "SCORE %d", 1200);
    DrawFormattedText(10, 40, 0xFFFFFF, "TIME %d", 300 - pass / 30);
    DrawTextWithFont(300, 200, "ペースの計測", 0xFFFFFF, font, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    const char* shot = nullptr;
    int speed = 100;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = atof(argv[++i]);
        else if (!strcmp(argv[i], "--speed") && i + 1 < argc) speed = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
        else {
            fprintf(stderr, "usage: %s [--seconds N] [--speed P] [--shot FILE.png]\n", argv[0]);
            return 2;
        }
    }
    SetRunWhenInactive(1);
    SetWindowTitle("bench_pacing");
    SetWindowedMode(1);
    SetScreenMode(800, 600, 32, 60);
    if (StartLibrary() != 0) {
        fprintf(stderr, "%s\n", PlatformError());
        return 1;
    }
    SelectBackScreen();
    int font = CreateFontHandle("メイリオ", 20, -1, 2, -1, -1, 0, -1);
    printf("renderer %s, vsync %s (display measured at %.1f Hz)\n", SdlRendererName(),
           SdlVsyncKept() ? "kept" : "off", SdlMeasuredRefreshHz());

    SetGameSpeed(speed);
    printf("game speed %d %%\n", GameSpeed());
    int gameStartMs = NowMillis();
    using Clock = std::chrono::steady_clock;
    std::vector<double> intervals;
    intervals.reserve(static_cast<size_t>(seconds * 40) + 16);
    double cpuStart = CpuSeconds();
    Clock::time_point start = Clock::now(), last = start;
    int passes = 0;
    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        Clock::time_point now = Clock::now();
        if (passes > 0) intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        DrawFrame(passes, font);
        FlipScreen();
        ++passes;
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
    }
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    int gameMs = NowMillis() - gameStartMs;
    double cpu = CpuSeconds() - cpuStart;

    double span = 0;
    for (double v : intervals) span += v;
    double mean = intervals.empty() ? 0 : span / intervals.size();
    // From the start of the first pass to the start of the last one.
    printf("passes %d in %.2f s: %.2f passes/s\n", passes, wall, span > 0 ? intervals.size() * 1000.0 / span : 0);
    printf("pass interval ms: mean %.2f  p50 %.2f  p99 %.2f  max %.2f\n", mean, Percentile(intervals, 0.5),
           Percentile(intervals, 0.99), intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end()));
    printf("cpu %.2f s = %.1f%% of one core\n", cpu, 100 * cpu / wall);
    printf("game clock %.2f ms a pass\n", passes > 0 ? static_cast<double>(gameMs) / passes : 0);
    if (shot) {
        // The back screen as the last pass drew it.
        static unsigned argb[800 * 600];
        SdlReadBackScreen(argb);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb, 800, 600, 32, 800 * 4, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            IMG_SavePNG(s, shot);
            SDL_FreeSurface(s);
        }
    }
    EndLibrary();
    return 0;
}
