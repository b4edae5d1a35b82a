// Game states packed small for the search's open list: a state differs
// from the stage's first one in a few hundred bytes (the player, the live
// enemies, the spawned markers), so only those words are kept.
#pragma once

#include <cstdint>
#include <vector>

#include "modes/snapshot.h"

typedef std::vector<uint32_t> PackedSnapshot;

void PackSnapshot(const GameSnapshot& base, const GameSnapshot& state, PackedSnapshot* out);
void UnpackSnapshot(const GameSnapshot& base, const PackedSnapshot& packed, GameSnapshot* out);
