// Settings, the start-up dialogs, the start and end, and the presentation.
// The back screen is an 800 x 600 canvas the player never sees: FlipScreen
// copies it to the page's display canvas, so a half-drawn frame is never
// seen, and a 2D canvas keeps its picture until it is cleared.
#include <emscripten.h>
#include <cstdio>

#include "platform/input/screen_keys.h"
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
EM_ASYNC_JS(int, JsAsk, (const char* caption, const char* text, const char* first, const char* second, int yesNo), {
    return await Module.page.ask(UTF8ToString(caption), UTF8ToString(text), yesNo, UTF8ToString(first),
                                 UTF8ToString(second));
});

EM_JS(int, JsStart, (int windowed), { return Module.page.start(windowed); });

EM_JS(void, JsSetTitle, (const char* title), {
    document.title = UTF8ToString(title);
    // The words around the canvas follow once the settings are stored.
    if (window.tovakPageLanguage) setTimeout(window.tovakPageLanguage, 0);
});

// Waits for the next 1/60 s slot, paced from the display's frames.
EM_ASYNC_JS(int, JsFlip, (int speed), { return await Module.page.flip(speed); });

EM_JS(void, JsClear, (void), { Module.page.clear(); });

// The keys the screen just drawn offers, as scan codes: the touch controls'
// small buttons follow them (none: their usual set).
EM_JS(void, JsScreenKeys, (const int* keys, int count), {
    Module.page.setScreenKeys(Array.from(HEAP32.subarray(keys >> 2, (keys >> 2) + count)).filter((k) => k > 0));
});

EM_JS(int, JsNow, (void), { return Module.page.now(); });

EM_JS(void, JsSetScaling, (int wholePixelsOnly), { Module.page.setScaling(wholePixelsOnly); });

EM_JS(void, JsStageEnded, (const char* why), { Module.page.stageEnded(UTF8ToString(why)); });

EM_JS(void, JsSystemLanguage, (char* out, int size), {
    const tag = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    stringToUTF8(tag, out, size);
});

EM_JS(int, JsReadMouse, (int* x, int* y), { return Module.page.readMouse(x, y); });

EM_JS(void, JsShowCursor, (int shown), { Module.page.showCursor(shown); });

EM_JS(void, JsKeepPicture, (void), { Module.page.keepPicture(); });

EM_JS(int, JsDrawKept, (int brightness), { return Module.page.drawKept(brightness); });

EM_JS(int, JsTakePauseRequest, (void), { return Module.page.takePauseRequest(); });

}  // namespace

void SetRunWhenInactive(int on) { settings.runWhenInactive = on ? 1 : 0; }

const char* SystemLanguage(void) {
    static char tag[64];  // asked once: the browser's answer does not change under a page
    if (!tag[0]) JsSystemLanguage(tag, sizeof tag);
    return tag;
}

void SetWindowTitle(const char* title) { JsSetTitle(title ? title : ""); }

void SetWindowedMode(int windowed) { settings.windowed = windowed ? 1 : 0; }

// The canvas is always 800 x 600; the refresh rate is the clock's business.
void SetScreenMode(int, int, int, int) {}

int AskYesNo(const char* caption, const char* text, const char* yes, const char* no) {
    return JsAsk(caption, text, yes, no, 1) == 1 ? 1 : 0;
}

void ShowNotice(const char* caption, const char* text, const char* ok) { JsAsk(caption, text, ok, "", 0); }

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
    int keys[SCREEN_KEYS_MAX];
    if (TakeScreenKeys(keys)) JsScreenKeys(keys, SCREEN_KEYS_MAX);
    return JsFlip(GameSpeed()) == 0 ? 0 : -1;
}

// The page's clock in milliseconds (paced, see web_page.js).
long long RawClockCount(void) { return JsNow(); }
long long RawClockRate(void) { return 1000; }

int WebStarted(void) { return started; }

// ---- beyond the start-up question ----

void SetPictureScaling(int wholePixelsOnly) { JsSetScaling(wholePixelsOnly ? 1 : 0); }

int ReadMouse(int* x, int* y) {
    int px = -1, py = -1;
    int buttons = JsReadMouse(&px, &py);
    if (x) *x = px;
    if (y) *y = py;
    return buttons;
}

void ShowMouseCursor(int shown) { JsShowCursor(shown ? 1 : 0); }

void KeepScreenPicture(void) {
    if (started) JsKeepPicture();
}

int DrawKeptPicture(int brightness) {
    if (!started) return -1;
    return JsDrawKept(brightness < 0 ? 0 : (brightness > 100 ? 100 : brightness));
}

// A page cannot close the tab it is in.
int RequestQuit(void) { return -1; }

int TakePauseRequest(void) { return JsTakePauseRequest(); }

void ReportStageEnded(const char* why) { JsStageEnded(why); }
