// Pictures and strips of cells as textures.
#include <cstdio>

#include "platform/common/platform_common.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// Every picture and every cell of a strip takes one record; the game has
// a few hundred at most.
const int MAX_IMAGES = 4096;

// A picture is decoded, and so checked, when it is loaded; its texture is
// made when it is first drawn. Start-up then makes only the few textures
// the title shows, and a picture the game never draws never gets one.
struct ImageRecord {
    SdlImage image;   // texture null until first drawn
    int owner;        // the record that holds the picture: the strip's first cell
    int cells;        // on the owner: how many records share its picture
    SDL_Surface* picture;  // on the owner: the decoded pixels, until the texture is made
    char file[256];   // on the owner: for the error line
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

// Whether every pixel of `cell` has full alpha. Such a picture drawn with
// transparency on looks the same copied straight, which the software
// renderer does several times faster than blending.
int CellOpaque(const SDL_Surface* argb, SDL_Rect cell) {
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = cell.x; x < cell.x + cell.w; ++x)
            if ((row[x] >> 24) != 0xFF) return 0;
    }
    return 1;
}

// The smallest rectangle of `cell` outside which every pixel has alpha 0;
// empty (w 0) for a wholly transparent cell.
SDL_Rect VisiblePart(const SDL_Surface* argb, SDL_Rect cell) {
    int left = cell.x + cell.w, right = cell.x, top = cell.y + cell.h, bottom = cell.y;
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = SDL_min(left, x);
            right = SDL_max(right, x + 1);
            top = SDL_min(top, y);
            bottom = SDL_max(bottom, y + 1);
        }
    }
    if (right <= left) return SDL_Rect{cell.x, cell.y, 0, 0};
    return SDL_Rect{left, top, right - left, bottom - top};
}

int AddImage(SDL_Rect cell, int owner) {
    ImageRecord& rec = images[imageCount];
    rec = ImageRecord();
    rec.image.cell = cell;
    rec.owner = owner;
    return imageCount++;
}

// Records a decoded picture and its first cell; the strip's other cells
// follow it as records of their own.
int AddPicture(const char* file, SDL_Surface* picture, SDL_Rect firstCell, int count) {
    int owner = AddImage(firstCell, imageCount);
    images[owner].cells = count;
    images[owner].picture = picture;
    snprintf(images[owner].file, sizeof images[owner].file, "%s", file);
    return owner;
}

// Makes the texture of the picture `handle` belongs to, for every cell of it.
bool MakeTexture(int handle) {
    ImageRecord& owner = images[images[handle].owner];
    if (!owner.picture) return false;
    SDL_Texture* t = TextureFromPicture(owner.file, owner.picture);
    if (!t) return false;
    for (int i = images[handle].owner; i < images[handle].owner + owner.cells; ++i) {
        SdlImage& img = images[i].image;
        img.texture = t;
        img.opaque = CellOpaque(owner.picture, img.cell);
        img.visible = VisiblePart(owner.picture, img.cell);
    }
    SDL_FreeSurface(owner.picture);
    owner.picture = nullptr;
    return true;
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
    SDL_Rect whole = {0, 0, picture->w, picture->h};
    return AddPicture(file, picture, whole, 1);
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
    handles[0] = AddPicture(file, picture, CellRect(0, across, cellWidth, cellHeight, pictureW, pictureH), total);
    for (int i = 1; i < total; ++i)
        handles[i] = AddImage(CellRect(i, across, cellWidth, cellHeight, pictureW, pictureH), handles[0]);
    return 0;
}

const SdlImage* SdlFindImage(int handle) {
    if (handle < 0 || handle >= imageCount) return nullptr;
    if (!images[handle].image.texture && !MakeTexture(handle)) return nullptr;
    return &images[handle].image;
}

void SdlImagesShutdown(void) {
    for (int i = 0; i < imageCount; ++i) {
        if (images[i].owner != i) continue;
        if (images[i].image.texture) SDL_DestroyTexture(images[i].image.texture);
        if (images[i].picture) SDL_FreeSurface(images[i].picture);
    }
    imageCount = 0;
}
