// Fonts through fontconfig, Japanese glyphs, smooth and plain text, the
// text cache.
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "sdl_test_support.h"

namespace {

// Draws text through the platform's calls, copies the result into `screen` with ReadScreen, then
// judges it by counting pixels, measuring inked rows or comparing whole pictures. Drawing has to
// come before ReadScreen, and the checks after it. The cache test mostly skips pixels and compares
// readings of SdlTextRasterCount taken before and after its draws.
bool IsInk(unsigned rgb) { return rgb != 0; }
// Not black and not full white: only smoothing makes such pixels.
bool IsMidGrey(unsigned rgb) { return rgb != 0 && rgb != 0xFFFFFF; }

// Opens the font file directly with SDL_ttf, apart from the platform's font handles, so the answer
// concerns the file itself. A file that cannot be opened counts as lacking the glyph.
bool FaceHasGlyph(const char* file, Uint32 ch) {
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* f = TTF_OpenFont(file, 20);
    if (!f) return false;
    bool has = TTF_GlyphIsProvided32(f, ch) != 0;
    TTF_CloseFont(f);
    return has;
}

// Height of the inked rows in a band of the screen.
int InkHeight(const std::vector<unsigned>& screen, int y1, int y2) {
    int top = -1, bottom = -1;
    for (int y = y1; y < y2; ++y)
        for (int x = 0; x < 800; ++x)
            if (screen[y * 800 + x] & 0xFFFFFF) {
                // Only the first inked row sets top, while bottom follows each later one: ink from
                // row 103 to row 125 gives 23. Blank rows in between count too.
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

TEST_F(SdlTest, JapaneseFaceNamesResolveToFacesWithKana) {
    int font = CreateFontHandle("メイリオ", 40, -1, 2, -1, -1, 0, -1);
    ASSERT_GE(font, 0) << PlatformError();
    EXPECT_TRUE(FaceHasGlyph(SdlFontFile(font), 0x3042)) << SdlFontFile(font);  // あ
    EXPECT_TRUE(FaceHasGlyph(SdlFontFile(-1), 0x30B2)) << SdlFontFile(-1);      // ゲ in the default font

    ASSERT_EQ(DrawTextWithFont(0, 0, "あ", 0xFFFFFF, font, 0, 0), 0);
    ReadScreen();
    // A copy, because the second ReadScreen below overwrites `screen`.
    std::vector<unsigned> kana = screen;
    int ink = CountPixels(0, 0, 60, 60, IsInk);
    EXPECT_GT(ink, 40);
    EXPECT_GT(CountPixels(0, 0, 60, 60, IsMidGrey), 0) << "the game's fonts are smooth";

    // A code point no face draws: whatever comes out must not be the same.
    ClearScreen();
    DrawTextWithFont(0, 0, "\xEF\xBF\xBF", 0xFFFFFF, font, 0, 0);
    ReadScreen();
    // Had あ come out as the face's missing-glyph mark, both pictures would match and the ink count
    // above would still pass.
    EXPECT_NE(kana, screen);
}

TEST_F(SdlTest, DefaultFontIsPlainAndTakesTheColourGiven) {
    ASSERT_EQ(DrawFormattedText(0, 0, 0xFFFFFF, "SCORE %d 残り", 1200), 0);
    ASSERT_EQ(DrawFormattedText(0, 40, MakeColor(255, 0, 0), "TIME %d", 30), 0);
    ReadScreen();
    EXPECT_GT(CountPixels(0, 0, 400, 30, IsInk), 50);
    EXPECT_EQ(CountPixels(0, 0, 400, 30, IsMidGrey), 0) << "the default font is not smoothed";
    auto red = [](unsigned c) { return c == 0xFF0000; };
    EXPECT_GT(CountPixels(0, 40, 400, 70, red), 20);
    // Equal counts mean each inked pixel is pure red, with no darker shade and no other colour.
    EXPECT_EQ(CountPixels(0, 40, 400, 70, IsInk), CountPixels(0, 40, 400, 70, red));
}

TEST_F(SdlTest, DefaultFontSizeChangesTheHeightOfText) {
    DrawFormattedText(0, 0, 0xFFFFFF, "HIJ");
    ASSERT_EQ(SetDefaultFontSize(32), 0);
    DrawFormattedText(0, 100, 0xFFFFFF, "HIJ");
    ReadScreen();
    // Row 100 parts the two bands, so each height belongs to one font size.
    int small = InkHeight(screen, 0, 100), large = InkHeight(screen, 100, 200);
    EXPECT_GT(small, 8);
    EXPECT_GE(large, small * 3 / 2) << small << " then " << large;
}

TEST_F(SdlTest, UnchangedLinesAreNotRasterisedAgain) {
    int font = CreateFontHandle("メイリオ", 20, -1, 2, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    long before = SdlTextRasterCount();
    for (int i = 0; i < 5; ++i) {
        DrawFormattedText(10, 10, 0xFFFFFF, "SCORE %d", 100);
        DrawTextWithFont(10, 40, "難易度", 0xFFFFFF, font, 0, 0);
    }
    // Ten draws of two different lines cost two rasterisations.
    EXPECT_EQ(SdlTextRasterCount() - before, 2);
    DrawFormattedText(10, 10, 0xFFFFFF, "SCORE %d", 101);  // new string
    DrawFormattedText(10, 10, 0xFFFF00, "SCORE %d", 101);  // new colour
    DrawTextWithFont(10, 40, "難易度", 0xFFFFFF, font, 0, 0);
    // Only the new string and the new colour add to the count; the kanji line is still cached.
    EXPECT_EQ(SdlTextRasterCount() - before, 4);
    SetDefaultFontSize(24);                                // new size
    // Same text and colour as in the loop, so only the size can force the fifth rasterisation.
    DrawFormattedText(10, 10, 0xFFFFFF, "SCORE %d", 100);
    EXPECT_EQ(SdlTextRasterCount() - before, 5);

    // Many other lines later an old one is made afresh, and still drawn.
    for (int i = 0; i < 300; ++i) DrawFormattedText(10, 10, 0xFFFFFF, "LINE %d", i);
    // Wipes the lines drawn above, so the ink counted below comes from the kanji line alone.
    ClearScreen();
    long beforeOld = SdlTextRasterCount();
    DrawTextWithFont(10, 40, "難易度", 0xFFFFFF, font, 0, 0);
    EXPECT_EQ(SdlTextRasterCount() - beforeOld, 1);
    ReadScreen();
    EXPECT_GT(CountPixels(0, 30, 200, 80, IsInk), 30);
}

TEST_F(SdlTest, FaceNotInstalledIsSubstituted) {
    int font = CreateFontHandle("No Such Face Anywhere", 20, -1, 2, -1, -1, 0, -1);
    ASSERT_GE(font, 0) << PlatformError();
    ASSERT_EQ(DrawTextWithFont(0, 0, "かな", 0xFFFFFF, font, 0, 0), 0);
    ReadScreen();
    EXPECT_GT(CountPixels(0, 0, 100, 40, IsInk), 30);
    // Handle -1 names the default font for SdlFontFile, but drawing with it is refused.
    EXPECT_EQ(DrawTextWithFont(0, 0, "x", 0xFFFFFF, -1, 0, 0), -1);
}
