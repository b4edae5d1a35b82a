// Stages made from a seed: every candidate is a stage the game accepts,
// the same seed always gives the same bytes, and the day's seeds come
// from the UTC date and stay out of the range a player types.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "world/stage_gen.h"
#include "world/stage_lint.h"

namespace {

std::string Made(uint64_t seed, int candidate) {
    char out[GENERATED_STAGE_BYTES];
    int n = GenerateStage(seed, candidate, out);
    return std::string(out, static_cast<size_t>(n));
}

std::string Row(const std::string& stage, int row) {
    size_t at = 0;
    for (int r = 0; r < row; ++r) at = stage.find("\r\n", at) + 2;
    return stage.substr(at, stage.find("\r\n", at) - at);
}

// The stage column by column, top to bottom: a stretch of columns is a substring.
std::string Columns(const std::string& stage) {
    std::string rows[12], out;
    for (int r = 0; r < 12; ++r) rows[r] = Row(stage, r);
    for (size_t c = 0; c < rows[0].size(); ++c)
        for (int r = 0; r < 12; ++r) out += rows[r][c];
    return out;
}

bool Solid(char t) { return t >= '1' && t <= '4'; }

// Top row of the floor in column c, 12 over a pit.
int FloorTop(const std::string rows[12], size_t c) {
    int top = 12;
    while (top > 0 && Solid(rows[top - 1][c])) --top;
    return top;
}

// The longest run of columns before the goal line with nothing to do: no
// enemy, no pit, no step, nothing solid within a jump above the floor.
int LongestEmptyRun(const std::string& stage) {
    std::string rows[12];
    for (int r = 0; r < 12; ++r) rows[r] = Row(stage, r);
    int longest = 0, run = 0;
    const size_t length = rows[0].size();
    for (size_t c = 0; c + 10 < length; ++c) {
        int f = FloorTop(rows, c);
        bool busy = f == 12 || (c > 0 && FloorTop(rows, c - 1) != f) || FloorTop(rows, c + 1) != f;
        for (int r = 0; r < 12; ++r) busy = busy || rows[r][c] >= '5';
        for (int r = f - 1; r >= 0 && r >= f - 5; --r) busy = busy || Solid(rows[r][c]);
        run = busy ? 0 : run + 1;
        longest = run > longest ? run : longest;
    }
    return longest;
}

// A spread of player seeds, the ends of the range included, and days.
const uint64_t kSeeds[] = {0, 1, 2, 77, 12345, 4294967295ULL, DAY_SEED_BASE + 20440, DAY_SEED_BASE + 20805,
                           DAY_SEED_BASE + 2932896};

TEST(StageGen, EveryCandidateIsAStageTheGameTakes) {
    for (uint64_t seed : kSeeds) {
        for (int candidate = 0; candidate < 6; ++candidate) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " candidate " + std::to_string(candidate));
            std::string stage = Made(seed, candidate);
            EXPECT_EQ(LintStage(stage), "");
            int length = static_cast<int>(Row(stage, 0).size());
            // Long enough for a clear of 25 s, short enough to prove quickly.
            EXPECT_GE(length, 120);
            EXPECT_LE(length, 160);
            // The goal spans the column at length - 9, as in the shipped stages.
            for (int r = 2; r <= 10; ++r) EXPECT_EQ(Row(stage, r)[length - 9], '2') << "row " << r;
            // Something to do at least every 8 columns.
            EXPECT_LE(LongestEmptyRun(stage), 8);
            // Floor under the whole run-out after the goal line.
            for (int c = length - 10; c < length; ++c) EXPECT_EQ(Row(stage, 11)[c], '1') << "column " << c;
        }
    }
}

