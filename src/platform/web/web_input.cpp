// Keys and the first game pad. The page keeps the key table up to date
// from keyboard events and reads the pad; each pump copies both here, so
// the game sees one steady state between two pumps.
#include <emscripten.h>
#include <cstring>

#include "platform/input/input_layer.h"
#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace {

const int WAIT_KEY_POLL_MS = 10;

char keys[256];
char touchKeys[256];  // the part of keys the touch controls hold
int padBits;

// Fills keys256 (keyboard and touch) and touch256 (touch alone) and returns
// the pad's bits; a tap shorter than a frame stays down until the next
// pump, as in the native game.
EM_JS(int, JsPump, (char* keys256, char* touch256), { return Module.page.pump(keys256, touch256); });

}  // namespace

void WebInputBeginPump(void) { padBits = JsPump(keys, touchKeys); }

int WebInputAnyDown(void) {
    for (char k : keys)
        if (k) return 1;
    return (padBits & ~(PAD_DOWN | PAD_LEFT | PAD_RIGHT | PAD_UP)) ? 1 : 0;
}

// A page is never closed from inside: the tab just goes away.
int PumpMessages(void) {
    if (!WebStarted()) return -1;
    WebInputBeginPump();
    return 0;
}

void WaitAnyKey(void) {
    if (!WebStarted()) return;
    while (PumpMessages() == 0 && WebInputAnyDown()) emscripten_sleep(WAIT_KEY_POLL_MS);
    while (PumpMessages() == 0 && !WebInputAnyDown()) emscripten_sleep(WAIT_KEY_POLL_MS);
}

void RawKeyStates(char* keys256) { memcpy(keys256, keys, sizeof keys); }

void RawTouchKeys(char* keys256) { memcpy(keys256, touchKeys, sizeof touchKeys); }

int RawPadBits(void) { return padBits; }

// Closing the tab is the only way out of a page.
int CanQuit(void) { return 0; }
