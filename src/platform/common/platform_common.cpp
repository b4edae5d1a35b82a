#include "platform/common/platform_common.h"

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

PngDecode* ReadPicture(const char* gamePath, std::string* bytes, int* width, int* height) {
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    if (!ReadWholeFile(gamePath, bytes)) {
        NameSearchedFolders(path);
        return nullptr;
    }
    // Every chunk is whole and passes its checksum before any is decoded,
    // so a cut or damaged file is named for what it is.
    char why[200];
    if (!PngChunksWhole(*bytes, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return nullptr;
    }
    PngDecode* decode = PngBegin(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), width,
                                 height, why, sizeof why);
    if (!decode) PictureUndecodable(gamePath, why);
    return decode;
}

void PictureUndecodable(const char* gamePath, const char* why) {
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    SetPlatformError("%s: not a picture that can be decoded (%s)", path, why);
}

SDL_Surface* DecodePicture(const char* gamePath) {
    std::string bytes;
    int w = 0, h = 0;
    PngDecode* decode = ReadPicture(gamePath, &bytes, &w, &h);
    if (!decode) return nullptr;
    char why[200];
    SDL_Surface* argb = PngFinish(decode, why, sizeof why);
    if (!argb) PictureUndecodable(gamePath, why);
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
    // A plain PCM file's samples are copied as they stand, which its chunks
    // vouch for; anything else is decoded once here to be sure of it.
    bool plain = WavIsPlainPcm(bytes);
    Uint32 len = 0;
    if (!plain) {
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
            SetPlatformError("%s: not a WAV sound that can be decoded (%s)", path, SDL_GetError());
            return false;
        }
        SDL_FreeWAV(buf);
    }
    // SDL plays what is left of a WAV whose end was cut off; it is refused.
    char why[200];
    if (!WavChunksWhole(bytes, nullptr, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return false;
    }
    if (!plain && len == 0) {
        SetPlatformError("%s: WAV sound holds no samples", path);
        return false;
    }
    return true;
}
