// The map's tiles, kept on a screen of their own. Every play frame starts
// with a cleared back screen and some two hundred opaque 50 x 50 pictures
// on a 50 px grid; from one frame to the next they are nearly all the
// same, at most moved by a column. Those draws are collected instead of
// made, and the first other drawing (or the presentation) shows the frame
// on the tile screen: a texture a few columns wider than the window that
// holds the grid's columns side by side, with the window's 800 x 600 view
// placed on it where the camera is. A scroll only moves the view. Drawn
// anew are the columns that come into view or whose pictures changed, and
// the places drawn over since the last grid, from their tiles. What the
// frame draws next lands on the tile screen through the view, and the
// presentation copies the view. A frame with no grid (the title, a menu)
// is drawn on the plain back screen and leaves the tile screen alone.
//
// The picture is the same as drawing each tile on a cleared back screen:
// every collected draw is an opaque copy filling its own cell, cells never
// overlap, a cell nothing was drawn in stays as black as the clear, and
// the view clips what is drawn through it as the back screen's edges do.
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
// The tile screen's columns. A scroll off one end puts the view at the
// other and draws all its columns anew (about a tenth of a millisecond on
// SDL's software renderer), so a run draws them all every fourth column.
// More spare columns would do it less often, but cost memory, and a wider
// texture makes the copy of the view to the window measurably slower.
const int WIDE = COLUMNS + 3;
const int EMPTY = -1;
// A play frame draws a few dozen things over its tiles; past this many the
// columns in view are simply drawn anew.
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
    SDL_Texture* wide;  // the tile screen: WIDE columns of CELL x 600 pixels
    Column held[WIDE];  // the tiles each of its columns shows, where heldValid
    int heldValid[WIDE];
    int base;     // its column that holds the frame's column 0
    int showing;  // the picture is on the tile screen, not the back screen
    SDL_Rect view;
    // Places on the tile screen drawn over since its grid went down.
    SDL_Rect drawnOver[MAX_DRAWN_OVER];
    int drawnOverCount;
};

Layer layer = {1, 0, 0, 0, {}, nullptr, {}, {}, 0, 0, {}, {}, 0};

bool SameColumn(const Column& a, const Column& b) { return memcmp(a.cells, b.cells, sizeof a.cells) == 0; }

bool Inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

void ForgetFrame() {
    layer.collecting = 0;
    for (Column& c : layer.frame)
        for (int& cell : c.cells) cell = EMPTY;
}

bool EnsureWide(SDL_Renderer* r) {
    if (layer.wide) return true;
    for (int& v : layer.heldValid) v = 0;
    layer.drawnOverCount = 0;
    layer.wide = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, WIDE * CELL,
                                   BACK_SCREEN_HEIGHT);
    if (!layer.wide) return false;
    SDL_SetTextureBlendMode(layer.wide, SDL_BLENDMODE_NONE);
    return true;
}

// Column `at` of the tile screen already shows the frame's column `i`.
bool Kept(int at, int i) {
    return at >= 0 && at < WIDE && i >= 0 && i < COLUMNS && layer.heldValid[at] &&
           SameColumn(layer.held[at], layer.frame[i]);
}

// Where the frame's column 0 goes: at most a column either way of the last
// frame's, whichever keeps the most columns; run off an end, the view
// starts again at the other.
int PlaceGrid() {
    int best = 0, bestKept = -1;
    for (int shift : {0, 1, -1}) {
        int kept = 0;
        for (int i = 0; i < COLUMNS; ++i) kept += Kept(layer.base + shift + i, i);
        if (kept > bestKept) best = shift, bestKept = kept;
    }
    int base = layer.base + best;
    if (base < 0) return WIDE - COLUMNS;
    if (base > WIDE - COLUMNS) return 0;
    return base;
}

// `part` of a cell of the tile screen (its own pixels, within the cell), as
// the tile it holds shows it.
void DrawCellPart(SDL_Renderer* r, int at, int row, const SDL_Rect& part) {
    const SdlImage* img = SdlFindImage(layer.held[at].cells[row]);
    if (!img) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &part);
        return;
    }
    SDL_Rect src = {img->cell.x + part.x - at * CELL, img->cell.y + part.y - row * CELL, part.w, part.h};
    SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, img->texture, &src, &part);
}

void DrawColumn(SDL_Renderer* r, int at, const Column& column) {
    layer.held[at] = column;
    layer.heldValid[at] = 1;
    for (int row = 0; row < ROWS; ++row) DrawCellPart(r, at, row, SDL_Rect{at * CELL, row * CELL, CELL, CELL});
}

