// The real game in a real window, played by a script: its pace, its CPU
// and its memory.
//
//   bench_play [--seconds N]             N seconds of play on the real clock,
//                                        counted from the first play pass
//   bench_play --virtual-minutes M       M minutes of play as fast as the
//                                        machine goes (the sleeps of the
//                                        60 Hz clock are skipped and their
//                                        time added to the game's clock)
//   [--sample-seconds S]                 memory sampled every S game seconds
//
// The script is the fake platform's player (run right, fire, jump, dash,
// a restart now and then, every waiting screen answered), fed in as SDL
// key events when the game pumps its messages.
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game_main.h"
#include "bench_util.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"

namespace {

bool fastClock;
pthread_t mainThread;
Uint64 skippedTicks;  // performance-counter ticks of sleep skipped so far
Uint64 clockStart;

bool Skipping(void) { return fastClock && pthread_equal(pthread_self(), mainThread); }

void* Real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) abort();
    return f;
}

Uint64 Frequency(void) {
    static Uint64 f = SDL_GetPerformanceFrequency();
    return f;
}

}  // namespace

// The game's clock, and the sleeps the 60 Hz pacing makes, as the code
// linked into this executable sees them.
extern "C" Uint64 SDL_GetPerformanceCounter(void) {
    static auto real = reinterpret_cast<Uint64 (*)(void)>(Real("SDL_GetPerformanceCounter"));
    return real() + skippedTicks;
}

extern "C" void SDL_Delay(Uint32 ms) {
    static auto real = reinterpret_cast<void (*)(Uint32)>(Real("SDL_Delay"));
    if (Skipping()) skippedTicks += static_cast<Uint64>(ms) * Frequency() / 1000;
    else real(ms);
}

extern "C" int nanosleep(const struct timespec* want, struct timespec* left) {
    static auto real = reinterpret_cast<int (*)(const struct timespec*, struct timespec*)>(Real("nanosleep"));
    if (!Skipping()) return real(want, left);
    skippedTicks += static_cast<Uint64>((want->tv_sec * 1e9 + want->tv_nsec) * static_cast<double>(Frequency()) / 1e9);
    if (left) *left = timespec();
    return 0;
}

namespace {

// The keys held at a presentation tick (1/60 s of game time).
void KeysAt(long long tick, bool held[SDL_NUM_SCANCODES]) {
    memset(held, 0, SDL_NUM_SCANCODES);
    held[SDL_SCANCODE_RIGHT] = true;
    held[SDL_SCANCODE_X] = tick % 8 < 2;
    held[SDL_SCANCODE_UP] = tick % 90 < 4;
    held[SDL_SCANCODE_C] = tick % 240 < 60;
    held[SDL_SCANCODE_Z] = tick % 120 < 4;
    held[SDL_SCANCODE_SPACE] = tick % 120 >= 60 && tick % 120 < 64;
    held[SDL_SCANCODE_ESCAPE] = tick % 3600 >= 1800 && tick % 3600 < 1802;
}

const SDL_Scancode SCRIPT_KEYS[] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_X,     SDL_SCANCODE_UP,    SDL_SCANCODE_C,
                                    SDL_SCANCODE_Z,     SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE};
bool pressed[SDL_NUM_SCANCODES];

double GameSeconds(void) {
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart) / static_cast<double>(Frequency());
}

void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

}  // namespace

// Each pump of the game's messages starts by delivering the script's key
// changes since the last one.
extern "C" int SDL_PollEvent(SDL_Event* event) {
    static auto real = reinterpret_cast<int (*)(SDL_Event*)>(Real("SDL_PollEvent"));
    static double lastFed = -1;
    double now = GameSeconds();
    if (clockStart && now != lastFed) {
        lastFed = now;
        bool held[SDL_NUM_SCANCODES];
        KeysAt(static_cast<long long>(now * 60), held);
        for (SDL_Scancode k : SCRIPT_KEYS) {
            if (held[k] != pressed[k]) {
                pressed[k] = held[k];
                PushKey(k, held[k]);
            }
        }
    }
    return real(event);
}

namespace {

struct Options {
    double seconds = 30;
    double virtualMinutes = 0;
    double sampleSeconds = 10;
};

bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--seconds") && i + 1 < argc) o->seconds = atof(argv[++i]);
        else if (!strcmp(argv[i], "--virtual-minutes") && i + 1 < argc) o->virtualMinutes = atof(argv[++i]);
        else if (!strcmp(argv[i], "--sample-seconds") && i + 1 < argc) o->sampleSeconds = atof(argv[++i]);
        else return false;
    }
    return o->seconds > 0 && o->virtualMinutes >= 0 && o->sampleSeconds > 0;
}

