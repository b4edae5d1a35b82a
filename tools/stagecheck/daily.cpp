/*
 * Makes a stage from a seed and accepts it only once it has been cleared by search.
 * MakeProvenStage generates candidates in order, and each must be a valid stage, be cleared at
 * every turret phase, have a fitting pace and finally record as a run; the first that does is
 * returned with its proof. A stage without turrets is searched once and the outcome copied to the
 * other phases. Progress goes out through TellDay, and the first finished run comes back through a
 * file-wide record filled by a hook.
 */
#include "stagecheck/daily.h"

#include <cstdio>
#include <vector>

#include "core/play_field.h"
#include "modes/runs.h"
#include "stagecheck/figures.h"
#include "stagecheck/solution.h"
#include "stagecheck/verdict.h"
#include "world/stage_alone.h"
#include "world/stage_gen.h"
#include "world/stage_lint.h"

namespace {

RunRecord firstRun;
void KeepFirst(const RunRecord* run) {
    if (firstRun.passCount == 0) firstRun = *run;
}

// The phase-0 clear, replayed as tovak-sim replays a solution, kept as
// the run file it records.
bool RecordMachineRun(const SimOptions& sim, const std::vector<unsigned>& keys, std::string* out) {
    // The keys go through script text and the parser, so what is recorded has also been shown to
    // survive as a script.
    std::string script = SolutionScript(sim, keys, "FILE");
    KeyScript parsed;
    std::string error;
    if (!ParseKeyScript(script, "solution", &parsed, &error)) return false;
    SimOptions options = sim;
    // No tick limit, so SimStart closes the window at the script's end.
    options.ticks = -1;
    if (SimStart(options, &parsed) != 0) return false;
    // Emptied before the hook is set, or KeepFirst would hold on to the run of an earlier call.
    firstRun.passCount = 0;
    SetRunEndedHook(KeepFirst);
    while (SimPass()) {
    }
    SimFinish();
    SetRunEndedHook(nullptr);
    // Still empty when no attempt ended before the window closed.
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
    // Rows are equally long, so column 4 of row r is byte r * width + 4. A row must be wider than
    // that.
    for (int r = 0; r < STAGE_LINES; ++r) bytes[r * width + 4] = '3';
}

const int TURRET_PERIOD = 300;

}  // namespace

// Returns "" for a stage with a fitting pace. The fastest phase is judged, at 30 passes a second:
// 1800 passes are 60 s. The limits in seconds come first, so a clear that fails both tests is
// reported for those.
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

// Spreads the phases evenly from 0 and below the period, rounding down: four phases would give 0,
// 75, 150 and 225.
int DayPhase(int k) { return k * TURRET_PERIOD / DAY_PHASES; }

void TellDay(const DayOptions& options, const std::string& line) {
    if (options.progress) options.progress(line.c_str(), options.progressUser);
}

// Looks for the two turret kinds anywhere in the stage. With neither present, the starting phase
// is taken to make no difference, and one proof stands for all.
bool PhasesPlayAlike(const char* bytes, int length) {
    for (int i = 0; i < length; ++i)
        if (bytes[i] == '0' + KIND_TURRET || bytes[i] == '0' + KIND_WALKING_TURRET) return false;
    return true;
}

ProofLimits DayLimits(const DayOptions& options) {
    ProofLimits limits;
    limits.budget = options.budget;
    limits.progressWeight = options.progressWeight;
    return limits;
}

// A phase's verdict as the day's outcome of that phase.
static void TakeVerdict(const PhaseVerdict& v, PhaseOutcome* o) {
    o->ok = v.ok;
    o->passes = v.passes;
    o->explored = v.proof.explored;
    o->line = v.line;
    // Keys are taken only from a proof that succeeded.
    if (v.ok) o->keys = v.proof.keys;
}

