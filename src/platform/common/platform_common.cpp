#include "platform/common/platform_common.h"

#include <SDL_image.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/file_checks.h"
#include "platform/platform.h"

#ifndef TOVAK_INSTALL_DATA_DIR
#define TOVAK_INSTALL_DATA_DIR "/usr/local/share/tovak-action"
#endif

namespace {

// The first files the game loads: a folder holding both is the game's
// data. A stray media/ folder (the system's /media, one in a home) is not.
const char* const DATA_MARKS[] = {"media/chara01.png", "MapData/stage1.txt"};

// The folders looked at, when none held the data: the first missing file
// names them.
std::string searchedFolders;

bool HoldsGameData(const std::string& dir) {
    for (const char* mark : DATA_MARKS) {
        struct stat st;
        std::string path = dir.empty() ? mark : dir + "/" + mark;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    }
    return true;
}

// A folder as the error line names it: without "..", as far as it exists.
std::string Shown(const std::string& dir) {
    char real[PATH_MAX];
    if (realpath(dir.empty() ? "." : dir.c_str(), real)) return real;
    size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && realpath(dir.substr(0, slash).c_str(), real))
        return real + dir.substr(slash);
    return dir;
}

// After a failed search, a file that is not there says where the game looked.
void NameSearchedFolders(const char* path) {
    struct stat st;
    if (searchedFolders.empty() || stat(path, &st) == 0) return;
    SetPlatformError("%s: file not found, and no folder holds the game's data (searched %s)", path,
                     searchedFolders.c_str());
}

}  // namespace

void FindDataFolder(const char* argv0) {
    searchedFolders.clear();
    std::vector<std::string> dirs = {""};  // the working directory first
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
        dirs.insert(dirs.end(), {exeDir, exeDir + "/..", exeDir + "/../share/tovak-action"});
    }
    dirs.push_back(TOVAK_INSTALL_DATA_DIR);
    for (const std::string& dir : dirs) {
        if (HoldsGameData(dir)) {
            SetDataFolder(dir.c_str());
            return;
        }
    }
    for (const std::string& dir : dirs) searchedFolders += (searchedFolders.empty() ? "" : ", ") + Shown(dir);
    SetDataFolder("");
}

SDL_Surface* DecodePicture(const char* gamePath) {
    std::string bytes;
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    if (!ReadWholeFile(gamePath, &bytes)) {
        NameSearchedFolders(path);
        return nullptr;
    }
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
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    if (!ReadWholeFile(gamePath, &bytes)) {
        NameSearchedFolders(path);
        return false;
    }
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
