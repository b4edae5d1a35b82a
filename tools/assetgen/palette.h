// The one palette every sprite, tile and icon is drawn from, keyed by the
// character used in the text grids. Keeping one small set of colours is
// what makes the characters, tiles and HUD look like one game.
#pragma once
#include "canvas.h"
#include "fail.h"

struct PaletteEntry {
    char key;
    Rgba color;
};

inline constexpr PaletteEntry kPalette[] = {
    {'.', {0, 0, 0, 0}},         // transparent
    {'k', {24, 20, 37, 255}},    // outline ink
    {'w', {255, 255, 255, 255}}, // white
    {'W', {200, 208, 224, 255}}, // light grey
    {'g', {134, 142, 166, 255}}, // grey
    {'G', {76, 82, 108, 255}},   // dark grey
    {'H', {46, 50, 72, 255}},    // gunmetal
    {'r', {228, 59, 68, 255}},   // red
    {'R', {158, 40, 53, 255}},   // dark red
    {'o', {247, 118, 34, 255}},  // orange
    {'y', {254, 218, 74, 255}},  // yellow
    {'Y', {255, 246, 190, 255}}, // pale yellow
    {'b', {190, 118, 68, 255}},  // brown
    {'B', {116, 63, 57, 255}},   // dark brown
    {'s', {246, 196, 152, 255}}, // skin
    {'S', {214, 138, 106, 255}}, // skin shade
    {'l', {99, 199, 77, 255}},   // leaf green
    {'n', {62, 137, 72, 255}},   // green
    {'N', {38, 92, 66, 255}},    // dark green
    {'c', {44, 232, 245, 255}},  // cyan
    {'u', {0, 149, 233, 255}},   // blue
    {'U', {18, 78, 137, 255}},   // dark blue
    {'V', {25, 40, 80, 255}},    // navy
    {'p', {181, 80, 136, 255}},  // plum
    {'P', {104, 56, 108, 255}},  // dark plum
    {'m', {246, 117, 122, 255}}, // pink
    {'K', {116, 176, 232, 255}}, // sky
    {'L', {150, 200, 242, 255}}, // light sky
    {'E', {232, 183, 150, 255}}, // sand
};

// The colour of a grid key; false when the key is not in the palette.
inline bool PaletteColor(char key, Rgba* out) {
    for (const PaletteEntry& e : kPalette)
        if (e.key == key) {
            *out = e.color;
            return true;
        }
    return false;
}

// Named colours for drawing code, so screens use the same palette.
inline Rgba Pal(char key) {
    Rgba c{};
    if (!PaletteColor(key, &c)) Fail("colour '%c' is not in the palette", key);
    return c;
}
