// The window's icon, the same picture as the installed launcher icon. It is
// built into the binary so that the window has it wherever the game runs.
#include "platform/common/png_picture.h"
#include "platform/sdl/sdl_internal.h"
#include "window_icon_png.h"

void SdlSetWindowIcon(SDL_Window* window) {
    char why[160];
    SDL_Surface* icon = DecodePng(kWindowIconPng, sizeof kWindowIconPng, why, sizeof why);
    if (!icon) return;  // the game plays the same without one
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
