/*
 * Checks PNG and WAV bytes held in memory without decoding them. The chunk walkers first ask the
 * signature tests whether the format is theirs, then step from header to header, comparing each
 * stated length with the bytes left before using it. PNG chunks must also match their stored
 * checksum. WavIsPlainPcm walks the WAV separately, under stricter rules, and answers without a
 * reason.
 */
#include "platform/common/file_checks.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its numbers high byte first, RIFF low byte first. Each byte is widened before
// shifting, as a plain int could overflow into its sign bit.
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

// The CRC-32 that PNG chunks carry (reflected, polynomial 0xEDB88320), a
// byte at a time from a table: every picture passes through it at start-up.
struct CrcTable {
    uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch: 1 becomes 0xEDB88320, 2 becomes 1.
            for (int b = 0; b < 8; ++b) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            entry[i] = c;
        }
    }
};
constexpr CrcTable CRC_TABLE;

uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) crc = CRC_TABLE.entry[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

bool IsPngFile(const std::string& bytes) {
    // The size test comes first, so a short string is never read past its end.
    return bytes.size() >= 8 && memcmp(Bytes(bytes), PNG_SIGNATURE, 8) == 0;
}

bool IsRiffWaveFile(const std::string& bytes) {
    const unsigned char* p = Bytes(bytes);
    return bytes.size() >= 12 && memcmp(p, "RIFF", 4) == 0 && memcmp(p + 8, "WAVE", 4) == 0;
}

bool PngChunksWhole(const std::string& bytes, char* why, int whySize) {
    if (!IsPngFile(bytes)) return true;
    const unsigned char* p = Bytes(bytes);
    size_t size = bytes.size();
    // There is no end condition: only IEND or a failed check leaves the loop.
    for (size_t at = 8;;) {
        // 12 bytes is the smallest chunk: length, name and checksum, with no data.
        if (size - at < 12) {
            snprintf(why, whySize, "file is cut short (it ends before the PNG's IEND chunk)");
            return false;
        }
        uint32_t length = BigEndian32(p + at);
        char type[5];
        ChunkName(p + at + 4, type);
        // Subtracting avoids a sum that could wrap. With 92 bytes left, a length of up to 80 fits.
        // The checksum read below relies on this.
        if (length > size - at - 12) {
            snprintf(why, whySize, "file is cut short (inside the PNG's %s chunk)", type);
            return false;
        }
        uint32_t stored = BigEndian32(p + at + 8 + length);
        // The checksum covers the name and the data, but not the length field.
        if (Crc32(p + at + 4, length + 4) != stored) {
            snprintf(why, whySize, "file is damaged (the PNG's %s chunk fails its checksum)", type);
            return false;
        }
        if (memcmp(p + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
}

bool WavChunksWhole(const std::string& bytes, WavChunks* found, char* why, int whySize) {
    WavChunks chunks = {false, false, 0};
    // Cleared first, so a cut file or one of another format leaves nothing found rather than a
    // partial result.
    if (found) *found = chunks;
    if (!IsRiffWaveFile(bytes)) return true;
    const unsigned char* p = Bytes(bytes);
    size_t size = bytes.size();
    for (size_t at = 12; at < size;) {
        if (size - at < 8) {
            snprintf(why, whySize, "file is cut short (inside a chunk header of the WAV)");
            return false;
        }
        uint32_t length = LittleEndian32(p + at + 4);
        if (length > size - at - 8) {
            char name[5];
            ChunkName(p + at, name);
            snprintf(why, whySize, "file is cut short (the WAV's '%s' chunk holds %zu of %u bytes)",
                     name, size - at - 8, unsigned(length));
            return false;
        }
        if (memcmp(p + at, "fmt ", 4) == 0) chunks.format = length >= 16;
        if (memcmp(p + at, "data", 4) == 0 && !chunks.data) {
            chunks.data = true;
            chunks.dataBytes = length;
        }
        // A length of 5 advances 14 bytes. If the last chunk lacks its pad byte, this lands one
        // past the end, which the loop's test accepts as finished.
        at += 8 + length + (length & 1);  // chunks are padded to an even size
    }
    if (found) *found = chunks;
    return true;
}

bool WavIsPlainPcm(const std::string& bytes) {
    if (!IsRiffWaveFile(bytes) || bytes.size() < 20) return false;
    const unsigned char* p = Bytes(bytes);
    size_t size = bytes.size();
    // The RIFF length leaves out the 8 bytes of its own name and length field.
    if (LittleEndian32(p + 4) != size - 8 || memcmp(p + 12, "fmt ", 4) != 0) return false;
    uint32_t formatLength = LittleEndian32(p + 16);
    if (formatLength < 16 || formatLength > size - 20) return false;
    const unsigned char* f = p + 20;
    unsigned tag = f[0] | (f[1] << 8), channels = f[2] | (f[3] << 8);
    uint32_t rate = LittleEndian32(f + 4);
    unsigned blockAlign = f[12] | (f[13] << 8), bits = f[14] | (f[15] << 8);
    if (tag != 1 || channels < 1 || channels > 2 || rate == 0 || rate > 0x7FFFFFFFu) return false;
    // Two channels of 16 bits need a block of 4 bytes.
    if ((bits != 8 && bits != 16) || blockAlign != channels * bits / 8) return false;
    for (size_t at = 20 + formatLength + (formatLength & 1); at < size;) {
        if (size - at < 8) return false;
        uint32_t length = LittleEndian32(p + at + 4);
        if (length > size - at - 8 || memcmp(p + at, "fact", 4) == 0) return false;
        // With a block of 4, a length of 8 passes, while 0 and 6 fail.
        if (memcmp(p + at, "data", 4) == 0) return length >= blockAlign && length % blockAlign == 0;
        at += 8 + length + (length & 1);
    }
    return false;
}
