// What every platform shares that needs nothing of SDL: the error line,
// the data folder and game paths, whole files, the text-line reader, the
// keyboard half of ReadPad and colours. The browser build compiles it too.
#include "platform/common/platform_files.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/platform.h"

namespace {

char dataFolder[1024] = "";
thread_local char lastError[1024] = "";

const int MAX_TEXT_FILES = 8;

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

}  // namespace

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

void ResolveGamePath(const char* gamePath, char* out, int outSize) {
    if (dataFolder[0] && gamePath[0] != '/')
        snprintf(out, outSize, "%s/%s", dataFolder, gamePath);
    else
        snprintf(out, outSize, "%s", gamePath);
    for (char* p = out; *p; ++p)
        if (*p == '\\') *p = '/';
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
    // Straight into the string at its full size where the size is known
    // (the start-up reads 3.5 MB this way); the loop takes whatever else
    // there is, from a file that grew or one that cannot tell its size.
    bytes->clear();
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes->resize(static_cast<size_t>(st.st_size));
        bytes->resize(fread(&(*bytes)[0], 1, bytes->size(), f));
    }
    char chunk[65536];
    size_t n;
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

int ReadGameFile(const char* gamePath, char* buffer, int size) {
    std::string bytes;
    if (!ReadWholeFile(gamePath, &bytes)) return -1;
    if (static_cast<int>(bytes.size()) > size) {
        char path[1200];
        ResolveGamePath(gamePath, path, sizeof path);
        SetPlatformError("%s: longer than %d bytes", path, size);
        return -1;
    }
    memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}
