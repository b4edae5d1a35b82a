// The pointer: the event pump keeps where it is in the window and which
// buttons are down; ReadMouse maps it back through the scaling in effect
// to a pixel of the back screen.
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

struct Mouse {
    int inWindow;
    int x, y;     // window coordinates, as the events give them
    int buttons;  // bit 0 left, bit 1 right
};

Mouse mouse;

int ButtonBit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

void MoveTo(int x, int y) {
    mouse.inWindow = 1;
    mouse.x = x;
    mouse.y = y;
}

// Window coordinates to the renderer's pixels: the same on most desktops,
// twice as many on a high-density one.
void ToOutputPixels(SDL_Renderer* r, int* x, int* y) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(SDL_RenderGetWindow(r), &ww, &wh);
    SdlOutputSize(&ow, &oh);
    if (ww <= 0 || wh <= 0 || ow <= 0 || oh <= 0) return;
    *x = static_cast<int>(static_cast<long long>(*x) * ow / ww);
    *y = static_cast<int>(static_cast<long long>(*y) * oh / wh);
}

}  // namespace

void SdlMouseEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        MoveTo(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        MoveTo(e.button.x, e.button.y);
        mouse.buttons |= ButtonBit(e.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        MoveTo(e.button.x, e.button.y);
        mouse.buttons &= ~ButtonBit(e.button.button);
        break;
    default:
        break;
    }
}

void SdlMouseLeft(void) { mouse.inWindow = 0; }
void SdlMouseReleaseButtons(void) { mouse.buttons = 0; }
void SdlMouseReset(void) { mouse = Mouse(); }

int ReadMouse(int* x, int* y) {
    int px = -1, py = -1;
    SDL_Renderer* r = SdlRenderer();
    if (r && mouse.inWindow) {
        int ox = mouse.x, oy = mouse.y;
        ToOutputPixels(r, &ox, &oy);
        SdlPicturePoint(SdlCurrentFit(), ox, oy, &px, &py);
    }
    if (x) *x = px;
    if (y) *y = py;
    return r ? mouse.buttons : 0;
}
