// tovak-sim: the real game on the fake platform, driven by an input script,
// printing what happened pass by pass (--trace) or in one summary line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/key_script.h"
#include "common/sim_session.h"
#include "common/trace.h"
#include "core/assists.h"
#include "core/input_limits.h"
#include "sim/runs_cli.h"
#include "world/stage_alone.h"

namespace {

const char* const USAGE =
    "usage: tovak-sim [--data DIR] [--input FILE] [--ticks N] [--stage N] [--frame-counter N]\n"
    "                 [--answer yes|no] [--assist LIST] [--trace] [--record FILE] [--stage-file FILE]\n"
    "       tovak-sim [--data DIR] [--stage-file FILE] --replay FILE [--digests FILE | --write-digests FILE] [--trace]\n"
    "       tovak-sim --help\n";

const char* const HELP =
    "Runs the game headless on a virtual 60 Hz clock.\n"
    "\n"
    "  --data DIR           the folder holding media/ and MapData/ (default: here)\n"
    "  --input FILE         an input script: one step a line, TICKS [KEY ...], keys\n"
    "                       left right up down z x c a s d q w esc space p enter;\n"
    "                       # comments\n"
    "  --ticks N            close the window after N presentation ticks\n"
    "  --stage N            start the game at stage N (1-10)\n"
    "  --stage-file FILE    play that stage file alone, in stage 1's place (a stage\n"
    "                       of your own, or one stagecheck --generate wrote)\n"
    "  --frame-counter N    the turrets' phase at the start\n"
    "  --answer yes|no      the answer to the window question\n"
    "  --assist LIST        play with assists, comma-separated: speed=50..100 (in\n"
    "                       tens; the same passes, only the wall-clock pace\n"
    "                       changes), no-enemy-miss, no-time-limit\n"
    "  --trace              one JSON line per pass instead of one summary line\n"
    "  --record FILE        write the first attempt at a stage that ended (or the\n"
    "                       one still going) as a run file\n"
    "  --replay FILE        play a run file back and check it pass by pass; prints\n"
    "                       one line: the stage and its clear time, or the pass where\n"
    "                       the game parted from the run and why\n"
    "  --digests FILE       with --replay: compare each pass's digest of the game\n"
    "                       state, the drawing and the sounds with FILE's\n"
    "  --write-digests FILE with --replay: write those digests to FILE\n"
    "\n"
    "Exit status: 0 a good run (with --replay: the run replayed as recorded),\n"
    "1 a run that does not do what it claims (or digests that differ), 2 a bad\n"
    "option, script or run file, 255 when the game cannot start.\n";

// Returns the exit status for a bad option, so main can return the call itself.
int BadUsage(const std::string& why) {
    fprintf(stderr, "tovak-sim: %s\n%s", why.c_str(), USAGE);
    return 2;
}

// Accepts plain digits within low to high, both included; a sign, a space or an empty text fails.
// *out may be written even when the range test fails, so callers use it only on true.
bool ParseNumber(const char* text, long long low, long long high, long long* out) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    // Twelve digits fit a long long with room to spare, so strtoll below cannot overflow.
    if (strlen(text) > 12) return false;
    *out = strtoll(text, nullptr, 10);
    return *out >= low && *out <= high;
}

// What the command line asked for. An empty string means the option was not given, and so do the
// defaults in SimOptions: stage 0, ticks -1 and frameCounter -1 lie outside what the parser
// accepts for them.
struct CommandLine {
    SimOptions sim;
    std::string input;
    bool trace = false;
    // Set when --assist was seen, whatever it listed, so that --replay can refuse it.
    bool hasAssists = false;
    std::string record, replay, digests, writeDigests;
    std::string stageFile;
};

