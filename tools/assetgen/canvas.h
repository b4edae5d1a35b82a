// A plain RGBA picture the generator draws into, and the few drawing
// operations every picture is made of. Everything is integer arithmetic so
// the output is the same on every run.
#pragma once
#include <cstdint>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

struct Picture {
    int w = 0;
    int h = 0;
    bool alpha = true;  // written with an alpha channel
    std::vector<Rgba> px;
};

Picture NewPicture(int w, int h, Rgba fill, bool alpha = true);
Rgba GetPixel(const Picture& p, int x, int y);  // transparent outside
void SetPixel(Picture& p, int x, int y, Rgba c); // clipped
void BlendPixel(Picture& p, int x, int y, Rgba c);
void FillRect(Picture& p, int x, int y, int w, int h, Rgba c);
void BlendRect(Picture& p, int x, int y, int w, int h, Rgba c);
// Mixes two colours, t from 0 (a) to 256 (b).
Rgba Mix(Rgba a, Rgba b, int t);
Rgba WithAlpha(Rgba c, int a);

// Draws `src` over `dst` with its top-left at (x, y), each source pixel as a
// scale × scale square (nearest neighbour keeps the pixel-art edges).
void DrawOver(Picture& dst, const Picture& src, int x, int y, int scale = 1);
Picture Scaled(const Picture& src, int scale);
Picture MirroredX(const Picture& src);

// A ring of `c` around every drawn pixel, `thickness` pixels wide (square
// neighbourhood), placed under the picture.
void AddOutline(Picture& p, Rgba c, int thickness);
// A copy of the drawn pixels in one colour, shifted by (dx, dy), under them.
void AddShadow(Picture& p, Rgba c, int dx, int dy);
