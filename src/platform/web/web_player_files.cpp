// The player's own files in the page: the browser's local storage, one key
// a file, kept in the browser's memory and put on its disk in its own time,
// so a write made at once keeps no pass waiting (the writer beside the game
// is the desktop's; here the shared writer makes each write at once). One key
// a file ("tovak-action/config/settings.ini"), one character a byte, so
// every byte comes back as it went in. One setItem replaces a value whole,
// which is what a save needs. Storage the browser refuses (turned off, a
// private window, a full quota) is an error with the browser's reason, and
// the game goes on without its files.
#include <emscripten.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/player_files.h"
#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace {

const int PREFIX_SIZE = 128;
const int KEY_SIZE = PREFIX_SIZE + PLAYER_FILE_NAME_MAX + 8;
const int WHY_SIZE = 300;

// The key of each place's files before "/<name>"; "" where none is picked.
char prefixes[2][PREFIX_SIZE];

// The value's length, copied into buffer when it fits in size - 1 bytes;
// -1 when there is none; -2 when the storage refuses (why says how).
EM_JS(int, JsStorageRead, (const char* key, char* buffer, int size, char* why, int whySize), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return -1;
        if (value.length > size - 1) return value.length;
        for (let i = 0; i < value.length; ++i) {
            const c = value.charCodeAt(i);
            // Only another script puts such a value there.
            if (c > 255) throw new Error('holds characters that are not bytes');
            HEAPU8[buffer + i] = c;
        }
        return value.length;
    } catch (e) {
        stringToUTF8(e && e.name && e.name !== 'Error' ? e.name + ': ' + e.message : String(e && e.message || e), why, whySize);
        return -2;
    }
});

// 0, or -2 with the reason.
EM_JS(int, JsStorageWrite, (const char* key, const char* bytes, int length, char* why, int whySize), {
    try {
        let value = "";
        for (let at = 0; at < length; at += 8192)
            value += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at, bytes + Math.min(length, at + 8192)));
        window.localStorage.setItem(UTF8ToString(key), value);
        return 0;
    } catch (e) {
        stringToUTF8(e && e.name && e.name !== 'Error' ? e.name + ': ' + e.message : String(e && e.message || e), why, whySize);
        return -2;
    }
});

// Moves a value to another key: 0, -1 when there is none, -2 with the reason.
EM_JS(int, JsStorageMove, (const char* from, const char* to, char* why, int whySize), {
    try {
        const storage = window.localStorage;
        const value = storage.getItem(UTF8ToString(from));
        if (value === null) return -1;
        storage.setItem(UTF8ToString(to), value);
        storage.removeItem(UTF8ToString(from));
        return 0;
    } catch (e) {
        stringToUTF8(e && e.name && e.name !== 'Error' ? e.name + ': ' + e.message : String(e && e.message || e), why, whySize);
        return -2;
    }
});

// The key of a file, or false with the reason recorded. `picked` is false
// where the place has no prefix (not an error for a read).
bool FileKey(int place, const char* name, char* key, bool* picked) {
    *picked = false;
    if (place != PLAYER_CONFIG && place != PLAYER_DATA) {
        SetPlatformError("%s: no such place for the player's files (%d)", name ? name : "", place);
        return false;
    }
    if (const char* why = PlayerFileNameProblem(name)) {
        SetPlatformError("'%s': %s", name ? name : "", why);
        return false;
    }
    if (prefixes[place][0]) {
        *picked = true;
        snprintf(key, KEY_SIZE, "%s/%s", prefixes[place], name);
    }
    return true;
}

void SetPrefix(char* out, const char* prefix) {
    if (!prefix || snprintf(out, PREFIX_SIZE, "%s", prefix) >= PREFIX_SIZE) out[0] = 0;
}

}  // namespace

void FindPlayerFolders(void) {
    SetPrefix(prefixes[PLAYER_CONFIG], "tovak-action/config");
    SetPrefix(prefixes[PLAYER_DATA], "tovak-action/data");
}

// In the page the "folders" are the keys' prefixes.
void SetPlayerFolders(const char* configFolder, const char* dataFolder) {
    SetPrefix(prefixes[PLAYER_CONFIG], configFolder);
    SetPrefix(prefixes[PLAYER_DATA], dataFolder);
}

