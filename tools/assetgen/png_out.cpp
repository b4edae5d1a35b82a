/*
 * Packs a picture's pixels into a tight byte buffer, wraps that in an SDL surface and has
 * SDL_image save it, reporting failures to the caller as false.
 */
#include "png_out.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <vector>

bool WritePng(const Picture& p, const std::string& path) {
    int bytes = p.alpha ? 4 : 3;
    std::vector<uint8_t> raw(static_cast<size_t>(p.w) * p.h * bytes);
    for (size_t i = 0; i < p.px.size(); ++i) {
        const Rgba& c = p.px[i];
        uint8_t* q = &raw[i * bytes];
        q[0] = c.r;
        q[1] = c.g;
        q[2] = c.b;
        if (p.alpha) q[3] = c.a;
    }
    // The surface borrows `raw` without copying it, so the buffer must outlive it. Rows have no
    // padding: a 100-pixel RGBA row is 400 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(raw.data(), p.w, p.h, bytes * 8, p.w * bytes,
                                                        p.alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!s) {
        std::fprintf(stderr, "assetgen: %s: cannot make a surface: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    // Freed before checking rc, so both outcomes release it.
    SDL_FreeSurface(s);
    if (rc != 0) {
        std::fprintf(stderr, "assetgen: %s: cannot write: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}
