// Where the 800 x 600 back screen lands in a window, and the way back
// from a point of the window to a pixel of the back screen.
#include "platform/sdl/sdl_internal.h"

SdlPictureFit SdlFitPicture(int windowW, int windowH, int wholePixelsOnly) {
    SdlPictureFit fit = {{0, 0, 0, 0}, 1, 0};
    if (windowW <= 0 || windowH <= 0) return fit;
    const int W = BACK_SCREEN_WIDTH, H = BACK_SCREEN_HEIGHT;
    if (wholePixelsOnly && windowW >= W && windowH >= H) {
        int k = SDL_min(windowW / W, windowH / H);
        fit.dst = {(windowW - W * k) / 2, (windowH - H * k) / 2, W * k, H * k};
        fit.step = k;
        return fit;
    }
    // The largest rectangle of the picture's shape, cut to whole pixels
    // toward the inside, centred: bars only where the shapes differ.
    int w, h;
    if (windowW * H <= windowH * W) {
        w = windowW;
        h = windowW * H / W;
    } else {
        h = windowH;
        w = windowH * W / H;
    }
    fit.dst = {(windowW - w) / 2, (windowH - h) / 2, w, h};
    // Below one whole copy, whole pixels only keeps its plain fit.
    if (wholePixelsOnly) return fit;
    // Up by whole pixels to the first copy at least as large, then smoothly
    // down: every pixel of the picture grows by the same amount, where a
    // single nearest-neighbour step would double some rows and not others.
    int k = 1;
    while (W * k < w || H * k < h) ++k;
    fit.step = k;
    fit.smooth = w != W * k || h != H * k;
    return fit;
}

int SdlPicturePoint(const SdlPictureFit& fit, int wx, int wy, int* x, int* y) {
    const SDL_Rect& d = fit.dst;
    if (d.w <= 0 || d.h <= 0 || wx < d.x || wy < d.y || wx >= d.x + d.w || wy >= d.y + d.h) {
        *x = *y = -1;
        return 0;
    }
    *x = static_cast<int>(static_cast<long long>(wx - d.x) * BACK_SCREEN_WIDTH / d.w);
    *y = static_cast<int>(static_cast<long long>(wy - d.y) * BACK_SCREEN_HEIGHT / d.h);
    return 1;
}
