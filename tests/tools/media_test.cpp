// The committed pictures: each has the size the game draws it at, the ones
// drawn over the play field let it show through, the tiles have no holes
// (the screen under them is black), the icons keep the margin the HUD text
// needs, characters stand on their cell's bottom row, and the sky tiles
// without a seam.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

enum Fill { OPAQUE, SEE_THROUGH };

struct PictureCase {
    const char* file;
    int width;
    int height;
    Fill fill;
    int clearLeft;    // leading columns that must be fully transparent
    bool standsOnCells; // a two-cell strip whose figures touch the bottom row
};

const PictureCase kCases[] = {
    {"chara01.png", 100, 50, SEE_THROUGH, 0, true},
    {"chara02.png", 100, 50, SEE_THROUGH, 0, true},
    {"chara03.png", 100, 50, SEE_THROUGH, 0, true},
    {"chara04.png", 100, 50, SEE_THROUGH, 0, true},
    {"block3.png", 100, 50, SEE_THROUGH, 0, true},
    {"back.png", 50, 50, OPAQUE, 0, false},
    {"block1.png", 50, 50, OPAQUE, 0, false},
    {"block2.png", 50, 50, OPAQUE, 0, false},
    {"block4.png", 50, 50, OPAQUE, 0, false},
    {"goal.png", 50, 50, OPAQUE, 0, false},
    {"clock.png", 50, 50, OPAQUE, 0, false},
    {"gun1.png", 50, 50, SEE_THROUGH, 0, false},
    {"gun2.png", 50, 50, SEE_THROUGH, 0, false},
    {"title1.png", 800, 600, OPAQUE, 0, false},
    {"title2.png", 800, 600, OPAQUE, 0, false},
    {"title3.png", 800, 600, OPAQUE, 0, false},
    {"title4.png", 800, 600, OPAQUE, 0, false},
    {"title5.png", 800, 600, OPAQUE, 0, false},
    {"up.png", 340, 52, SEE_THROUGH, 0, false},
    {"life0.png", 30, 22, SEE_THROUGH, 10, false},
    {"life1.png", 30, 22, SEE_THROUGH, 10, false},
    {"life2.png", 50, 22, SEE_THROUGH, 10, false},
    {"life3.png", 70, 22, SEE_THROUGH, 10, false},
    {"life4.png", 90, 22, SEE_THROUGH, 10, false},
    {"life5.png", 110, 22, SEE_THROUGH, 10, false},
    {"life6.png", 130, 22, SEE_THROUGH, 10, false},
    {"life7.png", 150, 22, SEE_THROUGH, 10, false},
    {"life100.png", 68, 22, SEE_THROUGH, 10, false},
    {"arrow.png", 24, 30, SEE_THROUGH, 0, false},
    {"time0.png", 100, 100, SEE_THROUGH, 0, false},
    {"time1.png", 100, 100, SEE_THROUGH, 0, false},
    {"time2.png", 100, 100, SEE_THROUGH, 0, false},
    {"time3.png", 100, 100, SEE_THROUGH, 0, false},
    {"time4.png", 100, 100, SEE_THROUGH, 0, false},
    {"time5.png", 100, 100, SEE_THROUGH, 0, false},
    {"time6.png", 100, 100, SEE_THROUGH, 0, false},
    {"time7.png", 100, 100, SEE_THROUGH, 0, false},
    {"time8.png", 100, 100, SEE_THROUGH, 0, false},
    {"time9.png", 100, 100, SEE_THROUGH, 0, false},
    {"time10.png", 100, 100, SEE_THROUGH, 0, false},
    {"title1en.png", 392, 36, OPAQUE, 0, false},
};

struct Pixels {
    int w = 0, h = 0;
    bool hasAlphaChannel = false;
    std::string error;
    SDL_Surface* rgba = nullptr;  // RGBA32 copy
    Uint32 At(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3];
    }
    int Alpha(int x, int y) const { return At(x, y) & 0xFF; }
    ~Pixels() { SDL_FreeSurface(rgba); }
};

void Load(const std::string& path, Pixels* out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        out->error = IMG_GetError();
        return;
    }
    out->w = s->w;
    out->h = s->h;
    out->hasAlphaChannel = s->format->Amask != 0;
    out->rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!out->rgba) out->error = SDL_GetError();
}

TEST(MediaPictures, EachPictureFitsWhereTheGameDrawsIt) {
    for (const PictureCase& c : kCases) {
        SCOPED_TRACE(c.file);
        Pixels p;
        Load(std::string("media/") + c.file, &p);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.w, c.width);
        EXPECT_EQ(p.h, c.height);

        int minAlpha = 255;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) minAlpha = std::min(minAlpha, p.Alpha(x, y));
        if (c.fill == SEE_THROUGH) {
            EXPECT_TRUE(p.hasAlphaChannel);
            EXPECT_LT(minAlpha, 255) << "nothing shows through";
        } else {
            EXPECT_EQ(minAlpha, 255) << "a hole would show the black screen";
        }

        for (int x = 0; x < c.clearLeft && x < p.w; ++x)
            for (int y = 0; y < p.h; ++y) ASSERT_EQ(p.Alpha(x, y), 0) << "margin column " << x;

        if (c.standsOnCells) {
            for (int cell = 0; cell < 2; ++cell) {
                bool foot = false;
                for (int x = 0; x < 50; ++x) foot = foot || p.Alpha(cell * 50 + x, 49) == 255;
                EXPECT_TRUE(foot) << "cell " << cell << " floats above its bottom row";
            }
        }
    }

    // The sky is drawn side by side and stacked: opposite edges must agree.
    Pixels sky;
    Load("media/back.png", &sky);
    ASSERT_EQ(sky.error, "");
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sky.At(0, i), sky.At(49, i)) << "left/right seam at row " << i;
        EXPECT_EQ(sky.At(i, 0), sky.At(i, 49)) << "top/bottom seam at column " << i;
    }
}

// The English subtitle's band, drawn over the title at 204, 198 where the
// game speaks English: its rim is the title's own art, so no seam shows,
// and inside it the Japanese words are gone.
TEST(MediaPictures, TheEnglishSubtitleCoversTheJapaneseOneWithoutASeam) {
    const int bandX = 204, bandY = 198;
    Pixels title, band;
    Load("media/title1.png", &title);
    Load("media/title1en.png", &band);
    ASSERT_EQ(title.error, "");
    ASSERT_EQ(band.error, "");
    for (int x = 0; x < band.w; ++x) {
        EXPECT_EQ(band.At(x, 0), title.At(bandX + x, bandY)) << "top rim, column " << x;
        EXPECT_EQ(band.At(x, band.h - 1), title.At(bandX + x, bandY + band.h - 1)) << "bottom rim, column " << x;
    }
    for (int y = 0; y < band.h; ++y) {
        EXPECT_EQ(band.At(0, y), title.At(bandX, bandY + y)) << "left rim, row " << y;
        EXPECT_EQ(band.At(band.w - 1, y), title.At(bandX + band.w - 1, bandY + y)) << "right rim, row " << y;
    }
    int differ = 0;
    for (int y = 0; y < band.h; ++y)
        for (int x = 0; x < band.w; ++x) differ += band.At(x, y) != title.At(bandX + x, bandY + y);
    EXPECT_GT(differ, band.w * band.h / 20) << "the band shows the same words as the title";
}

}  // namespace
