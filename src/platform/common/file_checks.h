// Checks made on a picture's or a sound's bytes before they are decoded,
// so that a cut or damaged file is refused with a plain reason, the same
// on every platform. They need nothing of SDL: the browser build has them
// too.
#pragma once
#include <cstdint>
#include <string>

bool IsPngFile(const std::string& bytes);
bool IsRiffWaveFile(const std::string& bytes);

// Walks a PNG's chunks up to IEND: false, with `why`, for a cut chunk or a
// failed checksum. Bytes that are no PNG at all pass: the caller decides.
bool PngChunksWhole(const std::string& bytes, char* why, int whySize);

// What a WAV's chunks hold, as WavChunksWhole found them.
struct WavChunks {
    bool format;         // a "fmt " chunk long enough to describe samples
    bool data;           // a "data" chunk
    uint32_t dataBytes;  // the length of the first "data" chunk
};

// Walks a RIFF WAVE's chunks: false, with `why`, for a cut chunk. Bytes
// that are no RIFF WAVE at all pass: the caller decides. `found` may be
// null.
bool WavChunksWhole(const std::string& bytes, WavChunks* found, char* why, int whySize);

// A RIFF WAVE laid out the plain way: the RIFF length is the file's, "fmt "
// comes first and describes 8- or 16-bit integer samples in one or two
// channels with the block size that follows from them, no "fact" chunk,
// and its first "data" chunk is whole and holds whole sample frames, at
// least one. Such a file decodes by copying its samples, so its chunks
// are check enough; any other file is worth a trial decode.
bool WavIsPlainPcm(const std::string& bytes);
