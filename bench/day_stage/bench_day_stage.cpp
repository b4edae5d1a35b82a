// How long the day's stage takes to make and prove, day by day: wall time,
// processor time of this process and its proof children, the states each
// phase of the chosen candidate searched, and the candidates dropped on
// the way. The machine is shared, so the load average is printed beside
// the times; compare runs made at a similar load.
//
//   bench_day_stage [--data DIR] [--budget N] [--weight W] FROM TO
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stagecheck/daily.h"
#include "world/stage_gen.h"

namespace {

double CpuSeconds(void) {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u;
        getrusage(who, &u);
        total += u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
    }
    return total;
}

double Load(void) {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

struct Tally {
    int refusedBudget = 0, droppedPace = 0;
};

// Counts how the dropped candidates ended, from the progress lines: a phase
// out of budget, or proven but too quick for a day.
void Count(const char* line, void* user) {
    Tally* t = static_cast<Tally*>(user);
    if (strstr(line, "FAIL budget")) ++t->refusedBudget;
    if (strstr(line, " dropped: ")) ++t->droppedPace;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = TOVAK_SOURCE_DIR;
    long long budget = DAY_BUDGET;
    double weight = DAY_PROGRESS_WEIGHT;
    const char* dates[2] = {nullptr, nullptr};
    int dateCount = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            data = argv[++i];
        } else if (strcmp(argv[i], "--weight") == 0 && i + 1 < argc) {
            weight = strtod(argv[++i], nullptr);
        } else if (strcmp(argv[i], "--budget") == 0 && i + 1 < argc) {
            budget = strtoll(argv[++i], nullptr, 10);
        } else if (dateCount < 2) {
            dates[dateCount++] = argv[i];
        } else {
            dateCount = 3;
        }
    }
    int y0, m0, d0, y1, m1, d1;
    if (dateCount != 2 || ParseDayDate(dates[0], &y0, &m0, &d0) != 0 || ParseDayDate(dates[1], &y1, &m1, &d1) != 0) {
        fprintf(stderr, "usage: bench_day_stage [--data DIR] [--budget N] [--weight W] FROM TO (dates YYYY-MM-DD)\n");
        return 2;
    }
    printf("budget %lld states a phase, progress weight %.1f; load average %.2f at the start\n\n", budget, weight, Load());
    printf("| day | candidate | phase-budget refusals | proven, too quick | states, chosen (phase 0 / 100 / 200) | states, all | wall s | CPU s | load |\n");
    printf("|---|---:|---:|---:|---|---:|---:|---:|---:|\n");
    double wallTotal = 0, cpuTotal = 0, wallMax = 0, cpuMax = 0;
    int days = 0, under2 = 0;
    for (uint64_t seed = DaySeed(y0, m0, d0); seed <= DaySeed(y1, m1, d1); ++seed) {
        DayOptions options;
        options.dataDir = data;
        options.budget = budget;
        options.progressWeight = weight;
        Tally tally;
        options.progress = Count;
        options.progressUser = &tally;
        double cpu0 = CpuSeconds();
        auto start = std::chrono::steady_clock::now();
        DayStageResult day = MakeProvenStage(seed, options);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double cpu = CpuSeconds() - cpu0;
        char label[40];
        SeedLabel(seed, label, sizeof label);
        printf("| %s | %s | %d | %d | %lld / %lld / %lld | %lld | %.2f | %.2f | %.1f |\n", label,
               day.ok ? std::to_string(day.candidate).c_str() : "none", tally.refusedBudget, tally.droppedPace, day.phaseExplored[0],
               day.phaseExplored[1], day.phaseExplored[2], day.explored, wall, cpu, Load());
        fflush(stdout);
        ++days;
        under2 += wall <= 2.0;
        wallTotal += wall;
        cpuTotal += cpu;
        wallMax = wall > wallMax ? wall : wallMax;
        cpuMax = cpu > cpuMax ? cpu : cpuMax;
    }
    printf("\n%d days: wall %.2f s a day on average, %.2f s at most, %d within 2 s; CPU %.2f s on average, "
           "%.2f s at most; load average %.2f at the end\n",
           days, wallTotal / days, wallMax, under2, cpuTotal / days, cpuMax, Load());
    return 0;
}
