#include "platform/common/platform_common.h"

#include <SDL_image.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/file_checks.h"
#include "platform/platform.h"

#ifndef TOVAK_INSTALL_DATA_DIR
#define TOVAK_INSTALL_DATA_DIR "/usr/local/share/tovak-action"
#endif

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
    // SDL_image gives libpng no error handler, so a damaged PNG would get
    // libpng's own line on stderr before ours: it is caught here first.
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
    // SDL plays what is left of a WAV whose end was cut off; it is refused.
    char why[200];
    if (!WavChunksWhole(bytes, nullptr, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return false;
    }
    if (len == 0) {
        SetPlatformError("%s: WAV sound holds no samples", path);
        return false;
    }
    return true;
}
