#pragma once
// Writes mono 16-bit PCM WAV files.

#include <cstdint>
#include <string>
#include <vector>

// On failure returns false with `error` naming the file and the reason.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& pcm, int sampleRate,
                  std::string& error);
