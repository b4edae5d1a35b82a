// Start-up time: from process start to the first title frame on screen,
// with the start-up box answered at once; and where the time goes.
//
//   bench_startup [--runs N] [--variant KEY VAR=VALUE,... [--program PATH]]...
//   bench_startup --child        one start-up (what the runs do)
//
// The runs are fresh processes started by this one, timed from just before
// the spawn, so loading the executable and its libraries counts. The child
// runs the game's own start-up code and first passes, on whatever video
// and render drivers the environment names. Each variant adds settings to
// the environment ("-" for none); the variants take turns run by run, so
// that drift on a shared machine hits them alike. Without --variant there
// is one, "as-is". --program makes a variant run another executable's
// "--child" instead: startup_floor, the floor under every start-up, or
// another build of this benchmark, to set two builds side by side.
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
#include "platform/sdl/sdl_readback.h"
#include "startup_probes.h"

extern char** environ;

namespace {

const char* const SPAWN_TIME_VAR = "TOVAK_BENCH_SPAWNED_AT";

double spawnedAt;
double titleShownAt;
double mainCpuAtTitle, processCpuAtTitle;

// The title is the first frame with text on it: nothing earlier draws any.
void WatchForTitle(double when) {
    if (titleShownAt == 0 && SdlTextRasterCount() > 0) {
        titleShownAt = when;
        mainCpuAtTitle = ThreadCpuSeconds();
        processCpuAtTitle = ProcessCpuSeconds();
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
    SdlSoundVoicesPlaying(0);  // the sounds loading behind the title: their whole time
    printf("renderer %s\n", SdlRendererName());
    printf("PHASE total %.3f\n", (titleShownAt - spawnedAt) * 1e3);
    printf("PHASE exec+libraries %.3f\n", (mainAt - spawnedAt) * 1e3);
    printf("PHASE GameStartUp %.3f\n", (startedAt - mainAt) * 1e3);
    printf("PHASE first passes %.3f\n", (titleShownAt - startedAt) * 1e3);
    printf("PHASE cpu %.3f %.3f\n", mainCpuAtTitle * 1e3, processCpuAtTitle * 1e3);
    // By name: builds with other buckets can be set side by side.
    for (int b = 0; b < PROBE_BUCKETS; ++b)
        printf("PROBE %.3f %d %s\n", ProbeSeconds(b) * 1e3, ProbeCalls(b), PROBE_NAMES[b]);
    fflush(stdout);
    EndLibrary();
    return 0;
}

// One child run; its output lines, or empty on failure.
std::string RunChild(const char* program) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char when[64];
    snprintf(when, sizeof when, "%.9f", WallSeconds());
    setenv(SPAWN_TIME_VAR, when, 1);
    char* args[] = {const_cast<char*>(program), const_cast<char*>("--child"), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, program, &actions, nullptr, args, environ);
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
    double mainCpu, processCpu;  // CPU time used by the title: the main thread's, every thread's
    double probe[PROBE_BUCKETS];
    int probeCalls[PROBE_BUCKETS];
    bool probed;  // the child timed library calls (the floor does not)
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
        int c = 0, at = 0;
        char name[64];
        if (sscanf(line.c_str(), "PROBE %lf %d %n", &v, &c, &at) == 2 && at > 0) {
            for (int b = 0; b < PROBE_BUCKETS; ++b) {
                if (line.compare(static_cast<size_t>(at), std::string::npos, PROBE_NAMES[b]) != 0) continue;
                r->probe[b] = v;
                r->probeCalls[b] = c;
            }
            r->probed = true;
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
        } else if (sscanf(line.c_str(), "PHASE cpu %lf %lf", &v, &r->processCpu) == 2) {
            r->mainCpu = v;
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

struct Variant {
    std::string key;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<Run> runs;
    std::string renderer;
    std::string program;  // empty: this executable
};

bool ParseVariant(const char* key, const char* settings, Variant* v) {
    v->key = key;
    if (!strcmp(settings, "-")) return true;
    std::string rest = settings;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string one = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        size_t eq = one.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        v->settings.push_back({one.substr(0, eq), one.substr(eq + 1)});
    }
    return true;
}

// One run with the variant's settings in the environment, then the
// environment as it was.
bool RunVariant(const char* self, Variant* v) {
    const char* program = v->program.empty() ? self : v->program.c_str();
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> unset;
    for (const auto& s : v->settings) {
        const char* old = getenv(s.first.c_str());
        if (old) saved.push_back({s.first, old});
        else unset.push_back(s.first);
        setenv(s.first.c_str(), s.second.c_str(), 1);
    }
    std::string out = RunChild(program);
    for (const auto& s : saved) setenv(s.first.c_str(), s.second.c_str(), 1);
    for (const auto& name : unset) unsetenv(name.c_str());
    Run r;
    if (!ParseRun(out, &r, &v->renderer)) return false;
    v->runs.push_back(r);
    return true;
}

// `floor`, when there is one, is the bare window's variant: each step it
// shares with the game is shown beside the game's.
void ReportVariant(const Variant& v, const Variant* floor) {
    const std::vector<Run>& results = v.runs;
    std::vector<double> totals;
    for (const Run& r : results) totals.push_back(r.total);
    std::string settings;
    for (const auto& s : v.settings) settings += " " + s.first + "=" + s.second;
    if (!v.program.empty()) settings += " (" + v.program + ")";
    printf("\n[%s]%s\nvideo %s, renderer %s; %zu runs, process start to first title frame presented (ms):\n",
           v.key.c_str(), settings.c_str(), getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "(default)",
           v.renderer.c_str(), results.size());
    printf("  median %.1f  min %.1f  max %.1f\n", Percentile(totals, 0.5), Percentile(totals, 0), Percentile(totals, 1));
    printf("where it goes (medians, ms):\n");
    bool besideFloor = floor && floor != &v && !floor->runs.empty();
    auto floorOf = [&](auto get) { return besideFloor ? MedianOf(floor->runs, get) : 0.0; };
    auto exec = [](const Run& r) { return r.exec; };
    printf("  %-50s %8.1f", "exec and library loading, before main", MedianOf(results, exec));
    if (besideFloor) printf("   (the bare window: %.1f)", floorOf(exec));
    printf("\n");
    printf("  %-50s %8.1f\n", "GameStartUp (prompt to fonts)",
           MedianOf(results, [](const Run& r) { return r.startUp; }));
    printf("  %-50s %8.1f\n", "first passes until the title is presented",
           MedianOf(results, [](const Run& r) { return r.firstPasses; }));
    if (results[0].processCpu > 0)
        printf("  %-50s %8.1f (main thread %.1f)\n", "CPU time used by then, every thread",
               MedianOf(results, [](const Run& r) { return r.processCpu; }),
               MedianOf(results, [](const Run& r) { return r.mainCpu; }));
    std::string key = "." + v.key;
    PrintResult(("startup_median_ms" + key).c_str(), Percentile(totals, 0.5));
    PrintResultText(("startup_renderer" + key).c_str(), v.renderer.c_str());
    if (!results[0].probed) return;
    printf("  of which, by library call:\n");
    int order[PROBE_BUCKETS];
    double medians[PROBE_BUCKETS];
    for (int b = 0; b < PROBE_BUCKETS; ++b) {
        order[b] = b;
        medians[b] = MedianOf(results, [b](const Run& r) { return r.probe[b]; });
    }
    std::sort(order, order + PROBE_BUCKETS, [&](int a, int b) { return medians[a] > medians[b]; });
    std::string beside;  // "step game/floor; ..." for the table
    for (int b : order) {
        printf("    %-52s %8.1f  (%d calls)", PROBE_NAMES[b], medians[b], results[0].probeCalls[b]);
        if (besideFloor && floor->runs[0].probeCalls[b] > 0) {
            double f = floorOf([b](const Run& r) { return r.probe[b]; });
            printf("   the bare window: %.1f", f);
            char one[160];
            snprintf(one, sizeof one, "%s%s %.0f ms (bare window %.0f)", beside.empty() ? "" : "; ", PROBE_NAMES[b],
                     medians[b], f);
            beside += one;
        }
        printf("\n");
    }
    if (!beside.empty()) PrintResultText(("startup_beside_floor" + key).c_str(), beside.c_str());
    // What holds the title back: calls made on the main thread only.
    std::stable_partition(order, order + PROBE_BUCKETS, [](int b) { return ProbeOnMainThread(b); });
    char line[256];
    snprintf(line, sizeof line, "%s %.0f ms, then %s %.0f ms", PROBE_NAMES[order[0]], medians[order[0]],
             PROBE_NAMES[order[1]], medians[order[1]]);
    PrintResultText(("startup_dominant" + key).c_str(), line);
}

int Parent(const char* self, int runs, std::vector<Variant>& variants) {
    for (int i = 0; i < runs; ++i) {
        for (Variant& v : variants) {
            if (!RunVariant(self, &v)) {
                fprintf(stderr, "bench_startup: run %d of %s failed\n", i + 1, v.key.c_str());
                return 1;
            }
        }
    }
    printf("load average at the end: ");
    FILE* f = fopen("/proc/loadavg", "r");
    char load[128] = "?";
    if (f) {
        if (!fgets(load, sizeof load, f)) load[0] = 0;
        fclose(f);
    }
    printf("%s", load);
    const Variant* floor = nullptr;
    for (const Variant& v : variants)
        if (v.key == "floor") floor = &v;
    for (const Variant& v : variants) ReportVariant(v, floor);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    bool child = false;
    std::vector<Variant> variants;
    for (int i = 1; i < argc; ++i) {
        Variant v;
        if (!strcmp(argv[i], "--child")) {
            child = true;
        } else if (!strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--variant") && i + 2 < argc && ParseVariant(argv[i + 1], argv[i + 2], &v)) {
            variants.push_back(v);
            i += 2;
        } else if (!strcmp(argv[i], "--program") && i + 1 < argc && !variants.empty()) {
            variants.back().program = argv[++i];
        } else {
            fprintf(stderr, "usage: %s [--runs N] [--variant KEY VAR=VALUE,...|- [--program PATH]]... | --child\n",
                    argv[0]);
            return 2;
        }
    }
    if (child) return Child(argv[0]);
    if (variants.empty()) variants.push_back(Variant{"as-is", {}, {}, "", ""});
    return Parent("/proc/self/exe", runs > 0 ? runs : 1, variants);
}