int ReadPlayerFile(int place, const char* name, char* buffer, int size) {
    if (!buffer || size < 1) {
        SetPlatformError("%s: no room to read it into", name ? name : "");
        return -1;
    }
    buffer[0] = 0;
    char key[KEY_SIZE];
    bool picked;
    if (!FileKey(place, name, key, &picked)) return -1;
    if (!picked) return 0;
    char why[WHY_SIZE] = "";
    int n = JsStorageRead(key, buffer, size, why, sizeof why);
    if (n == -1) return 0;
    if (n == -2) {
        SetPlatformError("%s: cannot read it (%s)", PlayerFilePath(place, name), why);
        return -1;
    }
    if (n > size - 1) {
        SetPlatformError("%s: longer than the %d bytes it may hold", PlayerFilePath(place, name), size - 1);
        return -1;
    }
    buffer[n] = 0;
    return n;
}

int SavePlayerFileNow(int place, const char* name, const char* data, int size) {
    char key[KEY_SIZE];
    bool picked;
    if (!FileKey(place, name, key, &picked)) return -1;
    if (size < 0 || (size > 0 && !data)) {
        SetPlatformError("%s: nothing to save", name);
        return -1;
    }
    if (!picked) {
        SetPlatformError("%s: not saved: no place is chosen for the player's files", name);
        return -1;
    }
    char why[WHY_SIZE] = "";
    if (JsStorageWrite(key, data ? data : "", size, why, sizeof why) != 0) {
        SetPlatformError("%s: not saved (%s)", PlayerFilePath(place, name), why);
        return -1;
    }
    return 0;
}

int KeepBadPlayerFileNow(int place, const char* name) {
    char key[KEY_SIZE];
    bool picked;
    if (!FileKey(place, name, key, &picked)) return -1;
    if (!picked) {
        SetPlatformError("%s: no place is chosen for the player's files", name);
        return -1;
    }
    char bad[KEY_SIZE + 4];
    snprintf(bad, sizeof bad, "%s.bad", key);
    char why[WHY_SIZE] = "";
    int rc = JsStorageMove(key, bad, why, sizeof why);
    if (rc != 0) {
        SetPlatformError("%s: cannot move it aside to %s.bad (%s)", PlayerFilePath(place, name), name,
                         rc == -1 ? "file not found" : why);
        return -1;
    }
    return 0;
}

int ReadPlayerFileNow(int place, const char* name, char* buffer, int size) {
    return ReadPlayerFile(place, name, buffer, size);
}

int CopyPlayerFileNow(int place, const char* from, const char* to, char* buffer, int size) {
    int n = ReadPlayerFile(place, from, buffer, size);
    if (n == 0) SetPlatformError("%s: not copied to %s: file not found", PlayerFilePath(place, from), to);
    if (n <= 0) return -1;
    return SavePlayerFileNow(place, to, buffer, n);
}

const char* PlayerFilePath(int place, const char* name) {
    static char shown[4][PLAYER_FILE_NAME_MAX + 32];
    static int next;
    if ((place != PLAYER_CONFIG && place != PLAYER_DATA) || !prefixes[place][0]) return name ? name : "";
    char* out = shown[next++ % 4];
    snprintf(out, sizeof shown[0], "browser storage: %s", name ? name : "");
    return out;
}

// The same calls for the page's tests, and for a look from the browser's
// console: _PagePlayerFile(op, place, name, text, size) with UTF-8 strings
// in the wasm memory (ccall cannot be used: it takes the game's sleep in
// FlipScreen for a call of its own that has not finished). The ops are
// "read" (at most `size` bytes, 0: 64 kB), "write" (text), "keep-bad",
// "path", "find" (the page's places) and "set" (two prefixes in name and
// text). _PagePlayerFileText() then holds what was read, the path, or the
// error line after a -1.
namespace {
char pageText[65536];
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int PagePlayerFile(const char* op, int place, const char* name, const char* text, int size) {
    std::string what = op ? op : "";
    const int room = static_cast<int>(sizeof pageText);
    int rc = 0;
    pageText[0] = 0;
    if (what == "find") FindPlayerFolders();
    else if (what == "set") SetPlayerFolders(name, text);
    else if (what == "read") rc = ReadPlayerFile(place, name, pageText, size > 0 && size < room ? size : room);
    else if (what == "write") rc = WritePlayerFile(place, name, text, text ? static_cast<int>(strlen(text)) : 0);
    else if (what == "keep-bad") rc = KeepBadPlayerFile(place, name);
    else if (what == "path") snprintf(pageText, sizeof pageText, "%s", PlayerFilePath(place, name));
    else rc = -2;
    if (rc == -1) snprintf(pageText, sizeof pageText, "%s", PlatformError());
    return rc;
}

EMSCRIPTEN_KEEPALIVE const char* PagePlayerFileText(void) { return pageText; }
}
