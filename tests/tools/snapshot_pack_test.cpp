// The search keeps each state as its difference from the first one: what
// is unpacked must be the state packed, word for word, wherever the
// changes fall.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "stagecheck/snapshot_pack.h"

namespace {

const size_t WORDS = sizeof(GameSnapshot) / sizeof(uint32_t);

// A base whose words all differ, so a word copied to the wrong place shows.
void FillBase(GameSnapshot* base) {
    std::vector<uint32_t> words(WORDS);
    for (size_t i = 0; i < WORDS; ++i) words[i] = static_cast<uint32_t>(i * 2654435761u + 1);
    memcpy(base, words.data(), sizeof *base);
}

TEST(SnapshotPack, WhatIsUnpackedIsWhatWasPacked) {
    static GameSnapshot base, state, back;
    FillBase(&base);
    // Changed word ranges [from, to): the first and the last word, runs
    // across the comparison's sixteen-word blocks, a lone word inside a
    // block, two runs one word apart, every word, none.
    const struct {
        size_t from, to;
    } cases[][2] = {
        {{0, 1}, {0, 0}},
        {{WORDS - 1, WORDS}, {0, 0}},
        {{15, 17}, {0, 0}},
        {{33, 34}, {0, 0}},
        {{40, 48}, {49, 70}},
        {{0, WORDS}, {0, 0}},
        {{0, 0}, {0, 0}},
    };
    for (const auto& runs : cases) {
        memcpy(&state, &base, sizeof state);
        std::vector<uint32_t> words(WORDS);
        memcpy(words.data(), &state, sizeof state);
        for (const auto& run : runs)
            for (size_t i = run.from; i < run.to; ++i) words[i] ^= 0x80000001u;
        memcpy(&state, words.data(), sizeof state);
        PackedSnapshot packed;
        PackSnapshot(base, state, &packed);
        memset(&back, 0xAB, sizeof back);
        UnpackSnapshot(base, packed, &back);
        EXPECT_EQ(memcmp(&back, &state, sizeof state), 0)
            << "changed words " << runs[0].from << "-" << runs[0].to << " and " << runs[1].from << "-" << runs[1].to;
        size_t changed = 0;
        for (const auto& run : runs) changed += run.to - run.from;
        EXPECT_LE(packed.size(), changed + 4) << "only the changed words are kept";
    }
}

}  // namespace
