/*
 * Turns rows of palette keys into pixels, then builds character frames by choosing each row from
 * one of two grids, enlarging the result and setting two frames side by side.
 */
#include "grid.h"

#include <cstring>

#include "fail.h"
#include "palette.h"

Picture GridPicture(const char* const* rows, int w, int h, const char* name) {
    Picture p = NewPicture(w, h, Rgba{0, 0, 0, 0});
    for (int y = 0; y < h; ++y) {
        const char* row = rows[y];
        // The null test must precede strlen; the length test keeps row[x] in bounds below.
        if (!row || static_cast<int>(std::strlen(row)) != w)
            Fail("%s: grid row %d is not %d keys long", name, y, w);
        for (int x = 0; x < w; ++x) {
            Rgba c{};
            if (!PaletteColor(row[x], &c)) Fail("%s: row %d has '%c', not a palette key", name, y, row[x]);
            SetPixel(p, x, y, c);
        }
    }
    return p;
}

Picture CharacterFrame(const CharacterGrid& g, int frame) {
    const char* rows[kCellGrid];
    // Any frame other than 1 uses the base rows alone.
    for (int y = 0; y < kCellGrid; ++y) rows[y] = (frame == 1 && g.alt[y]) ? g.alt[y] : g.base[y];
    return Scaled(GridPicture(rows, kCellGrid, kCellGrid, g.name), kPixel);
}

Picture CharacterStrip(const CharacterGrid& g) {
    Picture strip = NewPicture(100, 50, Rgba{0, 0, 0, 0});
    DrawOver(strip, CharacterFrame(g, 0), 0, 0);
    DrawOver(strip, CharacterFrame(g, 1), 50, 0);
    return strip;
}
