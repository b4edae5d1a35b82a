/*
 * Reads clocks, sample statistics and procfs figures for the benchmarks and prints results to
 * standard output. The clock functions return running totals, so a duration is the difference of
 * two readings from the same function. Nothing is kept between calls: the memory and thread
 * figures are read afresh from Linux's /proc each time.
 */
#include "bench_util.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double Seconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

double WallSeconds(void) { return Seconds(CLOCK_MONOTONIC); }
double ThreadCpuSeconds(void) { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

double ProcessCpuSeconds(void) {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Adding 0.5 before the cast rounds to the nearest index: for 10 values and p 0.99, 8.91 + 0.5
    // = 9.41 picks index 9, the largest. A p outside the range could index outside the vector.
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

long StatusKb(const char* field) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    size_t n = strlen(field);
    while (fgets(line, sizeof line, f)) {
        // The colon test demands the whole name, so "Vm" does not match "VmRSS:". Pass the field
        // without its colon.
        if (strncmp(line, field, n) == 0 && line[n] == ':') {
            sscanf(line + n + 1, "%ld", &kb);
            break;
        }
    }
    fclose(f);
    return kb;
}

void PrintThreadCpu(void) {
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return;
    double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    while (dirent* d = readdir(dir)) {
        if (d->d_name[0] == '.') continue;
        char path[320], line[1024];
        snprintf(path, sizeof path, "/proc/self/task/%s/stat", d->d_name);
        FILE* f = fopen(path, "r");
        // A thread may end between the listing and this open; it is then left out.
        if (!f) continue;
        bool got = fgets(line, sizeof line, f) != nullptr;
        fclose(f);
        // "tid (name) state ...": utime and stime are fields 14 and 15.
        char* open = strchr(line, '(');
        // The last parenthesis, because a thread name may itself contain one.
        char* close = strrchr(line, ')');
        if (!got || !open || !close) continue;
        *close = 0;
        unsigned long utime = 0, stime = 0;
        // Two past the parenthesis is the state, field 3; the eleven starred conversions skip
        // fields 3 to 13 and do not count towards the 2.
        if (sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) continue;
        printf("  thread %-16s %6.2f s\n", open + 1, static_cast<double>(utime + stime) / tick);
    }
    closedir(dir);
}

void PrintResult(const char* key, double value) {
    printf("RESULT %s %.6g\n", key, value);
    fflush(stdout);
}

void PrintResultText(const char* key, const char* value) {
    printf("RESULT %s %s\n", key, value);
    fflush(stdout);
}
