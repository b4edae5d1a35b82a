// SHA-256, for naming a stage by its file's bytes.
#pragma once

#include <cstddef>

// Writes the digest as 64 lower-case hex digits and a zero byte.
void Sha256Hex(const unsigned char* data, size_t size, char out[65]);
