// The prover's browser build has no SDL. Of a decoded picture the fake
// platform only asks its size, so that is all this surface holds; the
// pictures are read by prover_media.cpp.
#pragma once
#include <cstdint>

typedef uint8_t Uint8;
typedef uint32_t Uint32;

struct SDL_Surface {
    int w, h;
};

inline void SDL_FreeSurface(SDL_Surface* surface) { delete surface; }
