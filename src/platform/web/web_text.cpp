// Fonts and text. Every face the game names is drawn with the Japanese
// gothic face packed with the page (it has every character the game
// shows); the page rasterises each line once and keeps it.
#include <emscripten.h>
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace {

const int MAX_FONTS = 32;
const int DEFAULT_FONT_SIZE = 16;

struct FontRecord {
    int size;
    int smooth;  // anti-aliased rather than solid
};

FontRecord fonts[MAX_FONTS];
int fontCount;
int defaultFontSize = DEFAULT_FONT_SIZE;

EM_JS(void, JsDrawText, (int x, int y, const char* text, unsigned color, int size, int smooth), {
    Module.page.drawText(x, y, UTF8ToString(text), color, size, smooth);
});

int DrawLine(int x, int y, const char* text, unsigned color, int size, int smooth) {
    if (!WebStarted()) return -1;
    if (!text[0]) return 0;
    JsDrawText(x, y, text, color & 0xFFFFFF, size, smooth);
    return 0;
}

}  // namespace

// Smooth unless the type asks for plain glyphs (0 or 1, with or without an
// edge); -1 takes the default, smooth.
int CreateFontHandle(const char* face, int size, int, int fontType, int, int, int, int) {
    if (fontCount >= MAX_FONTS) {
        SetPlatformError("%s: too many fonts (at most %d)", face ? face : "", MAX_FONTS);
        return -1;
    }
    fonts[fontCount].size = size > 0 ? size : DEFAULT_FONT_SIZE;
    fonts[fontCount].smooth = fontType < 0 || (fontType & 2) ? 1 : 0;
    return fontCount++;
}

int SetDefaultFontSize(int size) {
    if (size < 1) return -1;
    defaultFontSize = size;
    return 0;
}

int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned, int) {
    if (font < 0 || font >= fontCount || !text) return -1;
    return DrawLine(x, y, text, color, fonts[font].size, fonts[font].smooth);
}

// The default font is not anti-aliased, as in the native game.
int DrawFormattedText(int x, int y, unsigned color, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return DrawLine(x, y, line, color, defaultFontSize, 0);
}
