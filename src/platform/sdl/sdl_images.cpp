// Pictures and strips of cells as textures.
//
// A picture's file and header are checked when it is loaded; its pixels
// are decoded by a helper thread meanwhile, and the main thread joins in
// when it needs them: at a picture's first drawing, and when the first
// sound is loaded, which ends the start-up's pictures. A picture whose
// pixels fail is then named, before anything is presented, as if its own
// load had failed.
#include <cstdio>
#include <string>

#include "platform/common/platform_common.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// Every picture and every cell of a strip takes one record; the game has
// a few hundred at most.
const int MAX_IMAGES = 4096;

// A picture's texture is made when it is first drawn. Start-up then makes
// only the few textures the title shows, and a picture the game never
// draws never gets one.
struct ImageRecord {
    SdlImage image;   // texture null until first drawn
    int owner;        // the record that holds the picture: the strip's first cell
    int cells;        // on the owner: how many records share its picture
    SDL_Surface* picture;  // on the owner: the decoded pixels, until the texture is made
    int decoding;     // on the owner: its pixels are still with the decoder
    char file[256];   // on the owner: for the error line
};

ImageRecord images[MAX_IMAGES];
int imageCount;

// Pictures whose pixels are still to be decoded, in load order. The game
// loads 41 before its first sound; more than this waits for the others.
const int MAX_WAITING = 64;

struct Waiting {
    int owner;
    PngDecode* decode;   // header read, pixels to come
    std::string bytes;   // the file, which the decode reads
    int taken;           // a thread is decoding it
    int done;
    SDL_Surface* picture;  // when done: the pixels, or null and why
    char why[200];
};

struct Decoder {
    SDL_Thread* thread;
    SDL_mutex* lock;
    SDL_cond* changed;
    int stop;
    Waiting waiting[MAX_WAITING];
    int count;
};

Decoder decoder;
int decoderHeld;  // a test holds the helper before its next picture

void Decode(Waiting& w) {
    w.picture = PngFinish(w.decode, w.why, sizeof w.why);
    w.decode = nullptr;
}

// Takes the first picture not yet begun, or the last (the main thread
// takes from the end, so the two meet in the middle); -1 when none is left.
int Take(bool fromEnd) {
    for (int k = 0; k < decoder.count; ++k) {
        int i = fromEnd ? decoder.count - 1 - k : k;
        if (!decoder.waiting[i].taken) return i;
    }
    return -1;
}

// With the lock held: takes one picture and decodes it with the lock
// released; true when there was one.
bool DecodeOne(bool fromEnd) {
    int i = Take(fromEnd);
    if (i < 0) return false;
    Waiting& w = decoder.waiting[i];
    w.taken = 1;
    SDL_UnlockMutex(decoder.lock);
    Decode(w);
    SDL_LockMutex(decoder.lock);
    w.done = 1;
    SDL_CondBroadcast(decoder.changed);
    return true;
}

int DecoderMain(void*) {
    SDL_LockMutex(decoder.lock);
    while (!decoder.stop) {
        if (decoderHeld || !DecodeOne(false)) SDL_CondWait(decoder.changed, decoder.lock);
    }
    SDL_UnlockMutex(decoder.lock);
    return 0;
}

bool StartDecoder() {
    if (decoder.thread) return true;
    decoder.lock = SDL_CreateMutex();
    decoder.changed = SDL_CreateCond();
    decoder.stop = 0;
    if (decoder.lock && decoder.changed) decoder.thread = SDL_CreateThread(DecoderMain, "picture decoder", nullptr);
    if (decoder.thread) return true;
    if (decoder.changed) SDL_DestroyCond(decoder.changed);
    if (decoder.lock) SDL_DestroyMutex(decoder.lock);
    decoder.lock = nullptr;
    decoder.changed = nullptr;
    return false;
}

void StopDecoder() {
    if (!decoder.thread) return;
    SDL_LockMutex(decoder.lock);
    decoder.stop = 1;
    SDL_CondBroadcast(decoder.changed);
    SDL_UnlockMutex(decoder.lock);
    SDL_WaitThread(decoder.thread, nullptr);
    SDL_DestroyCond(decoder.changed);
    SDL_DestroyMutex(decoder.lock);
    decoder.thread = nullptr;
    decoder.lock = nullptr;
    decoder.changed = nullptr;
}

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

// Waits until every waiting picture is decoded, decoding alongside the
// helper, and gives each its pixels. False, with the line of the first in
// load order that failed, when any did.
bool Settle() {
    if (decoder.count == 0) return true;
    if (decoder.thread) {
        SDL_LockMutex(decoder.lock);
        for (;;) {
            if (DecodeOne(true)) continue;
            bool all = true;
            for (int i = 0; i < decoder.count; ++i) all = all && decoder.waiting[i].done;
            if (all) break;
            SDL_CondWait(decoder.changed, decoder.lock);
        }
    }
    bool ok = true;
    for (int i = 0; i < decoder.count; ++i) {
        Waiting& w = decoder.waiting[i];
        if (!w.done) Decode(w);  // no helper: here and now
        ImageRecord& owner = images[w.owner];
        owner.picture = w.picture;
        owner.decoding = 0;
        if (!w.picture && ok) {
            PictureUndecodable(owner.file, w.why);
            ok = false;
        }
        w = Waiting();
    }
    decoder.count = 0;
    if (decoder.thread) SDL_UnlockMutex(decoder.lock);
    return ok;
}

