/*
 * Turns a stage and a turret phase into one verdict, trusting the search only as far as a replay
 * bears it out. JudgePhase runs the search, builds a script from its keys, saves that if asked,
 * then replays the same text and compares pass numbers. Each early return leaves ok false, with
 * the cause in both why and line.
 */
#include "stagecheck/verdict.h"

#include <cstdio>

#include "platform/fake/fake_platform.h"
#include "stagecheck/solution.h"

std::string StageFailLine(const std::string& name, const std::string& why) {
    return name + ": FAIL " + why;
}

std::string PassSeconds(long long passes) {
    char text[32];
    // Thirty passes make a second, so 100 passes print as "3.3 s".
    snprintf(text, sizeof text, "%.1f s", passes / 30.0);
    return text;
}

void CheckMediaOnce(const SimOptions& sim) {
    FakeRememberMedia(1);
    SimOptions options = sim;
    options.ticks = -1;
    SimStart(options, nullptr);  // a start that fails fails again in the proof, which says why
}

PhaseVerdict JudgePhase(const std::string& name, const SimOptions& stageSim, int phase,
                        const ProofLimits& limits, const std::string& scriptStem,
                        const ScriptWriter& write) {
    PhaseVerdict out;
    // Stands for every failure below unless the search itself ended blocked or out of budget.
    out.reason = "error";
    std::string head = name + " phase " + std::to_string(phase) + ": ";
    SimOptions sim = stageSim;
    sim.frameCounter = phase;
    out.proof = ProveStage(sim, limits);
    const ProofResult& proof = out.proof;

    std::string scriptPath;
    if (!scriptStem.empty()) scriptPath = scriptStem + (proof.ok ? ".txt" : ".partial.txt");
    std::string script = SolutionScript(sim, proof.keys, scriptPath.empty() ? "FILE" : scriptPath);
    // Saving comes before the proof.ok test so that a failed search still leaves its partial
    // script. A stem with an empty writer counts as a failed write.
    if (!scriptPath.empty() && (!write || !write(scriptPath, script))) {
        out.why = "cannot write " + scriptPath;
        out.line = head + "FAIL " + out.why;
        return out;
    }
    if (!proof.ok) {
        char x[32];
        snprintf(x, sizeof x, "%.0f", proof.furthestX);
        out.why = proof.why;
        out.line = head + "FAIL " + proof.why + " (furthest x " + x + ")";
        // Tested before the budget, so a search that is exhausted just as it reaches the limit is
        // "blocked".
        if (proof.exhausted)
            out.reason = "blocked";
        else if (proof.explored >= limits.budget)
            out.reason = "budget";
        return out;
    }
    // Trust nothing the search said until the script replays as tovak-sim runs it.
    ReplayResult replay;
    std::string error;
    if (!ReplayScript(sim, script, &replay, &error)) {
        out.why = "replay: " + error;
        out.line = head + "FAIL " + out.why;
        return out;
    }
    // One pass per key after the prefix: 100 keys put the clear at PROOF_PREFIX_PASSES + 100.
    long long expected = PROOF_PREFIX_PASSES + static_cast<long long>(proof.keys.size());
    if (replay.clearPass != expected || replay.missPass || replay.timeUpPass) {
        out.why = "replay does not match the search (clear at pass " +
                  std::to_string(replay.clearPass) + ", expected " + std::to_string(expected) +
                  ", miss at " + std::to_string(replay.missPass) + ")";
        out.line = head + "FAIL " + out.why;
        return out;
    }
    // The play passes run from the restart pass, the prefix's last, to the clear.
    for (long long pass = PROOF_PREFIX_PASSES; pass <= replay.clearPass; ++pass)
        out.route.push_back({replay.playerX[pass - 1], replay.playerY[pass - 1]});
    // The route now holds keys.size() + 1 points, as both end passes count.
    out.ok = true;
    out.reason = "";
    out.passes = proof.playPasses;
    out.line = head + "ok, " + std::to_string(proof.playPasses) + " passes (" +
               PassSeconds(proof.playPasses) + ")";
    return out;
}