struct Sample {
    double gameSeconds;
    long rssKb;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) {
        fprintf(stderr, "usage: %s [--seconds N | --virtual-minutes M] [--sample-seconds S]\n", argv[0]);
        return 2;
    }
    mainThread = pthread_self();
    FindDataFolder(argv[0]);
    if (GameStartUp() != 0) return 1;
    long startUpRssKb = StatusKb("VmRSS");
    printf("video %s, renderer %s, vsync %s, sound %s\n", SDL_GetCurrentVideoDriver(), SdlRendererName(),
           SdlVsyncKept() ? "kept" : "off", SdlMixerOpen() ? "on" : "off (no device)");

    fastClock = o.virtualMinutes > 0;
    double playSeconds = fastClock ? o.virtualMinutes * 60 : o.seconds;
    clockStart = SDL_GetPerformanceCounter();
    // The title holds the first pass in its own loop until the script's
    // Space; the measured play starts with the pass after it.
    while (GameState.scene != SCENE_PLAY) {
        if (GameFramePass() != 0) {
            fprintf(stderr, "bench_play: the game loop ended on the title\n");
            return 1;
        }
    }
    std::vector<double> intervals;
    std::vector<Sample> samples;
    // Filled once here, so that the pages of the records are in memory
    // before the first sample and their filling is not taken for growth.
    intervals.resize(static_cast<size_t>(playSeconds * 31) + 16);
    intervals.clear();
    samples.resize(static_cast<size_t>(playSeconds / o.sampleSeconds) + 16);
    samples.clear();
    double playStart = GameSeconds();
    double nextSample = 0;
    double wallStart = WallSeconds(), cpuStart = ProcessCpuSeconds(), mainCpuStart = ThreadCpuSeconds();
    // Screens that wait for a key run their own loop inside one pass: only
    // intervals of passes that began and ended in the play scene count.
    double last = -1;
    bool lastWasPlay = false;
    long passes = 0, playPasses = 0;
    for (;;) {
        double now = GameSeconds() - playStart;
        if (now >= playSeconds) break;
        if (last >= 0 && lastWasPlay) intervals.push_back((now - last) * 1e3);
        last = now;
        bool beganInPlay = GameState.scene == SCENE_PLAY;
        if (now >= nextSample) {
            samples.push_back({now, StatusKb("VmRSS")});
            nextSample += o.sampleSeconds;
        }
        if (GameFramePass() != 0) {
            fprintf(stderr, "bench_play: the game loop ended\n");
            return 1;
        }
        ++passes;
        lastWasPlay = beganInPlay && GameState.scene == SCENE_PLAY;
        if (lastWasPlay) ++playPasses;
    }
    double wall = WallSeconds() - wallStart, cpu = ProcessCpuSeconds() - cpuStart;
    double mainCpu = ThreadCpuSeconds() - mainCpuStart;
    samples.push_back({GameSeconds() - playStart, StatusKb("VmRSS")});
    long peakKb = StatusKb("VmHWM");

    printf("%ld passes (%ld wholly in the play scene) in %.1f s of game time, %.1f s of wall time\n", passes, playPasses,
           playSeconds, wall);
    if (!fastClock) {
        double span = 0;
        for (double v : intervals) span += v;
        double rate = span > 0 ? static_cast<double>(intervals.size()) * 1e3 / span : 0;
        printf("pace in the play scene: %.2f passes/s; pass interval ms: p50 %.2f  p99 %.2f  max %.2f\n", rate,
               Percentile(intervals, 0.5), Percentile(intervals, 0.99), Percentile(intervals, 1));
        printf("cpu: %.2f s = %.1f%% of one core (all threads, sound mixing included); main thread %.1f%%\n", cpu,
               100 * cpu / wall, 100 * mainCpu / wall);
        PrintResult("play_main_thread_cpu_percent", 100 * mainCpu / wall);
        printf("cpu by thread since the process started:\n");
        PrintThreadCpu();
        PrintResult("play_passes_per_s", rate);
        PrintResult("play_p99_ms", Percentile(intervals, 0.99));
        PrintResult("play_cpu_percent", 100 * cpu / wall);
    }
    printf("memory: after start-up %ld kB RSS; peak %ld kB (VmHWM)\n", startUpRssKb, peakKb);
    printf("RSS samples (game s: kB):");
    for (size_t i = 0; i < samples.size(); ++i)
        if (i % 6 == 0 || i + 1 == samples.size()) printf(" %.0f:%ld", samples[i].gameSeconds, samples[i].rssKb);
    printf("\n");
    // Growth: the last sample against the first taken after a minute of
    // play, when every picture, sound and HUD line has been used once.
    long settled = -1, maxAfter = 0;
    for (const Sample& s : samples) {
        if (s.gameSeconds >= 60 && settled < 0) settled = s.rssKb;
        if (s.gameSeconds >= 60 && s.rssKb > maxAfter) maxAfter = s.rssKb;
    }
    PrintResult("peak_rss_mb", static_cast<double>(peakKb) / 1024.0);
    if (settled >= 0) {
        long end = samples.back().rssKb;
        printf("after the first minute: %ld kB; at the end: %ld kB; highest since: %ld kB\n", settled, end, maxAfter);
        PrintResult("rss_settled_mb", static_cast<double>(settled) / 1024.0);
        PrintResult("rss_end_mb", static_cast<double>(end) / 1024.0);
        PrintResult("rss_growth_kb", static_cast<double>(end - settled));
        PrintResult("rss_max_after_settle_kb", static_cast<double>(maxAfter - settled));
    }
    PrintResult("game_minutes", playSeconds / 60);
    EndLibrary();
    return 0;
}
