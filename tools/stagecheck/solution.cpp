/*
 * Writes the search's keys out as a key script headed by its replay command, and plays a script
 * through the game, noting when a clear, miss or time-up first shows.
 */
#include "stagecheck/solution.h"

#include "common/key_script.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "stagecheck/prover.h"

std::string ReplayOptions(const SimOptions& sim) {
    std::string out = "--data " + (sim.dataDir.empty() ? std::string(".") : sim.dataDir);
    if (sim.stage > 0) out += " --stage " + std::to_string(sim.stage);
    if (sim.frameCounter >= 0) out += " --frame-counter " + std::to_string(sim.frameCounter);
    out += sim.answerYes ? " --answer yes" : " --answer no";
    return out;
}

std::string SolutionScript(const SimOptions& sim, const std::vector<unsigned>& passKeys,
                           const std::string& scriptPath) {
    std::string out = "# tovak-sim " + ReplayOptions(sim) + " --input " + scriptPath + "\n";
    // The keys count from the end of this prefix; without it they would land on the wrong passes.
    out += PROOF_PREFIX_SCRIPT;
    std::vector<ScriptStep> steps;
    // Two ticks a pass, as in the search: three passes give six ticks, then two with nothing held.
    for (unsigned keys : passKeys) AppendScriptStep(&steps, 2, keys);
    AppendScriptStep(&steps, 2, 0);
    out += FormatKeyScript(steps);
    return out;
}

// True means the script was played, not that the stage was cleared: clearPass tells that. On
// false, out is left untouched.
bool ReplayScript(const SimOptions& sim, const std::string& scriptText, ReplayResult* out,
                  std::string* error) {
    KeyScript script;
    if (!ParseKeyScript(scriptText, "solution", &script, error)) return false;
    SimOptions options = sim;
    options.ticks = -1;
    if (SimStart(options, &script) != 0) {
        *error = "the game did not start";
        return false;
    }
    *out = ReplayResult();
    while (SimPass()) {
        long long pass = SimPassCount();
        int scene = GameState.scene;
        // Zero means not reached yet, so later passes in the same scene don't overwrite the first.
        if (scene == SCENE_CLEAR && !out->clearPass) out->clearPass = pass;
        if (scene == SCENE_MISS && !out->missPass) out->missPass = pass;
        if (scene == SCENE_TIMEUP && !out->timeUpPass) out->timeUpPass = pass;
        out->playerX.push_back(PlayerState.x);
        out->playerY.push_back(PlayerState.y);
    }
    SimFinish();
    return true;
}
