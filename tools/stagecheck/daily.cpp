#include "stagecheck/daily.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "modes/runs.h"
#include "stagecheck/figures.h"
#include "stagecheck/solution.h"
#include "stagecheck/verdict.h"
#include "world/stage_alone.h"
#include "world/stage_gen.h"
#include "world/stage_lint.h"

namespace {

const int TURRET_PERIOD = 300;

struct PhaseOutcome {
    bool ok = false;
    long long passes = 0;
    long long explored = 0;
    std::string line;
    std::vector<unsigned> keys;
};

// "ok passes explored keycount key... \n line"
std::string Encode(const PhaseVerdict& v) {
    std::string out = (v.ok ? "1 " : "0 ") + std::to_string(v.passes) + " " +
                      std::to_string(v.proof.explored) + " " + std::to_string(v.ok ? v.proof.keys.size() : 0);
    if (v.ok)
        for (unsigned k : v.proof.keys) out += " " + std::to_string(k);
    return out + "\n" + v.line;
}

PhaseOutcome Decode(const std::string& msg) {
    PhaseOutcome o;
    const char* p = msg.c_str();
    char* end;
    o.ok = strtol(p, &end, 10) == 1;
    o.passes = strtoll(end, &end, 10);
    o.explored = strtoll(end, &end, 10);
    long count = strtol(end, &end, 10);
    for (long i = 0; i < count; ++i) o.keys.push_back(static_cast<unsigned>(strtoul(end, &end, 10)));
    if (*end == '\n') o.line = end + 1;
    return o;
}

void Tell(const DayOptions& options, const std::string& line) {
    if (options.progress) options.progress(line.c_str(), options.progressUser);
}

struct Child {
    pid_t pid;
    int fd;
    int phase;
};

// The three phases side by side, one process each (the game's state is
// global). The first refusal ends the others: the candidate is dropped.
bool ProveCandidate(const SimOptions& sim, const DayOptions& options, int candidate,
                    PhaseOutcome outcomes[DAY_PHASES]) {
    ProofLimits limits;
    limits.budget = options.budget;
    limits.progressWeight = options.progressWeight;
    std::vector<Child> running;
    for (int k = 0; k < DAY_PHASES; ++k) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        fflush(stdout);
        fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            // A maker stopped (the game quit, the player went back) takes its proofs with it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(fds[0]);
            PhaseVerdict v = JudgePhase("candidate " + std::to_string(candidate), sim,
                                        k * TURRET_PERIOD / DAY_PHASES, limits, "", nullptr);
            std::string msg = Encode(v);
            SendAndExit(fds[1], msg);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        running.push_back({pid, fds[0], k});
    }
    bool all = true;
    while (!running.empty()) {
        int status = 0;
        pid_t pid = wait(&status);
        if (pid < 0) break;
        for (size_t i = 0; i < running.size(); ++i) {
            if (running[i].pid != pid) continue;
            std::string msg;
            char buffer[4096];
            ssize_t n;
            while ((n = read(running[i].fd, buffer, sizeof buffer)) > 0) msg.append(buffer, static_cast<size_t>(n));
            close(running[i].fd);
            PhaseOutcome& o = outcomes[running[i].phase];
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !msg.empty())
                o = Decode(msg);
            else
                o.line.clear();  // stopped: another phase already refused the candidate
            if (!o.line.empty()) Tell(options, o.line);
            running.erase(running.begin() + static_cast<long>(i));
            if (!o.ok && all) {
                all = false;
                for (const Child& c : running) kill(c.pid, SIGKILL);
            }
            break;
        }
    }
    return all;
}

RunRecord firstRun;
void KeepFirst(const RunRecord* run) {
    if (firstRun.passCount == 0) firstRun = *run;
}

// The phase-0 clear, replayed as tovak-sim replays a solution, kept as
// the run file it records.
bool RecordMachineRun(const SimOptions& sim, const std::vector<unsigned>& keys, std::string* out) {
    std::string script = SolutionScript(sim, keys, "FILE");
    KeyScript parsed;
    std::string error;
    if (!ParseKeyScript(script, "solution", &parsed, &error)) return false;
    SimOptions options = sim;
    options.ticks = -1;
    if (SimStart(options, &parsed) != 0) return false;
    firstRun.passCount = 0;
    SetRunEndedHook(KeepFirst);
    while (SimPass()) {
    }
    SimFinish();
    SetRunEndedHook(nullptr);
    if (firstRun.passCount == 0) return false;
    static char text[1 << 20];
    int n = FormatRun(firstRun, text, sizeof text);
    if (n < 0) return false;
    out->assign(text, static_cast<size_t>(n));
    return true;
}

