#include "stagecheck/snapshot_pack.h"

#include <cstring>

namespace {

const size_t WORDS = sizeof(GameSnapshot) / sizeof(uint32_t);
static_assert(sizeof(GameSnapshot) % sizeof(uint32_t) == 0, "snapshot is whole words");

}  // namespace

// Runs of (unchanged words, changed words, the changed words themselves).
void PackSnapshot(const GameSnapshot& base, const GameSnapshot& state, PackedSnapshot* out) {
    uint32_t b[WORDS], s[WORDS];
    memcpy(b, &base, sizeof b);
    memcpy(s, &state, sizeof s);
    out->clear();
    size_t i = 0;
    while (i < WORDS) {
        size_t same = i;
        while (same < WORDS && s[same] == b[same]) ++same;
        if (same == WORDS) break;
        size_t diff = same;
        while (diff < WORDS && s[diff] != b[diff]) ++diff;
        out->push_back(static_cast<uint32_t>(same - i));
        out->push_back(static_cast<uint32_t>(diff - same));
        out->insert(out->end(), s + same, s + diff);
        i = diff;
    }
}

void UnpackSnapshot(const GameSnapshot& base, const PackedSnapshot& packed, GameSnapshot* out) {
    uint32_t s[WORDS];
    memcpy(s, &base, sizeof s);
    size_t i = 0, k = 0;
    while (k + 1 < packed.size()) {
        i += packed[k];
        uint32_t count = packed[k + 1];
        memcpy(s + i, packed.data() + k + 2, count * sizeof(uint32_t));
        i += count;
        k += 2 + count;
    }
    memcpy(out, s, sizeof s);
}
