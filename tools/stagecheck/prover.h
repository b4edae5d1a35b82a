// The stage prover: a best-first search for held keys, pass by pass, that
// take the player from the start to the goal line, running the real game
// and branching by saving and restoring its whole state.
#pragma once

#include <string>
#include <vector>

#include "common/sim_session.h"

// How a proof's run begins, as a tovak-sim script: Space is down when the
// title first reads the keys (tick 2), so it starts at once on Easy; the
// first play pass (ticks 4-5) is the restart pass with nothing held. The
// search holds keys from tick 6 on, two ticks a pass.
const char* const PROOF_PREFIX_SCRIPT = "3 space\n3\n";
const long long PROOF_PREFIX_PASSES = 2;

struct ProofResult {
    bool ok = false;
    bool exhausted = false;       // every reachable state was tried
    long long explored = 0;       // states simulated
    long long playPasses = 0;     // play passes up to the goal pass, the restart pass included
    std::vector<unsigned> keys;   // keys of each pass after the prefix (ok: up to the goal pass)
    float furthestX = 0;          // best partial run when not ok
    float furthestY = 0;          // where it stood there
    std::string why;              // reason when not ok
};

// Told how many states the search has explored so far, every
// PROGRESS_STATES of them.
typedef void (*ProofProgress)(long long explored, void* user);
const long long PROGRESS_STATES = 64;

// Weight on the distance still to go: above 1 the search prefers progress
// over short runs and finds a run quickly; it still tries every state it
// has kept before it gives up. The higher, the fewer states a clear takes
// and the further its time may be from the quickest.
const double PROGRESS_WEIGHT = 3.0;

struct ProofLimits {
    long long budget = 1000000;   // states explored
    double progressWeight = PROGRESS_WEIGHT;
    ProofProgress progress = nullptr;
    void* progressUser = nullptr;
};

ProofResult ProveStage(const SimOptions& sim, const ProofLimits& limits);
