// What stagecheck says of a stage: the line for a file that failed before
// any proof, and for each turret phase the proof, its replay and the line
// printed. The native tool and the prover built for the page both judge a
// stage here, so the two cannot drift apart.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/sim_session.h"
#include "stagecheck/prover.h"

// "<name>: FAIL <why>", for a lint failure or a file that cannot be read.
std::string StageFailLine(const std::string& name, const std::string& why);

// Play passes as game time, "25.7 s".
std::string PassSeconds(long long passes);

struct RoutePoint {
    float x, y;
};

struct PhaseVerdict {
    bool ok = false;
    long long passes = 0;           // play passes of the clear
    std::string line;               // as stagecheck prints it
    const char* reason = "";        // when not ok: "budget", "blocked" or "error"
    std::string why;                // when not ok: the line's reason after "FAIL "
    ProofResult proof;
    std::vector<RoutePoint> route;  // the player after each play pass of the replayed clear
};

// Saves the solution script; false when it cannot.
typedef std::function<bool(const std::string& path, const std::string& script)> ScriptWriter;

// Proves the stage `sim` plays at turret phase `phase` and replays the
// clear. With `scriptStem` set the solution script is saved, through
// `write`, as scriptStem + ".txt" (".partial.txt" for the best partial run),
// the name its first line gives; without, that line names it FILE.
// Remembers the media from here on and starts the game `sim` plays once,
// so that the proofs that follow, here or in children forked from this
// process, find every picture and sound checked already.
void CheckMediaOnce(const SimOptions& sim);

PhaseVerdict JudgePhase(const std::string& name, const SimOptions& sim, int phase,
                        const ProofLimits& limits, const std::string& scriptStem,
                        const ScriptWriter& write);