// A wall of solid tiles across every row in column 4, in the flat run-in
// every generated stage begins with. Further on, a climb beside it could
// lift the player above the map's top row and over it.
void Seal(char* bytes, int length) {
    int width = length / STAGE_LINES;  // a row and its CR LF
    for (int r = 0; r < STAGE_LINES; ++r) bytes[r * width + 4] = '3';
}

}  // namespace

std::string DayPaceFault(const std::string& bytes, const long long passes[DAY_PHASES]) {
    long long best = passes[0];
    for (int k = 1; k < DAY_PHASES; ++k) best = passes[k] < best ? passes[k] : best;
    const double seconds = best / 30.0;
    const double dash = MeasureStage(bytes).dashSeconds;
    char why[120] = "";
    if (seconds < DAY_MIN_SECONDS || seconds > DAY_MAX_SECONDS)
        snprintf(why, sizeof why, "its best clear, %.1f s, is outside %.0f to %.0f s", seconds, DAY_MIN_SECONDS,
                 DAY_MAX_SECONDS);
    else if (seconds < DAY_MIN_PACE * dash)
        snprintf(why, sizeof why, "its best clear, %.1f s, is under %.1f times a dash (%.1f s)", seconds, DAY_MIN_PACE,
                 dash);
    return why;
}

void SendAndExit(int fd, const std::string& message) {
    for (size_t off = 0; off < message.size();) {
        ssize_t n = write(fd, message.data() + off, message.size() - off);
        if (n <= 0) _exit(3);
        off += static_cast<size_t>(n);
    }
    _exit(0);
}

DayStageResult MakeProvenStage(uint64_t seed, const DayOptions& options) {
    DayStageResult result;
    char label[40];
    SeedLabel(seed, label, sizeof label);
    static char bytes[GENERATED_STAGE_BYTES];
    for (int c = options.firstCandidate; c < options.firstCandidate + DAY_CANDIDATES; ++c) {
        int n = GenerateStage(seed, c, bytes);
        if (c < options.sealBelow) Seal(bytes, n);
        std::string why = SetAloneStage(bytes, n);
        if (!why.empty()) {
            Tell(options, std::string(label) + ": candidate " + std::to_string(c) + " is no stage: " + why);
            continue;
        }
        Tell(options, std::string(label) + ": proving candidate " + std::to_string(c) + " (" +
                          std::to_string((n / STAGE_LINES) - 2) + " columns) at " +
                          std::to_string(DAY_PHASES) + " turret phases");
        SimOptions sim;
        sim.dataDir = options.dataDir;
        sim.stage = 1;
        PhaseOutcome outcomes[DAY_PHASES];
        bool ok = ProveCandidate(sim, options, c, outcomes);
        for (const PhaseOutcome& o : outcomes) result.explored += o.explored;
        if (!ok) continue;
        long long passes[DAY_PHASES];
        for (int k = 0; k < DAY_PHASES; ++k) passes[k] = outcomes[k].passes;
        std::string pace = DayPaceFault(std::string(bytes, static_cast<size_t>(n)), passes);
        if (!pace.empty()) {
            Tell(options, std::string(label) + ": candidate " + std::to_string(c) + " dropped: " + pace);
            continue;
        }
        sim.frameCounter = 0;
        if (!RecordMachineRun(sim, outcomes[0].keys, &result.machineRun)) {
            result.why = "the machine's clear of candidate " + std::to_string(c) + " did not record";
            return result;
        }
        result.ok = true;
        result.bytes.assign(bytes, static_cast<size_t>(n));
        result.candidate = c;
        result.machineKeys = outcomes[0].keys;
        for (int k = 0; k < DAY_PHASES; ++k) {
            result.passes[k] = outcomes[k].passes;
            result.phaseExplored[k] = outcomes[k].explored;
        }
        return result;
    }
    result.why = std::string(label) + ": none of " + std::to_string(DAY_CANDIDATES) +
                 " candidates could be proven";
    return result;
}
