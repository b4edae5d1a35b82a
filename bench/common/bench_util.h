// Small measuring helpers shared by the benchmarks: clocks, percentiles,
// the process's memory figures and one machine-readable result line format.
#pragma once

#include <vector>

double WallSeconds(void);          // monotonic
double ThreadCpuSeconds(void);     // this thread only: sleeps cost nothing
double ProcessCpuSeconds(void);    // every thread, user + system

// p in [0, 1]; the nearest-rank value of a copy of v (0 for an empty v).
double Percentile(std::vector<double> v, double p);
double Mean(const std::vector<double>& v);

// A "VmHWM:"-style field of /proc/self/status in kB, -1 if absent.
long StatusKb(const char* field);

// CPU seconds each thread of the process has used so far, by thread name,
// printed one per line ("  name: 1.23 s").
void PrintThreadCpu(void);

// "RESULT <key> <value>": the lines bench/run_all.sh reads.
void PrintResult(const char* key, double value);
void PrintResultText(const char* key, const char* value);
