// Files in the browser: media/ and MapData/ are packed with the page and
// mounted at the root of the in-memory file system, so the game's paths
// work unchanged. Also the error line and the text file reader.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace {

char lastError[1024] = "";
char dataFolder[512] = "";

const int MAX_TEXT_FILES = 8;

// Up to two bytes read ahead, so a CR can be tested against the byte after
// it without losing either.
struct TextFile {
    FILE* file;
    int pending[2];
    int pendingCount;
};
TextFile openText[MAX_TEXT_FILES];

const char* Reason(int err) {
    if (err == ENOENT) return "file not found";
    if (err == EACCES) return "permission denied";
    if (err == EISDIR) return "is a folder, not a file";
    return strerror(err);
}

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

int NextByte(TextFile* t) {
    if (t->pendingCount > 0) return t->pending[--t->pendingCount];
    return fgetc(t->file);
}

void PushBack(TextFile* t, int c) {
    if (c != EOF) t->pending[t->pendingCount++] = c;
}

}  // namespace

void WebSetError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(lastError, sizeof lastError, format, args);
    va_end(args);
}

const char* PlatformError(void) { return lastError; }

void SetDataFolder(const char* folder) { snprintf(dataFolder, sizeof dataFolder, "%s", folder ? folder : ""); }

// The page's data is always at the root of its file system.
void FindDataFolder(const char*) { SetDataFolder(""); }

// A page gets no signals: closing its tab is the only way out.
void EndOnQuitSignals(void) {}

void WebResolvePath(const char* gamePath, char* out, int outSize) {
    if (dataFolder[0] && gamePath[0] != '/')
        snprintf(out, outSize, "%s/%s", dataFolder, gamePath);
    else
        snprintf(out, outSize, "%s", gamePath);
    for (char* p = out; *p; ++p)
        if (*p == '\\') *p = '/';
}

bool WebReadWholeFile(const char* gamePath, std::string* bytes) {
    char path[1200];
    WebResolvePath(gamePath, path, sizeof path);
    FILE* f = OpenForReading(path);
    if (!f) {
        WebSetError("%s: %s", path, Reason(errno));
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
        WebSetError("%s: read error (%s)", path, strerror(err));
        return false;
    }
    if (bytes->empty()) {
        WebSetError("%s: file is empty", path);
        return false;
    }
    return true;
}

int OpenTextFile(const char* gamePath) {
    char path[1200];
    WebResolvePath(gamePath, path, sizeof path);
    for (int i = 0; i < MAX_TEXT_FILES; ++i) {
        if (openText[i].file) continue;
        FILE* f = OpenForReading(path);
        if (!f) {
            WebSetError("%s: %s", path, Reason(errno));
            return 0;
        }
        openText[i].file = f;
        openText[i].pendingCount = 0;
        return i + 1;
    }
    WebSetError("%s: too many open files", path);
    return 0;
}

int ReadLine(char* buffer, int size, int handle) {
    if (handle < 1 || handle > MAX_TEXT_FILES || !openText[handle - 1].file || size < 2) return -1;
    TextFile* t = &openText[handle - 1];
    int c = NextByte(t);
    if (c == EOF) return -1;  // the buffer stays untouched at the end
    int n = 0;
    for (;;) {
        if (c == EOF) break;
        if (c == '\r') {
            int next = NextByte(t);
            if (next == '\n') break;  // only CR LF ends a line
            PushBack(t, next);
        }
        if (n == size - 1) {  // full: the rest of the line is left for the next call
            PushBack(t, c);
            break;
        }
        buffer[n++] = static_cast<char>(c);
        c = NextByte(t);
        if (n == size - 1 && c == '\r') {
            // A line exactly as long as the buffer still owns its CR LF.
            int next = NextByte(t);
            if (next == '\n') break;
            PushBack(t, next);
        }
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

void WebCloseAllTextFiles(void) {
    for (int i = 0; i < MAX_TEXT_FILES; ++i)
        if (openText[i].file) CloseFile(i + 1);
}

int WebPadBitsFromKeys(const char* keys256) {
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
