/*
 * Puts a made stage in place as the stage played alone, together with the machine's run of it, and
 * keeps its seed until EndSeedStage takes both away. Seeds from DAY_SEED_BASE up are days: their
 * hash and machine time are also noted under their date, where the DayStage functions find them
 * with no stage active.
 */
#include "modes/seed_stage.h"

#include <cstdio>
#include <cstring>

#include "core/texts.h"
#include "modes/records_keeper.h"
#include "profile/days.h"
#include "profile/run_file.h"
#include "world/stage_alone.h"
#include "world/stage_gen.h"

namespace {

struct SeedStage {
    int active;
    int fromTitle;
    uint64_t seed;
};

SeedStage seedStage;
// Overwritten by each day's parse; only its outcome and time are read.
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
    if (seed < DAY_SEED_BASE) return 0;
    // A day's stage is remembered, so its row on the records screen shows
    // its best and the machine's time without making it again.
    char bad[200], date[40];
    // A run that does not parse, or does not end in a clear, counts as no machine time (0); the
    // stage still plays.
    int machineMs = ParseRun(run, runLength, &machineScratch, bad, sizeof bad) == 0 &&
                            machineScratch.outcome == OUTCOME_CLEAR
                        ? machineScratch.timeMs
                        : 0;
    // The label is the key DayOf looks up later, so both must come from SeedLabel. A failed note
    // only reaches stderr.
    SeedLabel(seed, date, sizeof date);
    if (NoteDayMade(date, AloneStageHash(), machineMs, bad, sizeof bad) != 0) fprintf(stderr, "tovak-action: %s\n", bad);
    return 0;
}

void EndSeedStage(void) {
    // Without this check, a stage given with --stage, which BeginSeedStage never set, would be
    // cleared too.
    if (!seedStage.active) return;
    seedStage.active = 0;
    seedStage.fromTitle = 0;
    ClearAloneStage();
    SetAloneMachineRun(nullptr, 0);
}

int SeedStageActive(void) { return seedStage.active; }
int SeedStageFromTitle(void) { return seedStage.active && seedStage.fromTitle; }
// Still answers the last seed after EndSeedStage; ask SeedStageActive first.
uint64_t SeedStageSeed(void) { return seedStage.seed; }

void SeedStageCaption(char* out, int size) {
    if (!seedStage.active) {
        if (size > 0) out[0] = 0;
        return;
    }
    char label[40];
    SeedLabel(seedStage.seed, label, sizeof label);
    // Skipping five characters turns "seed 12345" into "12345"; a day's label is shown whole.
    bool day = seedStage.seed >= DAY_SEED_BASE;
    // A player's seed is labelled "seed N" for the tools; the HUD says it in the player's words.
    snprintf(out, static_cast<size_t>(size), Text(day ? TEXT_HUD_DAY : TEXT_HUD_SEED), day ? label : label + 5);
}

namespace {

const DayEntry* DayOf(uint64_t seed) {
    if (seed < DAY_SEED_BASE) return nullptr;
    char date[40];
    SeedLabel(seed, date, sizeof date);
    return FindDay(date);
}

}  // namespace

const char* DayStageHash(uint64_t seed) {
    const DayEntry* d = DayOf(seed);
    return d ? d->stage : "";
}

int DayStageMachineMs(uint64_t seed) {
    const DayEntry* d = DayOf(seed);
    return d ? d->machineMs : 0;
}

int DayStageActive(uint64_t seed) {
    // The seed alone does not settle it: the day's noted hash must also be that of the stage in
    // place.
    return seedStage.active && seedStage.seed == seed && strcmp(AloneStageHash(), DayStageHash(seed)) == 0;
}
