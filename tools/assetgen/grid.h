// Sprites are kept as text grids of palette keys. One grid cell is a 2 × 2
// pixel block, so a 50-pixel game cell is 25 grid cells across: the chunky
// pixels are the look of every sprite, tile and icon.
#pragma once
#include "canvas.h"

inline constexpr int kPixel = 2;      // screen pixels per grid cell
inline constexpr int kCellGrid = 25;  // grid cells across one 50-pixel cell

// Turns `h` rows of `w` palette keys into a picture at one pixel per key.
// Exits naming `name` if a row has the wrong length or an unknown key.
Picture GridPicture(const char* const* rows, int w, int h, const char* name);

// A two-frame character: `alt` rows that are null repeat the first frame,
// so a frame only spells out what moves.
struct CharacterGrid {
    const char* name;
    const char* base[kCellGrid];
    const char* alt[kCellGrid];
};

// The 100 × 50 strip of a character: first frame left, second right.
Picture CharacterStrip(const CharacterGrid& g);
// One 50 × 50 frame (0 or 1) of a character.
Picture CharacterFrame(const CharacterGrid& g, int frame);