// Returns "" when the command line is good, else why not.
std::string ParseCommandLine(int argc, char** argv, CommandLine* cl) {
    // Each option is only stored here. Rules about which options go together wait until after the
    // loop, so their order on the command line does not matter. A repeated --stage keeps the last
    // value.
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--trace") {
            cl->trace = true;
            continue;
        }
        // Every option that takes a value must be named here as well as in the chain below.
        // Testing the name first means that a misspelt last option is called unknown rather than
        // short of a value.
        if (opt != "--data" && opt != "--input" && opt != "--ticks" && opt != "--stage" &&
            opt != "--frame-counter" && opt != "--answer" && opt != "--record" && opt != "--replay" &&
            opt != "--digests" && opt != "--write-digests" && opt != "--assist" && opt != "--stage-file")
            return "unknown option '" + opt + "'";
        if (i + 1 >= argc) return opt + " needs a value";
        // The next word is taken as the value whatever it looks like: "--data --trace" names a
        // folder "--trace" and turns no trace on.
        const char* value = argv[++i];
        long long n = 0;
        if (opt == "--assist") {
            char bad[160];
            if (ParseAssists(value, &cl->sim.assists, bad, sizeof bad) != 0) return "--assist: " + std::string(bad);
            cl->hasAssists = true;
        } else if (opt == "--stage-file") {
            cl->stageFile = value;
        } else if (opt == "--record") {
            cl->record = value;
        } else if (opt == "--replay") {
            cl->replay = value;
        } else if (opt == "--digests") {
            cl->digests = value;
        } else if (opt == "--write-digests") {
            cl->writeDigests = value;
        } else if (opt == "--data") {
            cl->sim.dataDir = value;
        } else if (opt == "--input") {
            cl->input = value;
        } else if (opt == "--ticks") {
            // Zero is a real limit here, distinct from the -1 that means no limit was given.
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
            // Only --answer gets this far, as the list above has refused all unknown names. An
            // option added to that list without a branch of its own would end up here.
            if (strcmp(value, "yes") != 0 && strcmp(value, "no") != 0)
                return "--answer '" + std::string(value) + "': give yes or no";
            cl->sim.answerYes = strcmp(value, "yes") == 0;
        }
    }
    if (!cl->replay.empty()) {
        // Stage is tested for nonzero and the other two for not being negative, matching their
        // "not given" values: --ticks 0 is refused here just as --ticks 50 is.
        if (!cl->input.empty() || !cl->record.empty() || cl->sim.stage || cl->sim.frameCounter >= 0 ||
            cl->sim.ticks >= 0 || cl->hasAssists)
            return "--replay takes its start and its inputs from the run: only --data, --stage-file, --trace and digests go with it (the run names its assists)";
        if (!cl->digests.empty() && !cl->writeDigests.empty()) return "--digests and --write-digests: one or the other";
        return "";
    }
    if (!cl->digests.empty() || !cl->writeDigests.empty()) return "digests go with --replay";
    // Either one gives SimStart a tick to close at. --stage 3 alone would leave the loop in main
    // without one.
    if (cl->input.empty() && cl->sim.ticks < 0)
        return "nothing would end the run: give --input or --ticks";
    return "";
}

// The stage file played alone: checked as the game checks --stage FILE.
bool TakeStageFile(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        fprintf(stderr, "tovak-sim: %s: %s\n", path.c_str(), strerror(errno));
        return false;
    }
    // One byte more than the limit, so a file that is too large arrives longer than the limit
    // instead of being cut to a length that looks right.
    std::string bytes(STAGE_FILE_MAX_BYTES + 1, '\0');
    size_t n = fread(&bytes[0], 1, bytes.size(), f);
    fclose(f);
    bytes.resize(n);
    std::string why = SetAloneStage(bytes.data(), static_cast<int>(bytes.size()));
    if (!why.empty()) {
        fprintf(stderr, "tovak-sim: %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Looked for before anything is parsed, so --help works beside a bad option, and even where
    // another option's value would stand.
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0) {
            printf("%s\n%s", USAGE, HELP);
            return 0;
        }
    }
    CommandLine cl;
    std::string why = ParseCommandLine(argc, argv, &cl);
    if (!why.empty()) return BadUsage(why);
    // Done before the replay branch, so a stage file serves a replay and an ordinary run alike.
    if (!cl.stageFile.empty() && !TakeStageFile(cl.stageFile)) return 2;

    if (!cl.replay.empty()) {
        ReplayOptions r;
        r.dataDir = cl.sim.dataDir;
        r.run = cl.replay;
        r.digests = cl.digests;
        r.writeDigests = cl.writeDigests;
        r.trace = cl.trace;
        return ReplayRunFile(r);
    }

    KeyScript script;
    if (!cl.input.empty() && !ReadKeyScriptFile(cl.input, &script, &why)) {
        fprintf(stderr, "tovak-sim: %s\n", why.c_str());
        return 2;
    }
    // Without --input the script is empty and holds no keys. Its length of 0 ticks is not used as
    // the closing time, because ParseCommandLine has then insisted on --ticks.
    if (SimStart(cl.sim, &script) != 0) return 255;
    // Hooked before the first pass, so an attempt that ends anywhere in the loop below is caught.
    if (!cl.record.empty()) KeepFinishedRuns();

    long long soundCursor = 0;
    std::string line;
    while (SimPass()) {
        if (!cl.trace) continue;
        // SimPass has already counted the pass, so the first line says pass 1.
        line = TraceLine(SimPassCount(), &soundCursor);
        line += '\n';
        fwrite(line.data(), 1, line.size(), stdout);
    }
    SimFinish();
    // Printed after the shutdown, so GameShutdown must leave the figures that SummaryLine reads as
    // the last pass left them.
    if (!cl.trace) printf("%s\n", SummaryLine(SimPassCount()).c_str());
    // The trace or summary is out by now; a run that cannot be written still makes the exit status
    // 2.
    if (!cl.record.empty()) return WriteRecordedRun(cl.record);
    return 0;
}
