// Pictures decoded with libpng: every kind of PNG comes out as the ARGB
// the PNG rules give it, and the shipped pictures exactly as SDL_image gave
// them before.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/png_picture.h"

namespace {

// Checks DecodePng against pictures whose pixels are known beforehand. A Kind holds a small
// picture's raw samples and the ARGB values expected from them; Encode turns it into PNG bytes in
// memory with libpng, DecodePng reads those bytes, and Pixels flattens the resulting surface for
// comparison. Other tests feed in bytes that are no PNG and compare the files in the media folder
// with what SDL_image makes of them. Surfaces that DecodePng returns are freed by the test.
struct Kind {
    const char* name;
    int type, depth, interlace, w, h;
    std::vector<unsigned> samples;  // every channel of every pixel, row by row
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;   // a palette's transparency table
    std::vector<unsigned> key;      // a grey or RGB picture's transparent colour
    std::vector<Uint32> want;       // 0xAARRGGBB
};

// libpng calls this for each piece of output; the io pointer is the string Encode passed to
// png_set_write_fn.
void AppendToString(png_structp png, png_bytep data, size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// The string needs no flushing, but a null flush function would let libpng fall back on its own,
// which expects a FILE*.
void NoFlush(png_structp) {}

// Channels a pixel of each colour type has.
int Channels(int type) {
    // Palette and plain grey both have one: a palette pixel is a single index.
    return type == PNG_COLOR_TYPE_RGB ? 3 : type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
}

std::string Encode(const Kind& k) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this must come before the writing calls.
    // Encode then returns an empty string, which the caller asserts against.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    png_set_IHDR(png, info, k.w, k.h, k.depth, k.type, k.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette goes in before its transparency table, and both before png_write_info, which
    // writes them out ahead of the pixels.
    if (!k.palette.empty()) png_set_PLTE(png, info, k.palette.data(), int(k.palette.size()));
    if (!k.alphas.empty()) png_set_tRNS(png, info, k.alphas.data(), int(k.alphas.size()), nullptr);
    if (!k.key.empty()) {
        png_color_16 key = {};
        key.gray = png_uint_16(k.key[0]);
        // One value is a grey key, three are an RGB key; libpng uses the fields that fit the
        // picture's colour type.
        if (k.key.size() == 3) {
            key.red = png_uint_16(k.key[0]);
            key.green = png_uint_16(k.key[1]);
            key.blue = png_uint_16(k.key[2]);
        }
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    int perRow = k.w * Channels(k.type);
    // Bits are rounded up to whole bytes: three 2-bit samples need (6 + 7) / 8 = 1 byte. The bytes
    // start at zero, which the |= below relies on.
    std::vector<std::vector<png_byte>> rows(k.h, std::vector<png_byte>((perRow * k.depth + 7) / 8));
    for (int y = 0; y < k.h; ++y) {
        for (int i = 0; i < perRow; ++i) {
            unsigned v = k.samples[y * perRow + i];
            std::vector<png_byte>& row = rows[y];
            // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
            if (k.depth == 16) {
                row[2 * i] = png_byte(v >> 8);
                row[2 * i + 1] = png_byte(v);
            } else {
                // Smaller samples are packed from the high bits down. The 2-bit samples 2, 0, 1
                // are shifted by 6, 4 and 2, giving 0x84. At 8 bits the shift is 0 and each sample
                // fills its byte.
                int bit = i * k.depth;
                row[bit / 8] |= png_byte(v << (8 - k.depth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    // Takes full rows even for an interlaced picture and makes the seven Adam7 passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Steps from row to row by pitch, since rows may be padded, and reads four bytes a pixel, so the
// surface must be in a 32-bit format.
std::vector<Uint32> Pixels(const SDL_Surface* s) {
    std::vector<Uint32> px;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            px.push_back(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x]);
    return px;
}

// 9 x 9, every pixel its own colour and alpha: Adam7 puts them back in
// seven passes.
Kind Interlaced() {
    // Adam7 repeats in 8 x 8 blocks, so 9 x 9 also reaches into the next block both ways.
    Kind k = {"interlaced RGBA: every pass's pixels in place", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, 9, 9,
              {}, {}, {}, {}, {}};
    for (unsigned i = 0; i < 81; ++i) {
        // At the last pixel, i = 80, these are 80, 175, 240 and 95: no channel leaves 0-255, so
        // none spills into its neighbour when packed below.
        unsigned r = i, g = 255 - i, b = (i * 3) & 0xFF, a = 255 - i * 2;
        k.samples.insert(k.samples.end(), {r, g, b, a});
        k.want.push_back(a << 24 | r << 16 | g << 8 | b);
    }
    return k;
}

}  // namespace

TEST(PngDecode, EveryKindGivesTheArgbItsRulesSay) {
    // After the size come samples, palette, alphas, key and want, with {} for a part the kind
    // lacks. In the 16-bit row, 0x00FF must give 00: rounding to the nearest 8-bit value would
    // give 01.
    const Kind kinds[] = {
        {"RGBA as stored", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, 2, 1, {0x10, 0x20, 0x30, 0x40, 0xFF, 0x00, 0x80, 0xFF},
         {}, {}, {}, {0x40102030, 0xFFFF0080}},
        {"RGB is solid", PNG_COLOR_TYPE_RGB, 8, 0, 1, 1, {0x11, 0x22, 0x33}, {}, {}, {}, {0xFF112233}},
        {"16-bit RGB keeps each channel's high byte", PNG_COLOR_TYPE_RGB, 16, 0, 1, 1, {0x1234, 0xABCD, 0x00FF},
         {}, {}, {}, {0xFF12AB00}},
        {"1-bit grey is black or white", PNG_COLOR_TYPE_GRAY, 1, 0, 3, 1, {0, 1, 0}, {}, {}, {},
         {0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        {"4-bit grey is scaled by 17", PNG_COLOR_TYPE_GRAY, 4, 0, 2, 1, {5, 15}, {}, {}, {}, {0xFF555555, 0xFFFFFFFF}},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0, 1, 1, {0x40, 0x80}, {}, {}, {}, {0x80404040}},
        {"2-bit palette", PNG_COLOR_TYPE_PALETTE, 2, 0, 3, 1, {2, 0, 1}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}, {},
         {0xFF070809, 0xFF010203, 0xFF040506}},
        {"palette, one clear entry: clear with its colour kept", PNG_COLOR_TYPE_PALETTE, 8, 0, 3, 1, {0, 1, 2},
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {255, 0}, {}, {0xFF010203, 0x00040506, 0xFF070809}},
        {"palette, a translucent entry: each entry its own alpha, those past the table solid",
         PNG_COLOR_TYPE_PALETTE, 8, 0, 3, 1, {0, 1, 2}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0x80, 0}, {},
         {0x80010203, 0x00040506, 0xFF070809}},
        {"RGB transparent colour: clear where it matches, colour kept", PNG_COLOR_TYPE_RGB, 8, 0, 2, 1,
         {1, 2, 3, 1, 2, 4}, {}, {}, {1, 2, 3}, {0x00010203, 0xFF010204}},
        {"grey transparent colour: clear where it matches", PNG_COLOR_TYPE_GRAY, 8, 0, 2, 1, {7, 8}, {}, {}, {7},
         {0x00070707, 0xFF080808}},
        Interlaced(),
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::string bytes = Encode(k);
        ASSERT_FALSE(bytes.empty());
        char why[200] = "";
        SDL_Surface* s = DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why, sizeof why);
        ASSERT_NE(s, nullptr) << why;
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(s->w, k.w);
        EXPECT_EQ(s->h, k.h);
        std::vector<Uint32> got = Pixels(s);
        // Must stop the test on a mismatch, as the loop below indexes both lists by the same
        // count.
        ASSERT_EQ(got.size(), k.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], k.want[i]) << std::hex << "pixel " << i;
        SDL_FreeSurface(s);
    }
}

TEST(PngDecode, BytesThatAreNoPngAreRefusedWithAReason) {
    // The last one is the PNG signature cut to 7 of its 8 bytes, so a right beginning is not
    // enough.
    const std::string notPng[] = {"", "GIF89a and the rest", std::string("\x89PNG\r\n\x1a", 7)};
    for (const std::string& bytes : notPng) {
        char why[200] = "";
        EXPECT_EQ(DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why, sizeof why),
                  nullptr);
        // The exact wording is checked, so changing the decoder's message means changing this too.
        EXPECT_STREQ(why, "not a PNG file");
    }
}

// The game's own pictures, pixel for pixel as SDL_image decoded them and
// SDL converted them to ARGB before libpng was used directly.
TEST(PngDecode, ShippedPicturesMatchTheOldLoaderExactly) {
    // Counts the pictures compared, so that a folder without any PNG fails at the end instead of
    // passing with nothing checked.
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TOVAK_SOURCE_DIR) + "/media")) {
        if (entry.path().extension() != ".png") continue;
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++seen;
        SDL_Surface* raw = IMG_Load(entry.path().c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        // IMG_Load may return another pixel format, such as 24-bit or palette, so it is converted
        // to the one DecodePng gives before comparing.
        SDL_Surface* old = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(old, nullptr);
        FILE* f = fopen(entry.path().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // DecodePng works on bytes in memory, so the whole file is gathered first, up to 64 KB at
        // a time.
        std::string bytes;
        char chunk[65536];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        fclose(f);
        char why[200] = "";
        SDL_Surface* now = DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why, sizeof why);
        ASSERT_NE(now, nullptr) << why;
        EXPECT_EQ(now->w, old->w);
        EXPECT_EQ(now->h, old->h);
        // Compared as a whole, so a wrong picture gives one failure and not one for each pixel.
        EXPECT_TRUE(Pixels(now) == Pixels(old));
        SDL_FreeSurface(now);
        SDL_FreeSurface(old);
    }
    EXPECT_GT(seen, 0);
}
