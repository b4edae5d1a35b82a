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

char dataFolder[1024] = "";
char lastError[1024] = "";

const int MAX_TEXT_FILES = 8;


bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const char* ReasonFromErrno(int err) {
    if (err == ENOENT) return "file not found";
    if (err == EACCES) return "permission denied";
    if (err == EISDIR) return "is a folder, not a file";
    return strerror(err);
}

// fopen happily opens a folder for reading; reads then fail with a vaguer
// reason, so a folder in a file's place is named as such here.
FILE* OpenForReading(const char* path) {
    FILE* f = fopen(path, "rb");
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        fclose(f);
        errno = EISDIR;
        return nullptr;
    }
    return f;
}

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

// Reads the whole file; records why when it cannot.
bool ReadWholeFile(const char* gamePath, std::string* bytes) {
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    FILE* f = OpenForReading(path);
    if (!f) {
        SetPlatformError("%s: %s", path, ReasonFromErrno(errno));
        return false;
    }
    char chunk[65536];
    size_t n;
    bytes->clear();
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
    bool bad = ferror(f) != 0;
    int err = errno;
    fclose(f);
    if (bad) {
        SetPlatformError("%s: read error (%s)", path, strerror(err));
        return false;
    }
    if (bytes->empty()) {
        SetPlatformError("%s: file is empty", path);
        return false;
    }
    return true;
}

}  // namespace

void SetPlatformError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(lastError, sizeof lastError, format, args);
    va_end(args);
}

const char* PlatformError(void) { return lastError; }

void SetDataFolder(const char* folder) {
    snprintf(dataFolder, sizeof dataFolder, "%s", folder ? folder : "");
}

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

void ResolveGamePath(const char* gamePath, char* out, int outSize) {
    if (dataFolder[0] && gamePath[0] != '/')
        snprintf(out, outSize, "%s/%s", dataFolder, gamePath);
    else
        snprintf(out, outSize, "%s", gamePath);
    for (char* p = out; *p; ++p)
        if (*p == '\\') *p = '/';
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

// Each open file keeps up to two bytes read ahead, so that a CR can be
// tested against the byte after it without losing either.
struct TextFile {
    FILE* file;
    int pending[2];
    int pendingCount;
};
static TextFile openText[MAX_TEXT_FILES];

static int NextByte(TextFile* t) {
    if (t->pendingCount > 0) return t->pending[--t->pendingCount];
    return fgetc(t->file);
}

static void PushBack(TextFile* t, int c) {
    if (c != EOF) t->pending[t->pendingCount++] = c;
}

int OpenTextFile(const char* gamePath) {
    char path[1200];
    ResolveGamePath(gamePath, path, sizeof path);
    for (int i = 0; i < MAX_TEXT_FILES; ++i) {
        if (openText[i].file) continue;
        FILE* f = OpenForReading(path);
        if (!f) {
            SetPlatformError("%s: %s", path, ReasonFromErrno(errno));
            return 0;
        }
        openText[i].file = f;
        openText[i].pendingCount = 0;
        return i + 1;
    }
    SetPlatformError("%s: too many open files", path);
    return 0;
}

int ReadLine(char* buffer, int size, int handle) {
    // A buffer with no room for a byte could never move through the file.
    if (handle < 1 || handle > MAX_TEXT_FILES || !openText[handle - 1].file || size < 2) return -1;
    TextFile* t = &openText[handle - 1];
    int c = NextByte(t);
    if (c == EOF) return -1;  // the buffer stays untouched at the end
    int n = 0;
    for (;;) {
        if (c == EOF) break;
        if (c == '\r') {
            int next = NextByte(t);
            // Only CR LF ends a line; tested before the full check, so a line
            // exactly as long as the buffer still ends at its own CR LF.
            if (next == '\n') break;
            PushBack(t, next);
        }
        if (n == size - 1) {  // full: the rest of the line is left for the next call
            PushBack(t, c);
            break;
        }
        buffer[n++] = static_cast<char>(c);
        c = NextByte(t);
    }
    buffer[n] = 0;
    return 0;
}

int CloseFile(int handle) {
    if (handle < 1 || handle > MAX_TEXT_FILES || !openText[handle - 1].file) return -1;
    fclose(openText[handle - 1].file);
    openText[handle - 1].file = nullptr;
    openText[handle - 1].pendingCount = 0;
    return 0;
}

void CloseAllTextFiles(void) {
    for (int i = 0; i < MAX_TEXT_FILES; ++i)
        if (openText[i].file) CloseFile(i + 1);
}

int PadBitsFromKeys(const char* keys256) {
    static const struct {
        int scanCode;
        int bit;
    } keyBits[] = {
        {KEY_DOWN, 0x1},      {KEY_NUMPAD2, 0x1}, {KEY_LEFT, 0x2}, {KEY_NUMPAD4, 0x2},
        {KEY_RIGHT, 0x4},     {KEY_NUMPAD6, 0x4}, {KEY_UP, 0x8},   {KEY_NUMPAD8, 0x8},
        {KEY_Z, 0x10},        {KEY_X, 0x20},      {KEY_C, 0x40},   {KEY_A, 0x80},
        {KEY_S, 0x100},       {KEY_D, 0x200},     {KEY_Q, 0x400},  {KEY_W, 0x800},
        {KEY_ESCAPE, 0x1000}, {KEY_SPACE, 0x2000},
    };
    int bits = 0;
    for (const auto& k : keyBits)
        if (keys256[k.scanCode]) bits |= k.bit;
    return bits;
}

unsigned MakeColor(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 0xFF) << 16) | (static_cast<unsigned>(green & 0xFF) << 8) |
           static_cast<unsigned>(blue & 0xFF);
}
