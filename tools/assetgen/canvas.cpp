/*
 * Pixels sit row by row in one array, with (x, y) at y * w + x. Larger operations write through
 * SetPixel, which overwrites, or BlendPixel, which composites; both drop coordinates outside the
 * picture, so shapes may hang over an edge. Outline and shadow build a layer underneath, draw the
 * picture over it and take the result back.
 */
#include "canvas.h"

#include <cstddef>

Picture NewPicture(int w, int h, Rgba fill, bool alpha) {
    Picture p;
    p.w = w;
    p.h = h;
    p.alpha = alpha;
    p.px.assign(static_cast<size_t>(w) * h, fill);
    return p;
}

Rgba GetPixel(const Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.w || y >= p.h) return Rgba{0, 0, 0, 0};
    return p.px[static_cast<size_t>(y) * p.w + x];
}

void SetPixel(Picture& p, int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= p.w || y >= p.h) return;
    p.px[static_cast<size_t>(y) * p.w + x] = c;
}

// Source-over in 8-bit integers.
void BlendPixel(Picture& p, int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= p.w || y >= p.h || c.a == 0) return;
    Rgba& d = p.px[static_cast<size_t>(y) * p.w + x];
    if (c.a == 255) {
        d = c;
        return;
    }
    // An opaque pixel stays opaque: da becomes 255 - sa, so oa is 255. White at alpha 128 over
    // opaque black gives 255 * 128 / 255 = 128 per channel.
    int sa = c.a;
    int da = d.a * (255 - sa) / 255;
    int oa = sa + da;
    if (oa == 0) {
        d = Rgba{0, 0, 0, 0};
        return;
    }
    d.r = static_cast<uint8_t>((c.r * sa + d.r * da) / oa);
    d.g = static_cast<uint8_t>((c.g * sa + d.g * da) / oa);
    d.b = static_cast<uint8_t>((c.b * sa + d.b * da) / oa);
    d.a = static_cast<uint8_t>(oa);
}

void FillRect(Picture& p, int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) SetPixel(p, i, j, c);
}

void BlendRect(Picture& p, int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) BlendPixel(p, i, j, c);
}

Rgba Mix(Rgba a, Rgba b, int t) {
    // Division truncates toward zero, so the result leans toward a: 10 to 11 at t 128 stays 10.
    auto m = [t](int u, int v) { return static_cast<uint8_t>(u + (v - u) * t / 256); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba WithAlpha(Rgba c, int a) {
    c.a = static_cast<uint8_t>(a);
    return c;
}

void DrawOver(Picture& dst, const Picture& src, int x, int y, int scale) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) {
            Rgba c = src.px[static_cast<size_t>(j) * src.w + i];
            if (c.a == 0) continue;
            for (int v = 0; v < scale; ++v)
                for (int u = 0; u < scale; ++u)
                    BlendPixel(dst, x + i * scale + u, y + j * scale + v, c);
        }
}

Picture Scaled(const Picture& src, int scale) {
    Picture out = NewPicture(src.w * scale, src.h * scale, Rgba{0, 0, 0, 0}, src.alpha);
    // Integer division repeats source pixels: at scale 3, columns 0 to 2 all read source column 0.
    for (int j = 0; j < out.h; ++j)
        for (int i = 0; i < out.w; ++i) SetPixel(out, i, j, GetPixel(src, i / scale, j / scale));
    return out;
}

Picture MirroredX(const Picture& src) {
    Picture out = src;
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) SetPixel(out, i, j, GetPixel(src, src.w - 1 - i, j));
    return out;
}

void AddOutline(Picture& p, Rgba c, int thickness) {
    // A separate layer, because ring pixels written into p would count as drawn and spread the
    // outline further.
    Picture ring = NewPicture(p.w, p.h, Rgba{0, 0, 0, 0});
    for (int j = 0; j < p.h; ++j)
        for (int i = 0; i < p.w; ++i) {
            int best = 0;
            for (int v = -thickness; v <= thickness; ++v)
                for (int u = -thickness; u <= thickness; ++u) {
                    int a = GetPixel(p, i + u, j + v).a;
                    if (a > best) best = a;
                }
            // The strongest alpha nearby scales the ring: c.a 255 with best 128 gives 128, so
            // faint pixels get a faint outline.
            if (best > 0) SetPixel(ring, i, j, WithAlpha(c, c.a * best / 255));
        }
    DrawOver(ring, p, 0, 0);
    p.px = ring.px;
}

void AddShadow(Picture& p, Rgba c, int dx, int dy) {
    Picture under = NewPicture(p.w, p.h, Rgba{0, 0, 0, 0});
    for (int j = 0; j < p.h; ++j)
        for (int i = 0; i < p.w; ++i) {
            // Looks back by the shift: with dx 2, column 5 takes its alpha from column 3. An
            // outline added earlier casts a shadow too.
            int a = GetPixel(p, i - dx, j - dy).a;
            if (a > 0) SetPixel(under, i, j, WithAlpha(c, c.a * a / 255));
        }
    DrawOver(under, p, 0, 0);
    p.px = under.px;
}
