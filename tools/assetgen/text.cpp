/*
 * Turns a line of text into a picture. RenderText asks fontconfig for the font file behind a face
 * pattern, lets SDL_ttf draw the text to a surface, and copies that into a Picture in the
 * requested colour. StartText must succeed before the first RenderText, since SDL_ttf cannot open
 * fonts until it is initialised. Bad patterns, missing fonts and drawing errors end in Fail rather
 * than a return value.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fail.h"

bool StartText() {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: cannot start the font library: %s\n", TTF_GetError());
        return false;
    }
    if (!FcInit()) {
        std::fprintf(stderr, "assetgen: cannot start fontconfig\n");
        return false;
    }
    return true;
}

void EndText() { TTF_Quit(); }

// The file of the best installed match for a fontconfig pattern. The family
// asked for must be the one found: a silent substitute would change the
// pictures without anyone noticing.
static std::string FindFontFile(const char* pattern) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) Fail("bad font pattern \"%s\"", pattern);
    // Fontconfig expects both substitutions before matching: first the configured rules, then
    // defaults for properties still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    FcChar8* wanted = nullptr;
    bool sameFamily = false;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed below.
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(pat, FC_FAMILY, 0, &wanted) == FcResultMatch) {
            // A font can list several family names, for instance in different languages, so each
            // is compared. The comparison is exact, including case.
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
                if (std::strcmp(reinterpret_cast<const char*>(family),
                                reinterpret_cast<const char*>(wanted)) == 0)
                    sameFamily = true;
        }
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    if (path.empty()) Fail("no installed font matches \"%s\"", pattern);
    if (!sameFamily) Fail("font \"%s\" is not installed (fontconfig offered %s)", pattern, path.c_str());
    return path;
}

Picture RenderText(const char* facePattern, int pixelSize, const char* utf8, Rgba color, bool smooth) {
    std::string file = FindFontFile(facePattern);
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) Fail("cannot open font %s: %s", file.c_str(), TTF_GetError());
    // Drawn fully opaque; the requested alpha is applied when the pixels are copied.
    SDL_Color c{color.r, color.g, color.b, 255};
    SDL_Surface* raw = smooth ? TTF_RenderUTF8_Blended(font, utf8, c) : TTF_RenderUTF8_Solid(font, utf8, c);
    if (!raw) Fail("cannot draw text \"%s\": %s", utf8, TTF_GetError());
    TTF_CloseFont(font);
    Picture p = NewPicture(raw->w, raw->h, Rgba{0, 0, 0, 0});
    // The solid renderer gives 8-bit surfaces, the blended one 32-bit surfaces with coverage in
    // the alpha channel.
    if (raw->format->BitsPerPixel == 8) {
        // Hard-edged text comes as palette indices, 0 being the background.
        for (int y = 0; y < raw->h; ++y)
            for (int x = 0; x < raw->w; ++x)
                if (static_cast<const uint8_t*>(raw->pixels)[y * raw->pitch + x] != 0) SetPixel(p, x, y, color);
        SDL_FreeSurface(raw);
        return p;
    }
    // RGBA32 fixes the byte order in memory as R, G, B, A on every host, so byte 3 of a pixel is
    // its alpha.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) Fail("cannot convert text \"%s\": %s", utf8, SDL_GetError());
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond the pixel width.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // Keep the exact colour asked for; only coverage varies.
            uint8_t a = static_cast<uint8_t>(row[x * 4 + 3] * color.a / 255);
            // Coverage 128 with a colour alpha of 128 gives 64.
            SetPixel(p, x, y, Rgba{color.r, color.g, color.b, a});
        }
    }
    SDL_FreeSurface(s);
    return p;
}