// A place drawn over: put back from its tiles where its column stays in
// view showing the same tiles; any other column it touched is drawn anew
// when next in view.
void DrawBack(SDL_Renderer* r, SDL_Rect area) {
    SDL_Rect all = {0, 0, WIDE * CELL, BACK_SCREEN_HEIGHT};
    if (!SDL_IntersectRect(&area, &all, &area)) return;
    for (int at = area.x / CELL; at * CELL < area.x + area.w; ++at) {
        if (!Kept(at, at - layer.base)) {
            layer.heldValid[at] = 0;
            continue;
        }
        for (int row = area.y / CELL; row * CELL < area.y + area.h; ++row) {
            SDL_Rect cell = {at * CELL, row * CELL, CELL, CELL}, part;
            if (SDL_IntersectRect(&cell, &area, &part)) DrawCellPart(r, at, row, part);
        }
    }
}

// Brings the tile screen up to the frame and places the view on it.
bool PutGrid(SDL_Renderer* r) {
    if (!EnsureWide(r)) return false;
    SDL_SetRenderTarget(r, layer.wide);
    SDL_RenderSetViewport(r, nullptr);  // the last frame's view may still be set
    layer.base = PlaceGrid();
    for (int i = 0; i < layer.drawnOverCount; ++i) DrawBack(r, layer.drawnOver[i]);
    layer.drawnOverCount = 0;
    for (int i = 0; i < COLUMNS; ++i)
        if (!Kept(layer.base + i, i)) DrawColumn(r, layer.base + i, layer.frame[i]);
    layer.view = {layer.base * CELL - layer.offsetX, 0, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT};
    return true;
}

void ClearNow(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
}

// Without a tile screen, the collected tiles are drawn one by one.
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

// The columns in view are drawn anew next time.
void SpoilView() {
    for (int i = 0; i < COLUMNS; ++i) layer.heldValid[layer.base + i] = 0;
    layer.drawnOverCount = 0;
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
    layer.clearPending = 0;
    // The grid covers the whole screen, black where it is empty: it takes
    // the clear's place.
    layer.showing = layer.collecting && PutGrid(r);
    if (!layer.showing) {
        SDL_SetRenderTarget(r, SdlBackScreen());
        if (layer.collecting) DrawFrameDirectly(r);
        else ClearNow(r);
    }
    ForgetFrame();
    SdlTileLayerAim();
}

void SdlTileLayerAim(void) {
    SDL_Renderer* r = SdlRenderer();
    if (!r) return;
    SDL_Texture* screen = layer.showing ? layer.wide : SdlBackScreen();
    if (SDL_GetRenderTarget(r) != screen) SDL_SetRenderTarget(r, screen);
    if (!layer.showing) return;
    SDL_Rect now;
    SDL_RenderGetViewport(r, &now);
    if (!SDL_RectEquals(&now, &layer.view)) SDL_RenderSetViewport(r, &layer.view);
}

void SdlTileLayerBeginDraw(const SDL_Rect* area) {
    SdlTileLayerSettle();
    SdlTileLayerAim();
    if (!layer.showing) return;
    if (!area || layer.drawnOverCount == MAX_DRAWN_OVER) {
        SpoilView();  // somewhere unknown, or too many places
        return;
    }
    SDL_Rect placed = {area->x + layer.view.x, area->y, area->w, area->h};
    if (!SDL_IntersectRect(&placed, &layer.view, &placed)) return;
    // The HUD's texts and life icon lie within its band: a place inside
    // one already noted is put back with it.
    for (int i = 0; i < layer.drawnOverCount; ++i)
        if (Inside(placed, layer.drawnOver[i])) return;
    layer.drawnOver[layer.drawnOverCount++] = placed;
}

SDL_Texture* SdlTileLayerPicture(SDL_Rect* where) {
    SdlTileLayerSettle();
    if (layer.showing) {
        *where = layer.view;
        return layer.wide;
    }
    *where = {0, 0, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT};
    return SdlBackScreen();
}

void SdlTileLayerShutdown(void) {
    if (layer.wide) SDL_DestroyTexture(layer.wide);
    layer.wide = nullptr;
    for (int& v : layer.heldValid) v = 0;
    layer.base = 0;
    layer.clearPending = 0;
    layer.showing = 0;
    layer.drawnOverCount = 0;
    ForgetFrame();
}

void SdlTileLayerTargetsLost(void) {
    // The tile screen's pixels are gone: every column is drawn anew from
    // its tiles at the next grid.
    for (int& v : layer.heldValid) v = 0;
    layer.drawnOverCount = 0;
}

void SdlSetTileLayerCache(int on) {
    SdlTileLayerSettle();
    layer.enabled = on ? 1 : 0;
}