bool ProveOnePhaseForAll(const SimOptions& sim, const DayOptions& options, int candidate,
                         PhaseOutcome outcomes[DAY_PHASES]) {
    ProofLimits limits = DayLimits(options);
    const std::string name = "candidate " + std::to_string(candidate);
    // The only search made here; the loop below hands its verdict to each phase.
    PhaseVerdict v = JudgePhase(name, sim, DayPhase(0), limits, "", nullptr);
    // The line each phase's own proof would have printed: only its head names the phase.
    const std::string head = name + " phase " + std::to_string(DayPhase(0)) + ": ";
    // "candidate 2 phase 0: " is cut off, so the loop can put each phase's own number in front of
    // the same words. A line with another head is kept whole.
    const std::string rest = v.line.compare(0, head.size(), head) == 0 ? v.line.substr(head.size()) : v.line;
    for (int k = 0; k < DAY_PHASES; ++k) {
        PhaseOutcome& o = outcomes[k];
        TakeVerdict(v, &o);
        o.line = name + " phase " + std::to_string(DayPhase(k)) + ": " + rest;
        // Marks the outcomes that cost no search, so MakeProvenStage does not add the same
        // explored count again.
        o.copied = k > 0;
        TellDay(options, o.line);
        if (!o.ok) return false;
    }
    return true;
}

bool ProvePhasesInTurn(const SimOptions& sim, const DayOptions& options, int candidate,
                       PhaseOutcome outcomes[DAY_PHASES]) {
    ProofLimits limits = DayLimits(options);
    for (int k = 0; k < DAY_PHASES; ++k) {
        PhaseVerdict v = JudgePhase("candidate " + std::to_string(candidate), sim, DayPhase(k), limits, "", nullptr);
        PhaseOutcome& o = outcomes[k];
        TakeVerdict(v, &o);
        TellDay(options, o.line);
        // One failed phase rejects the candidate, so the later phases are not searched and their
        // outcomes stay as they were.
        if (!o.ok) return false;
    }
    return true;
}

DayStageResult MakeProvenStage(uint64_t seed, const DayOptions& options) {
    DayStageResult result;
    char label[40];
    SeedLabel(seed, label, sizeof label);
    // Static, so each candidate overwrites the last, and two calls must not overlap.
    static char bytes[GENERATED_STAGE_BYTES];
    for (int c = options.firstCandidate; c < options.firstCandidate + DAY_CANDIDATES; ++c) {
        int n = GenerateStage(seed, c, bytes);
        // Must come before SetAloneStage, so that the stage checked and proved is the one with the
        // wall.
        if (c < options.sealBelow) Seal(bytes, n);
        std::string why = SetAloneStage(bytes, n);
        if (!why.empty()) {
            TellDay(options, std::string(label) + ": candidate " + std::to_string(c) + " is no stage: " + why);
            continue;
        }
        // A row's length less its CR LF is the number of columns: rows of 202 bytes have 200.
        TellDay(options, std::string(label) + ": proving candidate " + std::to_string(c) + " (" +
                          std::to_string((n / STAGE_LINES) - 2) + " columns) at " +
                          std::to_string(DAY_PHASES) + " turret phases");
        SimOptions sim;
        sim.dataDir = options.dataDir;
        sim.stage = 1;
        if (c == options.firstCandidate) CheckMediaOnce(sim);
        PhaseOutcome outcomes[DAY_PHASES];
        bool ok = PhasesPlayAlike(bytes, n) ? ProveOnePhaseForAll(sim, options, c, outcomes)
                                            : ProveCandidate(sim, options, c, outcomes);
        // Added before a failure is acted on, so the total includes the searches spent on rejected
        // candidates.
        for (const PhaseOutcome& o : outcomes)
            if (!o.copied) result.explored += o.explored;
        if (!ok) continue;
        long long passes[DAY_PHASES];
        for (int k = 0; k < DAY_PHASES; ++k) passes[k] = outcomes[k].passes;
        std::string pace = DayPaceFault(std::string(bytes, static_cast<size_t>(n)), passes);
        if (!pace.empty()) {
            TellDay(options, std::string(label) + ": candidate " + std::to_string(c) + " dropped: " + pace);
            continue;
        }
        // The keys below were found at phase 0 and must be replayed from it.
        sim.frameCounter = 0;
        // A clear that was proved but does not record ends the whole search with a reason, instead
        // of moving on to the next candidate.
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
    // Reached when every candidate was turned down, whether as no stage, unproven or badly paced.
    result.why = std::string(label) + ": none of " + std::to_string(DAY_CANDIDATES) +
                 " candidates could be proven";
    return result;
}
