#include "modes/seed_stage.h"

#include <cstdio>
#include <cstring>

#include "core/texts.h"
#include "modes/records_keeper.h"
#include "profile/run_file.h"
#include "world/stage_alone.h"
#include "world/stage_gen.h"

namespace {

struct SeedStage {
    int active;
    int fromTitle;
    uint64_t seed;
    // The last stage made, kept for the records screen after play ends.
    uint64_t madeSeed;
    char madeHash[65];
    int madeMachineMs;
};

SeedStage seedStage;
RunRecord machineScratch;

}  // namespace

int BeginSeedStage(uint64_t seed, const char* stage, int stageLength, const char* run, int runLength,
                   int fromTitle, char* why, int whySize) {
    std::string fault = SetAloneStage(stage, stageLength);
    if (!fault.empty()) {
        snprintf(why, static_cast<size_t>(whySize), "%s", fault.c_str());
        return -1;
    }
    SetAloneMachineRun(run, runLength);
    seedStage.active = 1;
    seedStage.fromTitle = fromTitle;
    seedStage.seed = seed;
    seedStage.madeSeed = seed;
    snprintf(seedStage.madeHash, sizeof seedStage.madeHash, "%s", AloneStageHash());
    char bad[200];
    seedStage.madeMachineMs = ParseRun(run, runLength, &machineScratch, bad, sizeof bad) == 0 &&
                                      machineScratch.outcome == OUTCOME_CLEAR
                                  ? machineScratch.timeMs
                                  : 0;
    return 0;
}

void EndSeedStage(void) {
    if (!seedStage.active) return;
    seedStage.active = 0;
    seedStage.fromTitle = 0;
    ClearAloneStage();
    SetAloneMachineRun(nullptr, 0);
}

int SeedStageActive(void) { return seedStage.active; }
int SeedStageFromTitle(void) { return seedStage.active && seedStage.fromTitle; }
uint64_t SeedStageSeed(void) { return seedStage.seed; }

void SeedStageCaption(char* out, int size) {
    if (!seedStage.active) {
        if (size > 0) out[0] = 0;
        return;
    }
    char label[40];
    SeedLabel(seedStage.seed, label, sizeof label);
    bool day = seedStage.seed >= DAY_SEED_BASE;
    // A player's seed is labelled "seed N" for the tools; the HUD says it in the player's words.
    snprintf(out, static_cast<size_t>(size), Text(day ? TEXT_HUD_DAY : TEXT_HUD_SEED), day ? label : label + 5);
}

const char* DayStageHash(uint64_t seed) { return seedStage.madeSeed == seed ? seedStage.madeHash : ""; }
int DayStageMachineMs(uint64_t seed) { return seedStage.madeSeed == seed ? seedStage.madeMachineMs : 0; }
