// Fonts found through fontconfig, and text drawn from a cache of rendered
// strings.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/common/platform_common.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"
#include "platform/sdl/sdl_internal.h"

namespace {

const int MAX_FONTS = 32;
const int DEFAULT_FONT = MAX_FONTS;  // the default font's id in cache keys
const char* const DEFAULT_FACE = "ＭＳ ゴシック";
const int DEFAULT_FONT_SIZE = 16;
// Substitutes tried after the face asked for, always with lang=ja so the
// pick can show kana and kanji.
const char* const FALLBACK_FACES[] = {"sans-serif", "monospace"};

// Enough for every line the game shows in a frame, several times over.
const int TEXT_CACHE_SIZE = 128;
const int TEXT_KEY_BYTES = 160;  // longer strings are drawn uncached

struct FontRecord {
    TTF_Font* font;
    int size;
    int smooth;  // anti-aliased (blended) rather than solid
    char file[512];
};

struct TextEntry {
    SDL_Texture* texture;
    int font;
    int size;
    unsigned color;
    int w, h;
    unsigned long long lastUse;
    char text[TEXT_KEY_BYTES];
};

FontRecord fonts[MAX_FONTS + 1];  // the last is the default font
int fontCount;
int defaultFontSize = DEFAULT_FONT_SIZE;
TextEntry textCache[TEXT_CACHE_SIZE];
unsigned long long useClock;
long rasterCount;

bool StartTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    SetPlatformError("SDL_ttf: cannot start (%s)", TTF_GetError());
    return false;
}

// Fontconfig reads its configuration and caches (a few milliseconds) on a
// thread of its own while the window opens and the pictures load; the
// first match waits for it.
SDL_Thread* fontSetup;

int LoadFontConfig(void*) {
    FcInit();
    return 0;
}

void WaitForFontConfig() {
    if (!fontSetup) return;
    SDL_WaitThread(fontSetup, nullptr);
    fontSetup = nullptr;
}

// The file and face index fontconfig picks for a family name.
bool MatchFace(const char* family, char* file, int fileSize, int* index) {
    WaitForFontConfig();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) snprintf(file, fileSize, "%s", reinterpret_cast<const char*>(path));
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    FcPatternDestroy(match);
    return found;
}

// Opens a face so that a line of text is `size` pixels high.
TTF_Font* OpenSized(const char* file, int index, int size) {
    TTF_Font* f = TTF_OpenFontIndex(file, size, index);
    if (!f) return nullptr;
    int height = TTF_FontHeight(f);
    if (height > size) TTF_SetFontSize(f, SDL_max(1, size * size / height));
    return f;
}

// The face asked for or a substitute; never fails while any font opens.
bool OpenFace(const char* face, int size, FontRecord* out) {
    if (!StartTtf()) return false;
    const char* tries[1 + sizeof FALLBACK_FACES / sizeof FALLBACK_FACES[0]];
    int n = 0;
    tries[n++] = face && *face ? face : "sans-serif";
    for (const char* f : FALLBACK_FACES) tries[n++] = f;
    for (int i = 0; i < n; ++i) {
        int index = 0;
        if (!MatchFace(tries[i], out->file, sizeof out->file, &index)) continue;
        out->font = OpenSized(out->file, index, size);
        if (out->font) {
            out->size = size;
            return true;
        }
    }
    SetPlatformError("%s: no font could be opened (%s)", face ? face : "", TTF_GetError());
    return false;
}

void ForgetCachedText(int font) {
    for (TextEntry& e : textCache) {
        if (e.texture && e.font == font) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
    }
}

FontRecord* DefaultFont() {
    FontRecord* d = &fonts[DEFAULT_FONT];
    if (!d->font && OpenFace(DEFAULT_FACE, defaultFontSize, d)) d->smooth = 0;
    return d->font ? d : nullptr;
}

