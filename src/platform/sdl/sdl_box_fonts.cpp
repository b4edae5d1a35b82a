// Whether the system's message box can draw a question's words. On X11
// SDL draws the box with the server's core fonts through a font set made in
// the process's locale: outside a UTF-8 locale, or with no core font for a
// script, the box comes up with no words at all.
#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "platform/sdl/sdl_internal.h"

#ifdef TOVAK_HAVE_XLIB
#include <X11/Xlib.h>
#endif

namespace {

// The font SDL's box asks for.
const char* const BOX_FONT = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

bool AllAscii(const char* const* texts, int count) {
    for (int i = 0; i < count; ++i)
        for (const char* c = texts[i]; c && *c; ++c)
            if (static_cast<unsigned char>(*c) >= 0x80) return false;
    return true;
}

// The locale the box will run in: SDL sets the environment's before drawing.
bool LocaleIsUtf8(void) {
    char saved[256];
    const char* now = setlocale(LC_CTYPE, nullptr);
    snprintf(saved, sizeof saved, "%s", now ? now : "C");
    bool utf8 = false;
    if (setlocale(LC_CTYPE, "")) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset && (strcmp(codeset, "UTF-8") == 0 || strcmp(codeset, "utf8") == 0);
    }
    setlocale(LC_CTYPE, saved);
    return utf8;
}

#ifdef TOVAK_HAVE_XLIB
// A font set in that locale with no charset missing covers every script the
// locale names, Japanese among them; a server with no core fonts gives none.
bool AskServerForFontSet(void) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    char saved[256];
    const char* now = setlocale(LC_ALL, nullptr);
    snprintf(saved, sizeof saved, "%s", now ? now : "C");
    setlocale(LC_ALL, "");
    char** missing = nullptr;
    int missingCount = 0;
    char* fallback = nullptr;
    XFontSet set = XCreateFontSet(display, BOX_FONT, &missing, &missingCount, &fallback);
    if (missing) XFreeStringList(missing);
    if (set) XFreeFontSet(display, set);
    setlocale(LC_ALL, saved);
    XCloseDisplay(display);
    return set && missingCount == 0;
}

// The server loads every font of the set to answer, tens of milliseconds
// on a busy machine; its fonts do not change between the start-up's two
// boxes, so the second takes the first's answer.
bool FontSetComplete(void) {
    static int answer = -1;
    if (answer < 0) answer = AskServerForFontSet() ? 1 : 0;
    return answer == 1;
}
#else
bool FontSetComplete(void) { return true; }
#endif

}  // namespace

bool SdlSystemBoxCanDraw(const char* const* texts, int count) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0) return true;  // other drivers use a helper that draws any script
    if (AllAscii(texts, count)) return true;
    return LocaleIsUtf8() && FontSetComplete();
}
