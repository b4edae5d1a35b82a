// Pictures decoded by the browser, strips cut into cells as the native
// game cuts them, and drawing on the canvas.
#include <emscripten.h>
#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace {

// Counts cells, not files: a strip of 12 cells takes 12 of these places.
const int MAX_IMAGES = 4096;

// A rectangle inside a decoded picture. The cells of one strip all carry the same picture number
// and differ only in their rectangle.
struct Cell {
    int picture;  // the page's decoded picture
    int x, y, w, h;
};

// A handle is an index into this table. Entries are only ever appended, so a handle once given out
// keeps its meaning.
Cell images[MAX_IMAGES];
int imageCount;

// The page's picture number, or -1; fills size[0..1] with its size.
EM_ASYNC_JS(int, JsDecodePicture, (const char* bytes, int length, int* size, const char* path), {
    return await Module.page.decodePicture(HEAPU8.slice(bytes, bytes + length), size, UTF8ToString(path));
});

EM_JS(void, JsDrawCell,
      (int picture, int sx, int sy, int w, int h, int x, int y, double centreX, double centreY, double scale,
       double angle, int transparent, int mirror),
      { Module.page.drawCell(picture, sx, sy, w, h, x, y, centreX, centreY, scale, angle, transparent, mirror); });

EM_JS(void, JsDrawCellTranslucent, (int picture, int sx, int sy, int w, int h, int x, int y, int percent), {
    Module.page.drawCellTranslucent(picture, sx, sy, w, h, x, y, percent);
});

EM_JS(void, JsFillBox, (int x, int y, int w, int h, unsigned color, int filled), {
    Module.page.fillBox(x, y, w, h, color, filled);
});

bool NotStarted(const char* file) {
    if (WebStarted()) return false;
    SetPlatformError("%s: cannot load before the library is started", file);
    return true;
}

// Asked before decoding, so a full table is refused without reading the file.
bool RoomFor(const char* file, int count) {
    if (imageCount + count <= MAX_IMAGES) return true;
    SetPlatformError("%s: too many pictures (at most %d)", file, MAX_IMAGES);
    return false;
}

// Checks the file as the native game does, then has the browser decode it.
int Decode(const char* file, int* width, int* height) {
    std::string bytes;
    if (!ReadWholeFile(file, &bytes)) return -1;
    char path[1200];
    ResolveGamePath(file, path, sizeof path);
    char why[200];
    if (!WebPngChunksWhole(bytes, why, sizeof why)) {
        SetPlatformError("%s: %s", path, why);
        return -1;
    }
    // The page writes the size here through the pointer while this call is suspended, so the array
    // must outlive the await; it does, as a local of the waiting function.
    int size[2] = {0, 0};
    int picture = JsDecodePicture(bytes.data(), static_cast<int>(bytes.size()), size, path);
    if (picture < 0) {
        SetPlatformError("%s: not a picture that can be decoded (the browser refused it)", path);
        return -1;
    }
    *width = size[0];
    *height = size[1];
    return picture;
}

// Does no bounds check of its own: callers must have had a yes from RoomFor for every cell they
// add.
int AddImage(int picture, int x, int y, int w, int h) {
    images[imageCount] = Cell{picture, x, y, w, h};
    return imageCount++;
}

}  // namespace

int LoadImage(const char* file, int) {
    if (NotStarted(file) || !RoomFor(file, 1)) return -1;
    int w = 0, h = 0;
    int picture = Decode(file, &w, &h);
    return picture < 0 ? -1 : AddImage(picture, 0, 0, w, h);
}

int LoadImageStrip(const char* file, int total, int across, int, int cellWidth, int cellHeight, int* handles,
                   int) {
    if (NotStarted(file)) return -1;
    // Besides refusing nonsense, this keeps `across` from being zero in the remainder and division
    // below.
    if (total < 1 || across < 1 || cellWidth < 1 || cellHeight < 1) {
        SetPlatformError("%s: bad strip layout (%d cells, %d across, %d x %d)", file, total, across, cellWidth,
                    cellHeight);
        return -1;
    }
    // Room for the whole strip is settled at once. Every failure returns before the loop, so
    // `handles` is either filled completely or left untouched.
    if (!RoomFor(file, total)) return -1;
    int w = 0, h = 0;
    int picture = Decode(file, &w, &h);
    if (picture < 0) return -1;
    // A strip exactly one cell wide is refused natively too.
    if (w <= cellWidth) {
        char path[1200];
        ResolveGamePath(file, path, sizeof path);
        SetPlatformError("%s: picture is %d px wide, too narrow for a strip of %d px cells", path, w, cellWidth);
        return -1;
    }
    // A cell wholly outside the picture is empty and draws nothing.
    for (int i = 0; i < total; ++i) {
        // Cells run left to right, then down: with 4 across and cells of 32 x 48, cell 6 starts at
        // x = 2 * 32 = 64, y = 1 * 48 = 48.
        int x = (i % across) * cellWidth, y = (i / across) * cellHeight;
        // Cells are trimmed to the picture's edge: in a picture 100 wide with cells of 32, the one
        // at x = 96 keeps 4 pixels, and one at x = 128 would get -28, raised to 0.
        handles[i] = AddImage(picture, x, y, std::max(0, std::min(cellWidth, w - x)),
                              std::max(0, std::min(cellHeight, h - y)));
    }
    return 0;
}

// (x, y) is where the picture's point (centreX, centreY) lands; the picture
// is scaled by `scale` and turned by `angle` radians about that point.
int DrawImageEx(int x, int y, double centreX, double centreY, double scale, double angle, int handle,
                int transparent, int mirror) {
    // The -1 of a failed load is refused here too, so it can be passed on without reaching the
    // table.
    if (!WebStarted() || handle < 0 || handle >= imageCount) return -1;
    const Cell& c = images[handle];
    if (c.w == 0 || c.h == 0) return 0;
    JsDrawCell(c.picture, c.x, c.y, c.w, c.h, x, y, centreX, centreY, scale, angle, transparent, mirror);
    return 0;
}

int DrawingSeen(void) { return 1; }

int DrawImage(int x, int y, int handle, int transparent) {
    // With centre (0, 0), scale 1 and no turn, (x, y) is simply the cell's top left corner.
    return DrawImageEx(x, y, 0.0, 0.0, 1.0, 0.0, handle, transparent, 0);
}

int DrawImageTranslucent(int x, int y, int handle, int alphaPercent) {
    if (!WebStarted() || handle < 0 || handle >= imageCount) return -1;
    int percent = std::clamp(alphaPercent, 0, 100);
    // Full strength takes the ordinary path with transparency on; 0 draws nothing but still counts
    // as success.
    if (percent == 100) return DrawImage(x, y, handle, 1);
    const Cell& c = images[handle];
    if (percent == 0 || c.w == 0 || c.h == 0) return 0;
    JsDrawCellTranslucent(c.picture, c.x, c.y, c.w, c.h, x, y, percent);
    return 0;
}

int FillBox(int x1, int y1, int x2, int y2, unsigned color, int filled) {
    if (!WebStarted()) return -1;
    // The right and bottom edges are exclusive: x from 10 to 14 is 4 pixels wide. An empty or
    // reversed box succeeds without drawing.
    if (x2 <= x1 || y2 <= y1) return 0;
    // Only the low 24 bits of the colour reach the page: 0xFF102030 becomes 0x102030.
    JsFillBox(x1, y1, x2 - x1, y2 - y1, color & 0xFFFFFF, filled);
    return 0;
}
