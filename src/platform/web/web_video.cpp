// Settings, the start-up dialogs, the start and end, and the presentation.
// The back screen is the page's canvas itself: the browser shows it only
// when the game yields inside FlipScreen, so a half-drawn frame is never
// seen, and a 2D canvas keeps its picture until it is cleared.
#include <emscripten.h>
#include <cstdio>

#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace {

struct Settings {
    int windowed;
    int runWhenInactive;
};

Settings settings = {1, 1};
int started;

// Resolves when the player answers: 1 for はい, 0 otherwise.
EM_ASYNC_JS(int, JsAsk, (const char* caption, const char* text, int yesNo), {
    return await Module.page.ask(UTF8ToString(caption), UTF8ToString(text), yesNo);
});

EM_JS(int, JsStart, (int windowed), { return Module.page.start(windowed); });

EM_JS(void, JsSetTitle, (const char* title), { document.title = UTF8ToString(title); });

// Waits for the next 1/60 s slot, paced from the display's frames.
EM_ASYNC_JS(int, JsFlip, (void), { return await Module.page.flip(); });

EM_JS(void, JsClear, (void), { Module.page.clear(); });

EM_JS(int, JsNow, (void), { return Module.page.now(); });

}  // namespace

void SetRunWhenInactive(int on) { settings.runWhenInactive = on ? 1 : 0; }

void SetWindowTitle(const char* title) { JsSetTitle(title ? title : ""); }

void SetWindowedMode(int windowed) { settings.windowed = windowed ? 1 : 0; }

// The canvas is always 800 x 600; the refresh rate is the clock's business.
void SetScreenMode(int, int, int, int) {}

int AskYesNo(const char* caption, const char* text) { return JsAsk(caption, text, 1) == 1 ? 1 : 0; }

void ShowNotice(const char* caption, const char* text) { JsAsk(caption, text, 0); }

int StartLibrary(void) {
    if (started) return 0;
    if (JsStart(settings.windowed) != 0) {
        SetPlatformError("browser: cannot draw on the page's canvas");
        return -1;
    }
    started = 1;
    ClearScreen();
    return 0;
}

void EndLibrary(void) {
    CloseAllTextFiles();
    started = 0;
}

void SelectBackScreen(void) {}

int ClearScreen(void) {
    if (!started) return -1;
    JsClear();
    return 0;
}

int FlipScreen(void) {
    if (!started) return -1;
    return JsFlip() == 0 ? 0 : -1;
}

// The page's clock in milliseconds (paced, see web_page.js).
long long RawClockCount(void) { return JsNow(); }
long long RawClockRate(void) { return 1000; }

int WebStarted(void) { return started; }
