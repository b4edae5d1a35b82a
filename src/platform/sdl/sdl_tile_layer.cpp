// The map's tiles from a cache. Every play frame starts with a cleared
// back screen and some two hundred opaque 50 x 50 pictures on a 50 px grid;
// from one frame to the next they are nearly all the same, at most moved
// by a column. Those draws are collected instead of made, and the first
// other drawing (or the presentation) puts the whole grid on the back
// screen from a ring of cached columns, redrawing only the columns whose
// pictures changed; when the grid stands still, only the places drawn
// over since are put back. The picture is the same as drawing each tile: every
// collected draw is an opaque copy filling its own cell, cells never
// overlap, and a cell nothing was drawn in stays as black as the clear.
#include <cstring>
#include <initializer_list>

#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_readback.h"

namespace {

const int CELL = 50;
const int ROWS = BACK_SCREEN_HEIGHT / CELL;  // 12
// The grid of one frame: whatever its offset (-49 to 0), 17 columns cover
// the 800 px screen.
const int COLUMNS = BACK_SCREEN_WIDTH / CELL + 1;
// The ring holds a few columns more than a frame shows, so a scroll by a
// column keeps every column it already drew.
const int RING = COLUMNS + 3;
const int EMPTY = -1;
// A play frame draws a few dozen things over its tiles; past this many a
// frame simply puts the whole grid down again.
const int MAX_DRAWN_OVER = 64;

struct Column {
    int cells[ROWS];  // picture handles, EMPTY where nothing was drawn
};

struct Layer {
    int enabled;
    int clearPending;  // cleared, and nothing drawn on it since
    int collecting;    // grid draws taken since the clear
    int offsetX;       // screen x of the grid's column 0, -49 to 0
    Column frame[COLUMNS];
    SDL_Texture* ring;  // RING columns of CELL x 600 pixels
    Column held[RING];
    int heldValid[RING];
    int base;  // the ring column that holds the frame's column 0
    // The back screen shows the grid put down last, at `shownOffset` from
    // ring column `shownBase`, under only the draws listed in `drawnOver`.
    // The same grid again then needs only those places put back.
    int gridShown;
    int shownOffset;
    int shownBase;
    SDL_Rect drawnOver[MAX_DRAWN_OVER];
    int drawnOverCount;
};

Layer layer = {1, 0, 0, 0, {}, nullptr, {}, {}, 0, 0, 0, 0, {}, 0};

bool SameColumn(const Column& a, const Column& b) { return memcmp(a.cells, b.cells, sizeof a.cells) == 0; }

void ForgetFrame() {
    layer.collecting = 0;
    for (Column& c : layer.frame)
        for (int& cell : c.cells) cell = EMPTY;
}

bool EnsureRing(SDL_Renderer* r) {
    if (layer.ring) return true;
    for (int& v : layer.heldValid) v = 0;
    layer.ring = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, RING * CELL,
                                   BACK_SCREEN_HEIGHT);
    if (!layer.ring) return false;
    SDL_SetTextureBlendMode(layer.ring, SDL_BLENDMODE_NONE);
    return true;
}

// How far the frame's columns moved along the ring since the last frame:
// the shift that keeps the most of them.
int BestShift() {
    int best = 0, bestKept = -1;
    for (int shift : {0, 1, -1}) {
        int kept = 0;
        for (int i = 0; i < COLUMNS; ++i) {
            int at = (layer.base + shift + i + RING) % RING;
            kept += layer.heldValid[at] && SameColumn(layer.held[at], layer.frame[i]);
        }
        if (kept > bestKept) best = shift, bestKept = kept;
    }
    return best;
}

void DrawRingColumn(SDL_Renderer* r, int at, const Column& column) {
    SDL_Rect whole = {at * CELL, 0, CELL, BACK_SCREEN_HEIGHT};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderFillRect(r, &whole);
    for (int row = 0; row < ROWS; ++row) {
        const SdlImage* img = SdlFindImage(column.cells[row]);
        if (!img) continue;
        SDL_Rect cell = {at * CELL, row * CELL, CELL, CELL};
        SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, img->texture, &img->cell, &cell);
    }
    layer.held[at] = column;
    layer.heldValid[at] = 1;
}

// Copies the part `area` of the screen from the ring, in two pieces where
// it wraps round the ring's end.
void CopyFromRing(SDL_Renderer* r, SDL_Rect area) {
    SDL_Rect screen = {0, 0, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT};
    if (!SDL_IntersectRect(&area, &screen, &area)) return;
    int ringWidth = RING * CELL;
    int from = (layer.base * CELL + area.x - layer.offsetX) % ringWidth;
    int first = SDL_min(area.w, ringWidth - from);
    SDL_Rect src = {from, area.y, first, area.h};
    SDL_Rect dst = {area.x, area.y, first, area.h};
    SDL_RenderCopy(r, layer.ring, &src, &dst);
    if (first < area.w) {
        src = {0, area.y, area.w - first, area.h};
        dst = {area.x + first, area.y, area.w - first, area.h};
        SDL_RenderCopy(r, layer.ring, &src, &dst);
    }
}

