#include "platform/common/platform_common.h"

#include <SDL_image.h>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

#ifndef TOVAK_INSTALL_DATA_DIR
#define TOVAK_INSTALL_DATA_DIR "/usr/local/share/tovak-action"
#endif

namespace {

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A chunk's four-letter name for an error line; damaged letters become '?'.
void ChunkName(const unsigned char* p, char out[5]) {
    for (int i = 0; i < 4; ++i) out[i] = isalnum(p[i]) || p[i] == ' ' ? char(p[i]) : '?';
    out[4] = 0;
}

uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Walks a PNG's chunks up to IEND. SDL_image gives libpng no error handler,
// so a damaged PNG would get libpng's own line on stderr before ours: a cut
// or damaged chunk is caught here first, with a plainer reason.
bool PngChunksWhole(const std::string& bytes, char* why, int whySize) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size < 8 || memcmp(p, signature, 8) != 0) return true;  // not a PNG: the decoder says so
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
        if (SDL_crc32(0, p + at + 4, length + 4) != stored) {
            snprintf(why, whySize, "file is damaged (the PNG's %s chunk fails its checksum)", type);
            return false;
        }
        if (memcmp(p + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
}

// SDL decodes a WAV whose sample data was cut off, playing what is left;
// a WAV that SDL accepts but that lost its end is refused instead.
bool WavChunksWhole(const std::string& bytes, char* why, int whySize) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size < 12 || memcmp(p, "RIFF", 4) != 0 || memcmp(p + 8, "WAVE", 4) != 0) return true;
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
        at += 8 + length + (length & 1);  // chunks are padded to an even size
    }
    return true;
}

}  // namespace

void FindDataFolder(const char* argv0) {
    if (IsDirectory("media")) {
        SetDataFolder("");
        return;
    }
    char exe[1024];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string exeDir;
    if (n > 0) {
        exe[n] = 0;
        exeDir = exe;
    } else if (argv0) {
        exeDir = argv0;
    }
    size_t slash = exeDir.rfind('/');
    if (slash != std::string::npos) {
        exeDir.resize(slash);
        // Beside the executable, one level up from a build folder, or the
        // data folder of an install moved as a whole (bin/ beside share/).
        for (const std::string& dir : {exeDir, exeDir + "/..", exeDir + "/../share/tovak-action"}) {
            if (IsDirectory(dir + "/media")) {
                SetDataFolder(dir.c_str());
                return;
            }
        }
    }
    if (IsDirectory(std::string(TOVAK_INSTALL_DATA_DIR) + "/media")) {
        SetDataFolder(TOVAK_INSTALL_DATA_DIR);
        return;
    }
    SetDataFolder("");
}

SDL_Surface* DecodePicture(const char* gamePath) {
    std::string bytes;
    if (!ReadWholeFile(gamePath, &bytes)) return nullptr;
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    char why[200];
    if (!PngChunksWhole(bytes, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) {
        SetPlatformError("%s: not a picture that can be decoded (%s)", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) SetPlatformError("%s: cannot convert picture (%s)", path, SDL_GetError());
    return argb;
}

bool StripWideEnough(int pictureWidth, int cellWidth) { return pictureWidth > cellWidth; }

bool CheckSoundFile(const char* gamePath) {
    std::string bytes;
    if (!ReadWholeFile(gamePath, &bytes)) return false;
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        SetPlatformError("%s: not a WAV sound that can be decoded (%s)", path, SDL_GetError());
        return false;
    }
    SDL_FreeWAV(buf);
    char why[200];
    if (!WavChunksWhole(bytes, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return false;
    }
    if (len == 0) {
        SetPlatformError("%s: WAV sound holds no samples", path);
        return false;
    }
    return true;
}
