// Pictures and strips of cells as textures.
#include "platform/common/platform_common.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// Every picture and every cell of a strip takes one record; the game has
// a few hundred at most.
const int MAX_IMAGES = 4096;

struct ImageRecord {
    SdlImage image;
    int ownsTexture;  // the first cell of a strip owns the shared texture
};

ImageRecord images[MAX_IMAGES];
int imageCount;

SDL_Texture* TextureFromPicture(const char* file, SDL_Surface* picture) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(SdlRenderer(), picture);
    if (!t) {
        char path[1200];
        ResolveGamePath(file, path, sizeof path);
        SetPlatformError("%s: cannot make a texture (%s)", path, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

bool NotStarted(const char* file) {
    if (SdlRenderer()) return false;
    SetPlatformError("%s: cannot load before the library is started", file);
    return true;
}

bool RoomFor(const char* file, int count) {
    if (imageCount + count <= MAX_IMAGES) return true;
    SetPlatformError("%s: too many pictures (at most %d)", file, MAX_IMAGES);
    return false;
}

int AddImage(SDL_Texture* texture, SDL_Rect cell, int owns) {
    images[imageCount].image.texture = texture;
    images[imageCount].image.cell = cell;
    images[imageCount].ownsTexture = owns;
    return imageCount++;
}

// The cell `index` of a grid `across` wide, cut at the picture's edge. A
// cell wholly outside the picture is empty and draws nothing.
SDL_Rect CellRect(int index, int across, int w, int h, int pictureW, int pictureH) {
    SDL_Rect r;
    r.x = (index % across) * w;
    r.y = (index / across) * h;
    r.w = SDL_max(0, SDL_min(w, pictureW - r.x));
    r.h = SDL_max(0, SDL_min(h, pictureH - r.y));
    return r;
}

}  // namespace

int LoadImage(const char* file, int) {
    if (NotStarted(file) || !RoomFor(file, 1)) return -1;
    SDL_Surface* picture = DecodePicture(file);
    if (!picture) return -1;
    SDL_Texture* t = TextureFromPicture(file, picture);
    SDL_Rect whole = {0, 0, picture->w, picture->h};
    SDL_FreeSurface(picture);
    return t ? AddImage(t, whole, 1) : -1;
}

int LoadImageStrip(const char* file, int total, int across, int, int cellWidth, int cellHeight,
                   int* handles, int) {
    if (NotStarted(file)) return -1;
    if (total < 1 || across < 1 || cellWidth < 1 || cellHeight < 1) {
        SetPlatformError("%s: bad strip layout (%d cells, %d across, %d x %d)", file, total, across,
                         cellWidth, cellHeight);
        return -1;
    }
    if (!RoomFor(file, total)) return -1;
    SDL_Surface* picture = DecodePicture(file);
    if (!picture) return -1;
    int pictureW = picture->w, pictureH = picture->h;
    if (!StripWideEnough(pictureW, cellWidth)) {
        char path[1200];
        ResolveGamePath(file, path, sizeof path);
        SetPlatformError("%s: picture is %d px wide, too narrow for a strip of %d px cells", path,
                         pictureW, cellWidth);
        SDL_FreeSurface(picture);
        return -1;
    }
    SDL_Texture* t = TextureFromPicture(file, picture);
    SDL_FreeSurface(picture);
    if (!t) return -1;
    for (int i = 0; i < total; ++i)
        handles[i] = AddImage(t, CellRect(i, across, cellWidth, cellHeight, pictureW, pictureH), i == 0);
    return 0;
}

const SdlImage* SdlFindImage(int handle) {
    if (handle < 0 || handle >= imageCount) return nullptr;
    return &images[handle].image;
}

void SdlImagesShutdown(void) {
    for (int i = 0; i < imageCount; ++i)
        if (images[i].ownsTexture) SDL_DestroyTexture(images[i].image.texture);
    imageCount = 0;
}