// Brings the ring up to date with the frame and copies it to the back
// screen: all of it, or where the same grid is still there, only the
// places drawn over since.
bool PutGrid(SDL_Renderer* r) {
    if (!EnsureRing(r)) return false;
    int shift = BestShift();
    layer.base = (layer.base + shift + RING) % RING;
    bool onRing = false;  // switching targets is not free: only when a column changed
    for (int i = 0; i < COLUMNS; ++i) {
        int at = (layer.base + i) % RING;
        if (layer.heldValid[at] && SameColumn(layer.held[at], layer.frame[i])) continue;
        if (!onRing) SDL_SetRenderTarget(r, layer.ring);
        onRing = true;
        DrawRingColumn(r, at, layer.frame[i]);
    }
    if (onRing) SDL_SetRenderTarget(r, SdlBackScreen());
    bool same = layer.gridShown && !onRing && layer.offsetX == layer.shownOffset && layer.base == layer.shownBase;
    if (same) {
        for (int i = 0; i < layer.drawnOverCount; ++i) CopyFromRing(r, layer.drawnOver[i]);
    } else {
        CopyFromRing(r, SDL_Rect{0, 0, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT});
    }
    layer.gridShown = 1;
    layer.shownOffset = layer.offsetX;
    layer.shownBase = layer.base;
    layer.drawnOverCount = 0;
    return true;
}

void ClearNow(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
}

// Without a ring to cache in, the collected tiles are drawn one by one.
void DrawFrameDirectly(SDL_Renderer* r) {
    ClearNow(r);
    for (int i = 0; i < COLUMNS; ++i) {
        for (int row = 0; row < ROWS; ++row) {
            const SdlImage* img = SdlFindImage(layer.frame[i].cells[row]);
            if (!img) continue;
            SDL_Rect cell = {layer.offsetX + i * CELL, row * CELL, CELL, CELL};
            SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r, img->texture, &img->cell, &cell);
        }
    }
}

}  // namespace

void SdlTileLayerClear(void) {
    SDL_Renderer* r = SdlRenderer();
    if (!r) return;
    ForgetFrame();
    layer.clearPending = 1;
    if (!layer.enabled) SdlTileLayerSettle();
}

int SdlTileLayerTake(const SdlImage* img, int handle, int x, int y) {
    if (!layer.clearPending || !img->opaque || img->cell.w != CELL || img->cell.h != CELL) return 0;
    if (y < 0 || y % CELL != 0 || y / CELL >= ROWS) return 0;
    int offset = x % CELL;
    if (offset > 0) offset -= CELL;
    if (layer.collecting && offset != layer.offsetX) return 0;
    int column = (x - offset) / CELL;
    if (column < 0 || column >= COLUMNS) return 0;
    layer.offsetX = offset;
    layer.collecting = 1;
    layer.frame[column].cells[y / CELL] = handle;  // a later draw covers the cell
    return 1;
}

void SdlTileLayerSettle(void) {
    SDL_Renderer* r = SdlRenderer();
    if (!r || !layer.clearPending) return;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, SdlBackScreen());
    // The grid covers the whole screen, black where it is empty: it takes
    // the clear's place.
    if (!layer.collecting || !PutGrid(r)) {
        layer.gridShown = 0;
        if (layer.collecting) DrawFrameDirectly(r);
        else ClearNow(r);
    }
    SDL_SetRenderTarget(r, target);
    layer.clearPending = 0;
    ForgetFrame();
}

void SdlTileLayerDrawnOn(const SDL_Rect* area) {
    if (!layer.gridShown) return;
    if (!area || layer.drawnOverCount == MAX_DRAWN_OVER) {
        layer.gridShown = 0;  // somewhere unknown, or too many places: all of it next time
        return;
    }
    layer.drawnOver[layer.drawnOverCount++] = *area;
}

void SdlTileLayerShutdown(void) {
    if (layer.ring) SDL_DestroyTexture(layer.ring);
    layer.ring = nullptr;
    for (int& v : layer.heldValid) v = 0;
    layer.base = 0;
    layer.clearPending = 0;
    layer.gridShown = 0;
    ForgetFrame();
}

void SdlSetTileLayerCache(int on) {
    SdlTileLayerSettle();
    layer.enabled = on ? 1 : 0;
}
