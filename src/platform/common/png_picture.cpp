#include "platform/common/png_picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Everything a decode touches lives here, not in locals: libpng leaves by
// longjmp, which would leave non-volatile locals undefined.
struct PngDecode {
    const unsigned char* at;  // the bytes not yet handed to libpng
    size_t left;
    png_structp png;
    png_infop info;
    SDL_Surface* surface;
    png_bytep* rows;
    bool indexed;    // palette picture read as one index a pixel, mapped afterwards
    bool keyed;      // RGB picture with a transparent colour
    Uint32 keyRgb;   // that colour, 0x00RRGGBB
    int width, height;
    char why[160];
};

namespace {

const Uint32 OPAQUE = 0xFF000000u;

void ReadFromMemory(png_structp png, png_bytep out, size_t n) {
    PngDecode* d = static_cast<PngDecode*>(png_get_io_ptr(png));
    if (n > d->left) png_error(png, "the picture data ends too soon");
    memcpy(out, d->at, n);
    d->at += n;
    d->left -= n;
}

// libpng's own reason becomes ours; its warnings are not worth a line.
void Fail(png_structp png, png_const_charp message) {
    PngDecode* d = static_cast<PngDecode*>(png_get_error_ptr(png));
    snprintf(d->why, sizeof d->why, "%s", message);
    png_longjmp(png, 1);
}
void Warn(png_structp, png_const_charp) {}

// A palette's colours as ARGB. With a single fully clear entry and every
// other entry solid, that entry is clear and the rest solid; any other
// transparency table gives each entry its own alpha. Indices past the
// palette: clear black with the single clear entry or none, solid black
// with a table (what the old loader and libpng's expansion gave).
void PaletteColours(const PngDecode* d, Uint32 out[256]) {
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(d->png, d->info, &palette, &count);
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_color_16p unused = nullptr;
    if (png_get_valid(d->png, d->info, PNG_INFO_tRNS)) png_get_tRNS(d->png, d->info, &alpha, &alphas, &unused);
    int clear = -1;
    bool table = false;
    for (int i = 0; i < alphas && !table; ++i) {
        if (alpha[i] == 0 && clear < 0) clear = i;
        else if (alpha[i] != 255) table = true;
    }
    for (int i = 0; i < 256; ++i) {
        Uint32 rgb = i < count ? Uint32(palette[i].red) << 16 | Uint32(palette[i].green) << 8 | palette[i].blue : 0;
        if (table) out[i] = Uint32(i < alphas ? alpha[i] : 255) << 24 | rgb;
        else out[i] = i < count ? (OPAQUE | rgb) : 0;
    }
    if (!table && clear >= 0) out[clear] &= 0x00FFFFFFu;
}

// Reads the header and sets the transformations; false with d->why on
// any fault.
bool RunHeader(PngDecode* d) {
    if (setjmp(png_jmpbuf(d->png))) return false;
    png_set_read_fn(d->png, d, ReadFromMemory);
    png_read_info(d->png, d->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(d->png, d->info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    bool transparency = png_get_valid(d->png, d->info, PNG_INFO_tRNS) != 0;
    png_set_strip_16(d->png);
    png_set_interlace_handling(d->png);
    png_set_packing(d->png);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        d->indexed = true;
    } else {
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_expand(d->png);  // 1, 2, 4 bits to 8; a transparent grey to alpha
            png_set_gray_to_rgb(d->png);
        }
        if (type == PNG_COLOR_TYPE_RGB && transparency) {
            png_bytep unusedAlpha = nullptr;
            int unusedCount = 0;
            png_color_16p colour = nullptr;
            png_get_tRNS(d->png, d->info, &unusedAlpha, &unusedCount, &colour);
            // The key is the stored value's low byte, as the old loader
            // took it; 16-bit pixels keep their high byte.
            d->keyed = true;
            d->keyRgb = Uint32(colour->red & 0xFF) << 16 | Uint32(colour->green & 0xFF) << 8 | (colour->blue & 0xFF);
        }
        png_set_filler(d->png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha
        png_set_bgr(d->png);  // B, G, R, A in memory: ARGB8888 on a little-endian machine
    }
    png_read_update_info(d->png, d->info);
    size_t want = d->indexed ? w : size_t(w) * 4;
    if (png_get_rowbytes(d->png, d->info) != want) png_error(d->png, "unexpected pixel layout");
    d->width = int(w);
    d->height = int(h);
    return true;
}

// Reads the pixels into d->surface; false with d->why on any fault.
bool RunPixels(PngDecode* d) {
    if (setjmp(png_jmpbuf(d->png))) return false;
    png_uint_32 w = png_uint_32(d->width), h = png_uint_32(d->height);
    d->surface = SDL_CreateRGBSurfaceWithFormat(0, int(w), int(h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d->surface) png_error(d->png, "no memory for the picture");
    d->rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * h));
    if (!d->rows) png_error(d->png, "no memory for the picture");
    // Indices go to the last quarter of each row, and are spread over the
    // row from its start: a pixel is written before its index is passed.
    for (png_uint_32 y = 0; y < h; ++y)
        d->rows[y] = static_cast<png_bytep>(d->surface->pixels) + size_t(y) * d->surface->pitch + (d->indexed ? 3 * w : 0);
    png_read_image(d->png, d->rows);
    if (d->indexed) {
        Uint32 colours[256];
        PaletteColours(d, colours);
        for (png_uint_32 y = 0; y < h; ++y) {
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(d->surface->pixels) + size_t(y) * d->surface->pitch);
            const png_byte* index = d->rows[y];
            for (png_uint_32 x = 0; x < w; ++x) out[x] = colours[index[x]];
        }
    }
    if (d->keyed) {
        for (png_uint_32 y = 0; y < h; ++y) {
            Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(d->surface->pixels) + size_t(y) * d->surface->pitch);
            for (png_uint_32 x = 0; x < w; ++x)
                if ((p[x] & 0x00FFFFFFu) == d->keyRgb) p[x] &= 0x00FFFFFFu;
        }
    }
    return true;
}

}  // namespace

