// A proof as a tovak-sim input script, and its replay through the same
// code path tovak-sim runs, so an "ok" is only printed for a run that
// really reaches the clear screen.
#pragma once

#include <string>
#include <vector>

#include "common/sim_session.h"

// The tovak-sim options that replay a proof of `sim`, script file excluded.
std::string ReplayOptions(const SimOptions& sim);

// The whole script: a comment with the replay command, the title prefix,
// two ticks per searched pass, and one more pass that shows the outcome.
std::string SolutionScript(const SimOptions& sim, const std::vector<unsigned>& passKeys,
                           const std::string& scriptPath);

struct ReplayResult {
    long long clearPass = 0;  // first pass whose scene is the clear screen; 0: never
    long long missPass = 0;   // first pass on the miss screen; 0: never
    long long timeUpPass = 0;
    std::vector<float> playerX, playerY;  // the player after each pass, pass 1 first
};

// Runs the script on the game as tovak-sim would. False if it cannot run.
bool ReplayScript(const SimOptions& sim, const std::string& scriptText, ReplayResult* out,
                  std::string* error);