// Hands the picture of record `owner` to the decoder; its header was read
// into the next waiting place.
void Queue(int owner) {
    images[owner].decoding = 1;
    Waiting& w = decoder.waiting[decoder.count];
    w.owner = owner;
    if (decoder.thread) SDL_LockMutex(decoder.lock);
    ++decoder.count;
    if (decoder.thread) {
        SDL_CondBroadcast(decoder.changed);
        SDL_UnlockMutex(decoder.lock);
    }
}

// Reads a picture's file and header into the next waiting place (the
// pixels come later); false with the reason recorded.
bool ReadHeader(const char* file, int* w, int* h) {
    if (decoder.count == MAX_WAITING && !Settle()) return false;
    StartDecoder();  // without one, the pixels are decoded when settled
    Waiting& slot = decoder.waiting[decoder.count];
    slot = Waiting();
    slot.decode = ReadPicture(file, &slot.bytes, w, h);
    if (!slot.decode) slot = Waiting();
    return slot.decode != nullptr;
}

// A load refused now: a picture loaded before it whose pixels failed is
// named instead, as it would have been first.
int Refused() {
    char mine[1024];
    snprintf(mine, sizeof mine, "%s", PlatformError());
    if (Settle()) SetPlatformError("%s", mine);
    return -1;
}

// Makes the texture of the picture `handle` belongs to, for every cell of it.
bool MakeTexture(int handle) {
    ImageRecord& owner = images[images[handle].owner];
    if (owner.decoding) Settle();
    if (!owner.picture) return false;
    SDL_Texture* t = TextureFromPicture(owner.file, owner.picture);
    if (!t) return false;
    for (int i = images[handle].owner; i < images[handle].owner + owner.cells; ++i) {
        SdlImage& img = images[i].image;
        img.texture = t;
        img.opaque = CellOpaque(owner.picture, img.cell);
        // A solid cell is visible whole: no second pass over its pixels.
        bool whole = img.opaque && img.cell.w > 0 && img.cell.h > 0;
        img.visible = whole ? img.cell : VisiblePart(owner.picture, img.cell);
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
    if (NotStarted(file) || !RoomFor(file, 1)) return Refused();
    int w = 0, h = 0;
    if (!ReadHeader(file, &w, &h)) return Refused();
    SDL_Rect whole = {0, 0, w, h};
    int owner = AddPicture(file, nullptr, whole, 1);
    Queue(owner);
    return owner;
}

int LoadImageStrip(const char* file, int total, int across, int, int cellWidth, int cellHeight,
                   int* handles, int) {
    if (NotStarted(file)) return Refused();
    if (total < 1 || across < 1 || cellWidth < 1 || cellHeight < 1) {
        SetPlatformError("%s: bad strip layout (%d cells, %d across, %d x %d)", file, total, across,
                         cellWidth, cellHeight);
        return Refused();
    }
    if (!RoomFor(file, total)) return Refused();
    int pictureW = 0, pictureH = 0;
    if (!ReadHeader(file, &pictureW, &pictureH)) return Refused();
    if (!StripWideEnough(pictureW, cellWidth)) {
        char path[1200];
        ResolveGamePath(file, path, sizeof path);
        SetPlatformError("%s: picture is %d px wide, too narrow for a strip of %d px cells", path,
                         pictureW, cellWidth);
        Waiting& unused = decoder.waiting[decoder.count];
        PngDiscard(unused.decode);
        unused = Waiting();
        return Refused();
    }
    handles[0] = AddPicture(file, nullptr, CellRect(0, across, cellWidth, cellHeight, pictureW, pictureH), total);
    for (int i = 1; i < total; ++i)
        handles[i] = AddImage(CellRect(i, across, cellWidth, cellHeight, pictureW, pictureH), handles[0]);
    Queue(handles[0]);
    return 0;
}

int SdlImagesSettle(void) { return Settle() ? 0 : -1; }

void SdlHoldPictureDecoder(int hold) {
    if (decoder.thread) SDL_LockMutex(decoder.lock);
    decoderHeld = hold;
    if (decoder.thread) {
        SDL_CondBroadcast(decoder.changed);
        SDL_UnlockMutex(decoder.lock);
    }
}

int SdlPicturesDecodedAhead(void) {
    if (decoder.thread) SDL_LockMutex(decoder.lock);
    int n = 0;
    for (int i = 0; i < decoder.count; ++i) n += decoder.waiting[i].done;
    if (decoder.thread) SDL_UnlockMutex(decoder.lock);
    return n;
}

const SdlImage* SdlFindImage(int handle) {
    if (handle < 0 || handle >= imageCount) return nullptr;
    if (!images[handle].image.texture && !MakeTexture(handle)) return nullptr;
    return &images[handle].image;
}

void SdlImagesShutdown(void) {
    // Pictures still waiting are decoded and let go; any fault of theirs
    // is not this moment's news.
    char error[1024];
    snprintf(error, sizeof error, "%s", PlatformError());
    Settle();
    SetPlatformError("%s", error);
    StopDecoder();
    for (int i = 0; i < imageCount; ++i) {
        if (images[i].owner != i) continue;
        if (images[i].image.texture) SDL_DestroyTexture(images[i].image.texture);
        if (images[i].picture) SDL_FreeSurface(images[i].picture);
    }
    imageCount = 0;
}