TEST(StageGen, SameSeedSameBytesAndNeighboursDiffer) {
    std::set<std::string> seen;
    for (uint64_t seed : kSeeds) {
        EXPECT_EQ(Made(seed, 0), Made(seed, 0));
        EXPECT_NE(Made(seed, 0), Made(seed, 1)) << "a refused candidate's successor must differ";
        EXPECT_TRUE(seen.insert(Made(seed, 0)).second) << "seed " << seed << " repeats another seed's stage";
    }
    // A refused candidate's successor is a stage of its own, not the same
    // modules moved along: no stretch of 30 whole columns recurs in it.
    for (uint64_t seed : kSeeds) {
        std::string first = Columns(Made(seed, 0)), next = Columns(Made(seed, 1));
        for (size_t at = 0; at + 30 * 12 <= next.size(); at += 10 * 12)
            EXPECT_EQ(first.find(next.substr(at, 30 * 12)), std::string::npos) << "seed " << seed << " column " << at / 12;
    }
    // A year of days: no two alike.
    std::set<std::string> year;
    for (uint64_t d = 0; d < 365; ++d) EXPECT_TRUE(year.insert(Made(DAY_SEED_BASE + 20440 + d, 0)).second) << d;
}

// Each kind of enemy, the placed shots and the clocks turn up over a
// span of seeds: the modules of every kind are laid.
TEST(StageGen, EveryKindOfPieceAppears) {
    std::set<char> tiles;
    for (uint64_t seed = 0; seed < 60; ++seed) {
        std::string stage = Made(seed, 0);
        int length = static_cast<int>(Row(stage, 0).size());
        for (int r = 0; r < 12; ++r)
            for (int c = 1; c < length - 9; ++c) tiles.insert(Row(stage, r)[c]);
    }
    for (char t : std::string("0134")) EXPECT_TRUE(tiles.count(t)) << "tile " << t;
    for (char t : std::string("56789")) EXPECT_TRUE(tiles.count(t)) << "enemy " << t;
}

TEST(StageGen, DatesAndSeeds) {
    struct Case {
        const char* text;
        bool good;
        long long days;  // since 1970-01-01
    };
    const Case cases[] = {
        {"1970-01-01", true, 0},         {"2026-12-18", true, 20805},   {"2024-02-29", true, 19782},
        {"2000-02-29", true, 11016},     {"2026-02-29", false, 0},      {"1900-02-29", false, 0},
        {"2026-13-01", false, 0},        {"2026-04-31", false, 0},      {"2026-1-01", false, 0},
        {"1969-12-31", false, 0},        {"2026-12-18x", false, 0},     {"", false, 0},
        {"9999-12-31", true, 2932896},   {"2100-02-29", false, 0},      {"2100-03-01", true, 47541},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int y = 0, m = 0, d = 0;
        ASSERT_EQ(ParseDayDate(c.text, &y, &m, &d) == 0, c.good);
        if (!c.good) continue;
        uint64_t seed = DaySeed(y, m, d);
        EXPECT_EQ(seed, DAY_SEED_BASE + static_cast<uint64_t>(c.days));
        EXPECT_GT(seed, PLAYER_SEED_MAX);
        int y2, m2, d2;
        DateOfTime(c.days * 86400 + 86399, &y2, &m2, &d2);  // the day's last second is still that day
        EXPECT_EQ(y2 * 10000 + m2 * 100 + d2, y * 10000 + m * 100 + d);
        char label[40];
        SeedLabel(seed, label, sizeof label);
        EXPECT_STREQ(label, c.text);
        uint64_t parsed = 0;
        EXPECT_EQ(ParseSeedText(c.text, &parsed), 0);
        EXPECT_EQ(parsed, seed);
    }
    uint64_t seed = 0;
    EXPECT_EQ(ParsePlayerSeed("4294967295", &seed), 0);
    EXPECT_EQ(seed, PLAYER_SEED_MAX);
    for (const char* bad : {"4294967296", "99999999999", "-1", "", "12a", " 1"})
        EXPECT_NE(ParsePlayerSeed(bad, &seed), 0) << bad;
    char label[40];
    SeedLabel(12345, label, sizeof label);
    EXPECT_STREQ(label, "seed 12345");
}

}  // namespace
