// The window's icon, the same picture as the installed launcher icon. It is
// built into the binary so that the window has it wherever the game runs.
#include <SDL_image.h>

#include "platform/sdl/sdl_internal.h"
#include "window_icon_png.h"

void SdlSetWindowIcon(SDL_Window* window) {
    SDL_RWops* rw = SDL_RWFromConstMem(kWindowIconPng, sizeof kWindowIconPng);
    SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!icon) return;  // the game plays the same without one
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
