// tovak-sim: the real game on the fake platform, driven by an input script,
// printing what happened pass by pass (--trace) or in one summary line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/key_script.h"
#include "common/sim_session.h"
#include "common/trace.h"

namespace {

const char* const USAGE =
    "usage: tovak-sim [--data DIR] [--input FILE] [--ticks N] [--stage N] [--frame-counter N]\n"
    "                 [--answer yes|no] [--trace]\n";

int BadUsage(const std::string& why) {
    fprintf(stderr, "tovak-sim: %s\n%s", why.c_str(), USAGE);
    return 2;
}

bool ParseNumber(const char* text, long long low, long long high, long long* out) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    if (strlen(text) > 12) return false;
    *out = strtoll(text, nullptr, 10);
    return *out >= low && *out <= high;
}

struct CommandLine {
    SimOptions sim;
    std::string input;
    bool trace = false;
};

// Returns "" when the command line is good, else why not.
std::string ParseCommandLine(int argc, char** argv, CommandLine* cl) {
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--trace") {
            cl->trace = true;
            continue;
        }
        if (opt != "--data" && opt != "--input" && opt != "--ticks" && opt != "--stage" &&
            opt != "--frame-counter" && opt != "--answer")
            return "unknown option '" + opt + "'";
        if (i + 1 >= argc) return opt + " needs a value";
        const char* value = argv[++i];
        long long n = 0;
        if (opt == "--data") {
            cl->sim.dataDir = value;
        } else if (opt == "--input") {
            cl->input = value;
        } else if (opt == "--ticks") {
            if (!ParseNumber(value, 0, 1000000000LL, &n))
                return "--ticks '" + std::string(value) + "': not a tick count";
            cl->sim.ticks = n;
        } else if (opt == "--stage") {
            if (!ParseNumber(value, 1, 10, &n))
                return "--stage '" + std::string(value) + "': not a stage number 1 to 10";
            cl->sim.stage = static_cast<int>(n);
        } else if (opt == "--frame-counter") {
            if (!ParseNumber(value, 0, 2147483647LL, &n))
                return "--frame-counter '" + std::string(value) + "': not a number 0 to 2147483647";
            cl->sim.frameCounter = n;
        } else {
            if (strcmp(value, "yes") != 0 && strcmp(value, "no") != 0)
                return "--answer '" + std::string(value) + "': give yes or no";
            cl->sim.answerYes = strcmp(value, "yes") == 0;
        }
    }
    if (cl->input.empty() && cl->sim.ticks < 0)
        return "nothing would end the run: give --input or --ticks";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string why = ParseCommandLine(argc, argv, &cl);
    if (!why.empty()) return BadUsage(why);

    KeyScript script;
    if (!cl.input.empty() && !ReadKeyScriptFile(cl.input, &script, &why)) {
        fprintf(stderr, "tovak-sim: %s\n", why.c_str());
        return 2;
    }
    if (SimStart(cl.sim, &script) != 0) return 255;

    long long soundCursor = 0;
    std::string line;
    while (SimPass()) {
        if (!cl.trace) continue;
        line = TraceLine(SimPassCount(), &soundCursor);
        line += '\n';
        fwrite(line.data(), 1, line.size(), stdout);
    }
    SimFinish();
    if (!cl.trace) printf("%s\n", SummaryLine(SimPassCount()).c_str());
    return 0;
}
