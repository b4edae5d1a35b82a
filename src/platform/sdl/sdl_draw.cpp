// Drawing pictures and boxes on the back screen.
#include <cmath>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

void SetBlend(SDL_Texture* t, int transparent) {
    // Opaque drawing copies the pixels as they are, alpha included.
    SDL_SetTextureBlendMode(t, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

}  // namespace

// (x, y) is where the picture's point (centreX, centreY) lands; the picture
// is scaled by `scale` and turned by `angle` radians about that point.
int DrawImageEx(int x, int y, double centreX, double centreY, double scale, double angle, int handle,
                int transparent, int mirror) {
    SDL_Renderer* r = SdlRenderer();
    const SdlImage* img = SdlFindImage(handle);
    if (!r || !img) return -1;
    if (img->cell.w == 0 || img->cell.h == 0) return 0;
    bool plain = scale == 1.0 && angle == 0.0 && centreX == 0.0 && centreY == 0.0;
    if (plain && !mirror && SdlTileLayerTake(img, handle, x, y)) {
        SdlMarkChanged();
        return 0;
    }
    SetBlend(img->texture, transparent && !img->opaque);
    SDL_RendererFlip flip = mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (plain) {
        // Blended, only the visible part need be drawn; mirrored, it lands
        // mirrored within the cell's rectangle.
        SDL_Rect src = transparent && !img->opaque ? img->visible : img->cell;
        if (src.w == 0 || src.h == 0) return 0;
        int left = mirror ? img->cell.x + img->cell.w - (src.x + src.w) : src.x - img->cell.x;
        SDL_Rect dst = {x + left, y + src.y - img->cell.y, src.w, src.h};
        SdlBeginDraw(&dst);
        if (!mirror) return SDL_RenderCopy(r, img->texture, &src, &dst) == 0 ? 0 : -1;
        return SDL_RenderCopyEx(r, img->texture, &src, &dst, 0.0, nullptr, flip) == 0 ? 0 : -1;
    }
    SdlBeginDraw(nullptr);
    SDL_FRect dst = {static_cast<float>(x - centreX * scale), static_cast<float>(y - centreY * scale),
                     static_cast<float>(img->cell.w * scale), static_cast<float>(img->cell.h * scale)};
    SDL_FPoint pivot = {static_cast<float>(centreX * scale), static_cast<float>(centreY * scale)};
    double degrees = angle * 180.0 / M_PI;
    return SDL_RenderCopyExF(r, img->texture, &img->cell, &dst, degrees, &pivot, flip) == 0 ? 0 : -1;
}

int DrawingSeen(void) { return 1; }

int DrawImage(int x, int y, int handle, int transparent) {
    return DrawImageEx(x, y, 0.0, 0.0, 1.0, 0.0, handle, transparent, 0);
}

// The visible part only, as a transparent DrawImage draws it, so the tile
// layer is told of the same area. The texture is shared by a strip's
// cells: its alpha modulation goes back to full at once.
int DrawImageTranslucent(int x, int y, int handle, int alphaPercent) {
    SDL_Renderer* r = SdlRenderer();
    const SdlImage* img = SdlFindImage(handle);
    if (!r || !img) return -1;
    int percent = SDL_clamp(alphaPercent, 0, 100);
    if (percent == 100) return DrawImage(x, y, handle, 1);
    SDL_Rect src = img->visible;
    if (percent == 0 || src.w == 0 || src.h == 0) return 0;
    SDL_Rect dst = {x + src.x - img->cell.x, y + src.y - img->cell.y, src.w, src.h};
    SdlBeginDraw(&dst);
    SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(img->texture, static_cast<Uint8>((percent * 255 + 50) / 100));
    int rc = SDL_RenderCopy(r, img->texture, &src, &dst);
    SDL_SetTextureAlphaMod(img->texture, 255);
    return rc == 0 ? 0 : -1;
}

int FillBox(int x1, int y1, int x2, int y2, unsigned color, int filled) {
    SDL_Renderer* r = SdlRenderer();
    if (!r) return -1;
    if (x2 <= x1 || y2 <= y1) return 0;
    SDL_Rect box = {x1, y1, x2 - x1, y2 - y1};
    SdlBeginDraw(&box);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 255);
    int rc = filled ? SDL_RenderFillRect(r, &box) : SDL_RenderDrawRect(r, &box);
    return rc == 0 ? 0 : -1;
}