SDL_Texture* Rasterise(const FontRecord& f, unsigned color, const char* text, int* w, int* h) {
    SDL_Color c = {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), 255};
    SDL_Surface* s = f.smooth ? TTF_RenderUTF8_Blended(f.font, text, c) : TTF_RenderUTF8_Solid(f.font, text, c);
    if (!s) return nullptr;
    ++rasterCount;
    SDL_Texture* t = SDL_CreateTextureFromSurface(SdlRenderer(), s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The cached texture of a line, made on first use; the least recently used
// entry makes room.
TextEntry* CachedText(int fontId, const FontRecord& f, unsigned color, const char* text) {
    TextEntry* victim = &textCache[0];
    for (TextEntry& e : textCache) {
        if (e.texture && e.font == fontId && e.size == f.size && e.color == color && strcmp(e.text, text) == 0) {
            e.lastUse = ++useClock;
            return &e;
        }
        if (!e.texture) {
            if (victim->texture) victim = &e;
        } else if (victim->texture && e.lastUse < victim->lastUse) {
            victim = &e;
        }
    }
    if (victim->texture) SDL_DestroyTexture(victim->texture);
    victim->texture = Rasterise(f, color, text, &victim->w, &victim->h);
    if (!victim->texture) return nullptr;
    victim->font = fontId;
    victim->size = f.size;
    victim->color = color;
    victim->lastUse = ++useClock;
    snprintf(victim->text, sizeof victim->text, "%s", text);
    return victim;
}

int DrawLine(int fontId, const FontRecord* f, int x, int y, const char* text, unsigned color) {
    SDL_Renderer* r = SdlRenderer();
    if (!r || !f || !f->font) return -1;
    if (!text[0]) return 0;
    color &= 0xFFFFFF;
    if (strlen(text) < TEXT_KEY_BYTES) {
        TextEntry* e = CachedText(fontId, *f, color, text);
        if (!e) return -1;
        SDL_Rect dst = {x, y, e->w, e->h};
        SdlBeginDraw(&dst);
        return SDL_RenderCopy(r, e->texture, nullptr, &dst) == 0 ? 0 : -1;
    }
    int w = 0, h = 0;
    SDL_Texture* t = Rasterise(*f, color, text, &w, &h);
    if (!t) return -1;
    SDL_Rect dst = {x, y, w, h};
    SdlBeginDraw(&dst);
    int rc = SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_DestroyTexture(t);
    return rc == 0 ? 0 : -1;
}

}  // namespace

// Smooth unless the type asks for plain glyphs (0 or 1, with or without an
// edge); -1 takes the default, smooth.
int CreateFontHandle(const char* face, int size, int, int fontType, int, int, int, int) {
    if (fontCount >= MAX_FONTS) {
        SetPlatformError("%s: too many fonts (at most %d)", face ? face : "", MAX_FONTS);
        return -1;
    }
    FontRecord* f = &fonts[fontCount];
    if (!OpenFace(face, size > 0 ? size : DEFAULT_FONT_SIZE, f)) return -1;
    f->smooth = fontType < 0 || (fontType & 2) ? 1 : 0;
    return fontCount++;
}

int SetDefaultFontSize(int size) {
    if (size < 1) return -1;
    if (size == defaultFontSize) return 0;
    defaultFontSize = size;
    FontRecord* d = &fonts[DEFAULT_FONT];
    if (d->font) {
        ForgetCachedText(DEFAULT_FONT);
        TTF_CloseFont(d->font);
        d->font = nullptr;
    }
    return 0;
}

int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned, int) {
    if (font < 0 || font >= fontCount || !text) return -1;
    return DrawLine(font, &fonts[font], x, y, text, color);
}

int DrawFormattedText(int x, int y, unsigned color, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return DrawLine(DEFAULT_FONT, DefaultFont(), x, y, line, color);
}

void SdlTextShutdown(void) {
    for (TextEntry& e : textCache) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = TextEntry();
    }
    for (FontRecord& f : fonts) {
        if (f.font) TTF_CloseFont(f.font);
        f = FontRecord();
    }
    fontCount = 0;
    defaultFontSize = DEFAULT_FONT_SIZE;
    if (TTF_WasInit()) TTF_Quit();
    WaitForFontConfig();
    FcFini();
}

void SdlTextStartEarly(void) {
    if (!fontSetup) fontSetup = SDL_CreateThread(LoadFontConfig, "font setup", nullptr);
}

void SdlTextWaitEarly(void) { WaitForFontConfig(); }

long SdlTextRasterCount(void) { return rasterCount; }

const char* SdlFontFile(int font) {
    if (font == -1) return DefaultFont() ? fonts[DEFAULT_FONT].file : "";
    return font >= 0 && font < fontCount ? fonts[font].file : "";
}

TTF_Font* SdlOpenGameFace(int size) {
    FontRecord record = {};
    return OpenFace("メイリオ", size, &record) ? record.font : nullptr;
}
