#include "stagecheck/snapshot_pack.h"

#include <cstring>

namespace {

const size_t WORDS = sizeof(GameSnapshot) / sizeof(uint32_t);
static_assert(sizeof(GameSnapshot) % sizeof(uint32_t) == 0, "snapshot is whole words");

// The snapshots are read in place, a word at a time through memcpy (which
// compiles to a plain load): copying ten kilobytes twice a state cost more
// than the comparison.
uint32_t Word(const unsigned char* bytes, size_t i) {
    uint32_t w;
    memcpy(&w, bytes + i * sizeof w, sizeof w);
    return w;
}

// Sixteen words compared at once: most of a state is as the base has it.
const size_t BLOCK = 16;

}  // namespace

// Runs of (unchanged words, changed words, the changed words themselves).
void PackSnapshot(const GameSnapshot& base, const GameSnapshot& state, PackedSnapshot* out) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&base);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(&state);
    out->clear();
    size_t i = 0;
    while (i < WORDS) {
        size_t same = i;
        while (same + BLOCK <= WORDS && memcmp(s + same * 4, b + same * 4, BLOCK * 4) == 0) same += BLOCK;
        while (same < WORDS && Word(s, same) == Word(b, same)) ++same;
        if (same == WORDS) break;
        size_t diff = same;
        while (diff < WORDS && Word(s, diff) != Word(b, diff)) ++diff;
        out->push_back(static_cast<uint32_t>(same - i));
        out->push_back(static_cast<uint32_t>(diff - same));
        const size_t at = out->size();
        out->resize(at + (diff - same));
        memcpy(out->data() + at, s + same * 4, (diff - same) * 4);
        i = diff;
    }
}

void UnpackSnapshot(const GameSnapshot& base, const PackedSnapshot& packed, GameSnapshot* out) {
    unsigned char* s = reinterpret_cast<unsigned char*>(out);
    if (out != &base) memcpy(s, &base, sizeof base);
    size_t i = 0, k = 0;
    while (k + 1 < packed.size()) {
        i += packed[k];
        uint32_t count = packed[k + 1];
        memcpy(s + i * 4, packed.data() + k + 2, count * sizeof(uint32_t));
        i += count;
        k += 2 + count;
    }
}
