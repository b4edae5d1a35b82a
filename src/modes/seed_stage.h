// A stage made from a seed or a day, played alone as a stage file given
// with --stage is: in stage 1's place, its clear ending the game, its
// records kept under the file's SHA-256. It brings the machine's clear
// with it, as the shipped stages bring runs/.
#pragma once

#include <cstdint>

// Takes the made stage and the machine's run: 0, or -1 with why (a file
// that is not a stage). `fromTitle`: the title started it, and the title
// ends it when the game comes back there.
int BeginSeedStage(uint64_t seed, const char* stage, int stageLength, const char* run, int runLength,
                   int fromTitle, char* why, int whySize);
// Back to the ten stages.
void EndSeedStage(void);
int SeedStageActive(void);
int SeedStageFromTitle(void);
uint64_t SeedStageSeed(void);
// The HUD's line naming it ("Day 2026-12-18", "Seed 12345"), "" when none.
void SeedStageCaption(char* out, int size);

// A day's stage as this player last made it (days.txt, for the records
// screen's row): its SHA-256 ("" when not made yet) and the machine's time
// in ms (0 when none).
const char* DayStageHash(uint64_t seed);
int DayStageMachineMs(uint64_t seed);
// 1 when that stage is the one being played now (no need to make it again).
int DayStageActive(uint64_t seed);