PngDecode* PngBegin(const unsigned char* bytes, size_t size, int* width, int* height, char* why, int whySize) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the rows are laid out B, G, R, A for ARGB8888");
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        snprintf(why, whySize, "not a PNG file");
        return nullptr;
    }
    PngDecode* d = static_cast<PngDecode*>(calloc(1, sizeof(PngDecode)));
    if (!d) {
        snprintf(why, whySize, "no memory for the PNG reader");
        return nullptr;
    }
    d->at = bytes;
    d->left = size;
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, Fail, Warn);
    if (d->png) d->info = png_create_info_struct(d->png);
    if (!d->info) snprintf(d->why, sizeof d->why, "no memory for the PNG reader");
    if (d->info && RunHeader(d)) {
        *width = d->width;
        *height = d->height;
        return d;
    }
    snprintf(why, whySize, "%s", d->why);
    PngDiscard(d);
    return nullptr;
}

SDL_Surface* PngFinish(PngDecode* d, char* why, int whySize) {
    bool ok = RunPixels(d);
    SDL_Surface* surface = d->surface;
    d->surface = nullptr;
    if (!ok) {
        snprintf(why, whySize, "%s", d->why);
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    PngDiscard(d);
    return surface;
}

void PngDiscard(PngDecode* d) {
    if (!d) return;
    png_destroy_read_struct(d->png ? &d->png : nullptr, d->info ? &d->info : nullptr, nullptr);
    free(d->rows);
    SDL_FreeSurface(d->surface);
    free(d);
}

SDL_Surface* DecodePng(const unsigned char* bytes, size_t size, char* why, int whySize) {
    int w = 0, h = 0;
    PngDecode* d = PngBegin(bytes, size, &w, &h, why, whySize);
    return d ? PngFinish(d, why, whySize) : nullptr;
}
