// The checks that decide whether a picture or a sound file is usable,
// made on the bytes before the browser decodes them, so that a damaged
// file is refused with the same line as in the native game.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/web/web_internal.h"

namespace {

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A chunk's four-letter name for an error line; damaged letters become '?'.
void ChunkName(const unsigned char* p, char out[5]) {
    for (int i = 0; i < 4; ++i) out[i] = isalnum(p[i]) || p[i] == ' ' ? char(p[i]) : '?';
    out[4] = 0;
}

// The CRC-32 that PNG chunks carry (reflected, polynomial 0xEDB88320).
uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

bool WebPngChunksWhole(const std::string& bytes, char* why, int whySize) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size < 8 || memcmp(p, signature, 8) != 0) {
        // The native decoder knows other formats too; the game ships PNG only.
        snprintf(why, whySize, "not a picture that can be decoded (not a PNG file)");
        return false;
    }
    for (size_t at = 8;;) {
        if (size - at < 12) {
            snprintf(why, whySize, "file is cut short (it ends before the PNG's IEND chunk)");
            return false;
        }
        uint32_t length = BigEndian32(p + at);
        char type[5];
        ChunkName(p + at + 4, type);
        if (length > size - at - 12) {
            snprintf(why, whySize, "file is cut short (inside the PNG's %s chunk)", type);
            return false;
        }
        uint32_t stored = BigEndian32(p + at + 8 + length);
        if (Crc32(p + at + 4, length + 4) != stored) {
            snprintf(why, whySize, "file is damaged (the PNG's %s chunk fails its checksum)", type);
            return false;
        }
        if (memcmp(p + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
}

// A RIFF WAVE with a format and some samples, every chunk whole.
bool WebWavUsable(const std::string& bytes, char* why, int whySize) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size < 12 || memcmp(p, "RIFF", 4) != 0 || memcmp(p + 8, "WAVE", 4) != 0) {
        snprintf(why, whySize, "not a WAV sound that can be decoded (not a RIFF WAVE file)");
        return false;
    }
    bool haveFormat = false, haveData = false;
    uint32_t dataBytes = 0;
    for (size_t at = 12; at < size;) {
        if (size - at < 8) {
            snprintf(why, whySize, "file is cut short (inside a chunk header of the WAV)");
            return false;
        }
        uint32_t length = LittleEndian32(p + at + 4);
        char name[5];
        ChunkName(p + at, name);
        if (length > size - at - 8) {
            // Cut sample data still plays natively; the check refuses it there too.
            snprintf(why, whySize, "file is cut short (the WAV's '%s' chunk holds %zu of %u bytes)", name,
                     size - at - 8, unsigned(length));
            return false;
        }
        if (memcmp(p + at, "fmt ", 4) == 0) haveFormat = length >= 16;
        if (memcmp(p + at, "data", 4) == 0 && !haveData) {
            haveData = true;
            dataBytes = length;
        }
        at += 8 + length + (length & 1);  // chunks are padded to an even size
    }
    if (!haveFormat || !haveData) {
        snprintf(why, whySize, "not a WAV sound that can be decoded (no %s chunk)", haveFormat ? "data" : "fmt");
        return false;
    }
    if (dataBytes == 0) {
        snprintf(why, whySize, "WAV sound holds no samples");
        return false;
    }
    return true;
}
