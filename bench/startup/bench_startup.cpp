// Start-up time: from process start to the first title frame on screen,
// with the start-up box answered at once; and where the time goes.
//
//   bench_startup [--runs N]     runs itself N times and prints medians
//   bench_startup --child        one start-up (what the runs do)
//
// The runs are fresh processes started by this one, timed from just before
// the spawn, so loading the executable and its libraries counts. The child
// runs the game's own start-up code and first passes, on whatever video
// and render drivers the environment names.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "bench_util.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_inspect.h"
#include "startup_probes.h"

extern char** environ;

namespace {

const char* const SPAWN_TIME_VAR = "TOVAK_BENCH_SPAWNED_AT";

double spawnedAt;
double titleShownAt;

// The title is the first frame with text on it: nothing earlier draws any.
void WatchForTitle(double when) {
    if (titleShownAt == 0 && SdlTextRasterCount() > 0) {
        titleShownAt = when;
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);  // the title loop ends at its next pump
    }
}

int Child(const char* argv0) {
    double mainAt = WallSeconds();
    const char* spawned = getenv(SPAWN_TIME_VAR);
    spawnedAt = spawned ? atof(spawned) : mainAt;
    SetPresentHook(WatchForTitle);
    FindDataFolder(argv0);
    if (GameStartUp() != 0) return 1;
    double startedAt = WallSeconds();
    ProbeStartUpDone();
    for (int i = 0; i < 10 && titleShownAt == 0; ++i)
        if (GameFramePass() != 0) break;
    if (titleShownAt == 0) {
        fprintf(stderr, "bench_startup: the title never showed\n");
        return 1;
    }
    printf("renderer %s\n", SdlRendererName());
    printf("PHASE total %.3f\n", (titleShownAt - spawnedAt) * 1e3);
    printf("PHASE exec+libraries %.3f\n", (mainAt - spawnedAt) * 1e3);
    printf("PHASE GameStartUp %.3f\n", (startedAt - mainAt) * 1e3);
    printf("PHASE first passes %.3f\n", (titleShownAt - startedAt) * 1e3);
    for (int b = 0; b < PROBE_BUCKETS; ++b)
        printf("PROBE %d %.3f %d\n", b, ProbeSeconds(b) * 1e3, ProbeCalls(b));
    fflush(stdout);
    EndLibrary();
    return 0;
}

// One child run; its output lines, or empty on failure.
std::string RunChild(const char* self) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char when[64];
    snprintf(when, sizeof when, "%.9f", WallSeconds());
    setenv(SPAWN_TIME_VAR, when, 1);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--child"), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return out;
}

struct Run {
    double total, exec, startUp, firstPasses;
    double probe[PROBE_BUCKETS];
    int probeCalls[PROBE_BUCKETS];
};

bool ParseRun(const std::string& out, Run* r, std::string* renderer) {
    *r = Run();
    size_t pos = 0;
    int seen = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        double v = 0;
        int b = 0, c = 0;
        char name[64];
        if (sscanf(line.c_str(), "PROBE %d %lf %d", &b, &v, &c) == 3 && b >= 0 && b < PROBE_BUCKETS) {
            r->probe[b] = v;
            r->probeCalls[b] = c;
        } else if (sscanf(line.c_str(), "renderer %63s", name) == 1) {
            *renderer = name;
        } else if (sscanf(line.c_str(), "PHASE total %lf", &v) == 1) {
            r->total = v, ++seen;
        } else if (sscanf(line.c_str(), "PHASE exec+libraries %lf", &v) == 1) {
            r->exec = v;
        } else if (sscanf(line.c_str(), "PHASE GameStartUp %lf", &v) == 1) {
            r->startUp = v;
        } else if (sscanf(line.c_str(), "PHASE first passes %lf", &v) == 1) {
            r->firstPasses = v;
        }
    }
    return seen == 1;
}

template <typename Get>
double MedianOf(const std::vector<Run>& runs, Get get) {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(get(r));
    return Percentile(v, 0.5);
}

int Parent(const char* self, int runs) {
    std::vector<Run> results;
    std::string renderer;
    for (int i = 0; i < runs; ++i) {
        Run r;
        std::string out = RunChild(self);
        if (!ParseRun(out, &r, &renderer)) {
            fprintf(stderr, "bench_startup: run %d failed\n", i + 1);
            return 1;
        }
        results.push_back(r);
    }
    std::vector<double> totals;
    for (const Run& r : results) totals.push_back(r.total);
    printf("video %s, renderer %s; %d runs, process start to first title frame presented (ms):\n",
           getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "(default)", renderer.c_str(), runs);
    printf("  median %.1f  min %.1f  max %.1f\n", Percentile(totals, 0.5), Percentile(totals, 0), Percentile(totals, 1));
    printf("where it goes (medians, ms):\n");
    printf("  %-50s %8.1f\n", "exec and library loading, before main",
           MedianOf(results, [](const Run& r) { return r.exec; }));
    printf("  %-50s %8.1f\n", "GameStartUp (prompt to fonts)",
           MedianOf(results, [](const Run& r) { return r.startUp; }));
    printf("  %-50s %8.1f\n", "first passes until the title is presented",
           MedianOf(results, [](const Run& r) { return r.firstPasses; }));
    printf("  of which, by library call:\n");
    int order[PROBE_BUCKETS];
    double medians[PROBE_BUCKETS];
    for (int b = 0; b < PROBE_BUCKETS; ++b) {
        order[b] = b;
        medians[b] = MedianOf(results, [b](const Run& r) { return r.probe[b]; });
    }
    std::sort(order, order + PROBE_BUCKETS, [&](int a, int b) { return medians[a] > medians[b]; });
    for (int b : order)
        printf("    %-48s %8.1f  (%d calls)\n", PROBE_NAMES[b], medians[b], results[0].probeCalls[b]);
    PrintResult("startup_median_ms", Percentile(totals, 0.5));
    PrintResultText("startup_renderer", renderer.c_str());
    std::string top = PROBE_NAMES[order[0]];
    char line[256];
    snprintf(line, sizeof line, "%s %.0f ms", top.c_str(), medians[order[0]]);
    PrintResultText("startup_dominant", line);
    if (PROBE_BUCKETS > 1) {
        snprintf(line, sizeof line, "%s %.0f ms", PROBE_NAMES[order[1]], medians[order[1]]);
        PrintResultText("startup_second", line);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    bool child = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--child")) child = true;
        else if (!strcmp(argv[i], "--runs") && i + 1 < argc) runs = atoi(argv[++i]);
        else {
            fprintf(stderr, "usage: %s [--runs N] | --child\n", argv[0]);
            return 2;
        }
    }
    if (child) return Child(argv[0]);
    return Parent("/proc/self/exe", runs > 0 ? runs : 1);
}
