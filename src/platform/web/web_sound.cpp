// Sounds through Web Audio: each handle owns its voices; a play takes a
// free voice or cuts the oldest, as in the native game. The page plays MP3
// copies of the game's WAVs, fetched once the title shows: a handle is
// given at once, and a play asked for before its sound has arrived starts
// when it does. Before the page may start audio (no answer yet) the plays
// wait in the page's audio context; without Web Audio every sound operation
// succeeds silently.
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace {

const int MAX_SOUNDS = 256;
const int DEFAULT_VOICES = 3;
const int MAX_VOICES = 16;

int soundCount;

// The page's sound number, or -1 when the build made no copy of the file.
// A copy that does not arrive whole or cannot be decoded stops the game
// with its error line when that is known.
EM_JS(int, JsLoadSound, (const char* path, int voices), {
    return Module.page.loadSound(UTF8ToString(path), voices);
});

EM_JS(void, JsPlaySound, (int sound, int loop), { Module.page.playSound(sound, loop); });

EM_JS(void, JsStopSound, (int sound), { Module.page.stopSound(sound); });

EM_JS(void, JsSetSoundVolume, (int sound, int percent), { Module.page.setSoundVolume(sound, percent); });

}  // namespace

int LoadSound(const char* file, int voices, int) {
    char path[1200];
    ResolveGamePath(file, path, sizeof path);
    if (soundCount >= MAX_SOUNDS) {
        SetPlatformError("%s: too many sounds (at most %d)", file, MAX_SOUNDS);
        return -1;
    }
    int n = voices < 1 ? DEFAULT_VOICES : (voices > MAX_VOICES ? MAX_VOICES : voices);
    if (JsLoadSound(path, n) != soundCount) {
        SetPlatformError("%s: file not found", path);
        return -1;
    }
    return soundCount++;
}

int PlaySound(int handle, int mode, int) {
    if (handle < 0 || handle >= soundCount) return -1;
    JsPlaySound(handle, mode == PLAY_LOOP ? 1 : 0);
    return 0;
}

int StopSound(int handle) {
    if (handle < 0 || handle >= soundCount) return -1;
    JsStopSound(handle);
    return 0;
}

// A gain on the sound's way out: voices already sounding follow at once.
int SetSoundVolume(int handle, int percent) {
    if (handle < 0 || handle >= soundCount) return -1;
    JsSetSoundVolume(handle, percent < 0 ? 0 : (percent > 100 ? 100 : percent));
    return 0;
}
