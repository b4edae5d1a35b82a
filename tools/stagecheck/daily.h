// A stage from a seed, shown only once proven: each candidate the
// generator makes goes to the prover at the three turret phases, and the
// first one cleared without a miss at all three is the seed's stage. Its
// clear at phase 0 is the machine's time, recorded as a run file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stagecheck/prover.h"

const int DAY_PHASES = 3;
// Candidates tried before a seed is given up on.
const int DAY_CANDIDATES = 12;
// States each phase's proof may search: a candidate that needs more is
// dropped, which bounds the time a seed takes.
const long long DAY_BUDGET = 200000;
const double DAY_PROGRESS_WEIGHT = PROGRESS_WEIGHT;
// A day's stage is a challenge, not a stroll: its best proven clear (the
// quickest phase) lies in this span and is this many times a straight dash
// along it. A proven candidate outside them is dropped like a refused one.
const double DAY_MIN_SECONDS = 25.0;
const double DAY_MAX_SECONDS = 90.0;
const double DAY_MIN_PACE = 1.5;

struct DayStageResult {
    bool ok = false;
    std::string why;                 // when not ok
    std::string bytes;               // the stage file
    int candidate = -1;              // which of the seed's candidates it is
    long long passes[DAY_PHASES] = {};  // play passes of each phase's clear
    std::string machineRun;          // the phase-0 clear as a run file
    std::vector<unsigned> machineKeys;  // its keys, pass by pass after the title
    long long explored = 0;          // states searched, every candidate and phase
    long long phaseExplored[DAY_PHASES] = {};  // states each phase of the chosen candidate took
};

// Told of each step: a candidate begun, a phase decided.
typedef void (*DayProgress)(const char* line, void* user);

struct DayOptions {
    std::string dataDir = ".";
    long long budget = DAY_BUDGET;
    double progressWeight = DAY_PROGRESS_WEIGHT;
    int firstCandidate = 0;  // tests start later to reach a given candidate
    // Tests: candidates below this get a wall from the floor to the top
    // of the map, which no run gets past, so the prover must refuse them.
    int sealBelow = 0;
    DayProgress progress = nullptr;
    void* progressUser = nullptr;
};

DayStageResult MakeProvenStage(uint64_t seed, const DayOptions& options);

// One phase's proof of a candidate.
struct PhaseOutcome {
    bool ok = false;
    long long passes = 0;
    long long explored = 0;
    std::string line;            // stagecheck's line for it; "" when stopped early
    std::vector<unsigned> keys;  // the clear's keys, when ok
    bool copied = false;         // phase 0's outcome, the phases playing alike
};

// The turret phase (frame counter) of phase k of DAY_PHASES.
int DayPhase(int k);
// A progress line to the maker's listener, if any.
void TellDay(const DayOptions& options, const std::string& line);

// Proves the candidate now set as the stage played alone at every phase:
// true when each is cleared without a miss. The first refusal ends it. The
// tools and the game's maker run the phases side by side, a child process
// each (daily_children.cpp); the page, which has no processes, one after
// another (web/daily_in_turn.cpp). Either decides alike.
bool ProveCandidate(const SimOptions& sim, const DayOptions& options, int candidate,
                    PhaseOutcome outcomes[DAY_PHASES]);
// The same in this process, one phase after another.
bool ProvePhasesInTurn(const SimOptions& sim, const DayOptions& options, int candidate,
                       PhaseOutcome outcomes[DAY_PHASES]);

// The limits each phase's proof of a day gets.
ProofLimits DayLimits(const DayOptions& options);

// Whether the stage plays the same at every turret phase: the phase is
// when turrets fire, and a stage with no turret of either kind has none to
// fire. Every search and replay of it then goes state for state as at
// phase 0.
bool PhasesPlayAlike(const char* bytes, int length);

// Proves phase 0 in this process and gives its outcome to every phase,
// for a stage that plays alike at all of them.
bool ProveOnePhaseForAll(const SimOptions& sim, const DayOptions& options, int candidate,
                         PhaseOutcome outcomes[DAY_PHASES]);

// Why a stage cleared in these play passes at the three phases is too
// quick or too slow for a day, or "" when it is neither.
std::string DayPaceFault(const std::string& bytes, const long long passes[DAY_PHASES]);

// A proof child's last act: its whole answer down the pipe, then exit
// (status 3 if the pipe would not take it).
[[noreturn]] void SendAndExit(int fd, const std::string& message);

