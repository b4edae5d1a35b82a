// Stages made from a seed: modules laid left to right (runs, climbs, pits,
// tunnels, ledges, enemy groups, blocks, placed shots), then the goal. Only
// integer arithmetic and a generator of our own, so one seed gives the same
// bytes natively, in the page and in the tools.
#pragma once

#include <cstdint>

// Seeds a player types: 0 to PLAYER_SEED_MAX. The day's seeds lie above,
// so a typed seed never names a day's stage.
const uint64_t PLAYER_SEED_MAX = 4294967295ULL;
const uint64_t DAY_SEED_BASE = 1ULL << 40;

// A stage file is at most 12 rows of 255 tiles with CR LF: 3084 bytes.
const int GENERATED_STAGE_BYTES = 3084;

// The stage file of candidate `candidate` of `seed` into out (at least
// GENERATED_STAGE_BYTES); its length. Candidates of one seed differ, so a
// refused one has a deterministic successor.
int GenerateStage(uint64_t seed, int candidate, char* out);

// "YYYY-MM-DD" (a real date of 1970 to 9999): 0, or -1.
int ParseDayDate(const char* text, int* year, int* month, int* day);
// The seed of a day (UTC): DAY_SEED_BASE plus its days since 1970-01-01.
uint64_t DaySeed(int year, int month, int day);
// The UTC date of a time in seconds since 1970.
void DateOfTime(long long seconds, int* year, int* month, int* day);
// "0" to "4294967295": 0, or -1.
int ParsePlayerSeed(const char* text, uint64_t* seed);
// A date "YYYY-MM-DD" or a player's seed, as typed: 0 and its seed, or -1.
int ParseSeedText(const char* text, uint64_t* seed);
// "2026-12-18" for a day's seed, "seed 12345" for a player's.
void SeedLabel(uint64_t seed, char* out, int size);
