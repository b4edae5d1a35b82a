// A digest of one pass: the whole game state after it, what it drew and
// what it played. Two runs of the game that agree on every pass's digest
// played, drew and sounded the same.
#pragma once

#include <cstdint>

// The digest of the pass just run; sounds are those since the last call.
uint64_t PassDigest(void);
void ResetPassDigest(void);
