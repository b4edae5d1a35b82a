// The picture and sound checks of the fake platform for the prover's
// browser build, where neither libpng nor SDL's WAV reader is at hand. The
// build packs an outline of each checked-in file, checked whole there
// (media_outline.py): a picture's header chunks, a sound's format and its
// first samples. These read a picture's size and check that each outline
// arrived whole, in the game's words.
#include <cstdio>
#include <string>

#include "platform/common/file_checks.h"
#include "platform/common/platform_common.h"

namespace {

uint32_t BigEndian(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

bool ReadOrName(const char* gamePath, std::string* bytes, char* path, int pathSize) {
    ResolveGamePath(gamePath, path, pathSize);
    return ReadWholeFile(gamePath, bytes);
}

}  // namespace

SDL_Surface* DecodePicture(const char* gamePath) {
    std::string bytes;
    char path[1200];
    if (!ReadOrName(gamePath, &bytes, path, sizeof path)) return nullptr;
    char why[200];
    // The signature, then the IHDR chunk: its first two words are the size.
    if (!IsPngFile(bytes) || bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) {
        SetPlatformError("%s: not a picture that can be decoded (not a PNG file)", path);
        return nullptr;
    }
    if (!PngChunksWhole(bytes, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return nullptr;
    }
    return new SDL_Surface{static_cast<int>(BigEndian(bytes, 16)), static_cast<int>(BigEndian(bytes, 20))};
}

bool StripWideEnough(int pictureWidth, int cellWidth) { return pictureWidth > cellWidth; }

bool CheckSoundFile(const char* gamePath) {
    std::string bytes;
    char path[1200];
    if (!ReadOrName(gamePath, &bytes, path, sizeof path)) return false;
    char why[200];
    WavChunks found = {};
    if (!IsRiffWaveFile(bytes)) {
        SetPlatformError("%s: not a WAV sound that can be decoded", path);
        return false;
    }
    if (!WavChunksWhole(bytes, &found, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return false;
    }
    if (!found.format || !found.data || found.dataBytes == 0) {
        SetPlatformError("%s: WAV sound holds no samples", path);
        return false;
    }
    return true;
}
