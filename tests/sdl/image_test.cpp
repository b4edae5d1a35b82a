// Pictures and strips: loading, cell rules, mirroring, transparency and
// translucency.
#include <string>
#include <vector>

#include "sdl_test_support.h"

namespace {

// Every pixel of the fixture has its own colour, so a drawn pixel tells
// which source pixel it came from.
unsigned Source(int x, int y) { return 0xFF000000u | (0x20u + x * 16) << 16 | (0x20u + y * 16) << 8 | 0x99u; }

void WriteGrid(const std::string& path, int w, int h) {
    std::vector<unsigned> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = Source(x, y);
    WritePng(path, w, h, px.data());
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    fclose(f);
    return bytes;
}

unsigned Crc(const std::string& bytes, size_t at, size_t n) {
    unsigned crc = 0xFFFFFFFFu;
    for (size_t i = at; i < at + n; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A grid whose pixel data no longer inflates, though every chunk is whole
// and passes its checksum: only decoding the pixels finds the fault.
void WriteGridWithBadPixels(const std::string& path, int w, int h) {
    WriteGrid(path, w, h);
    std::string b = ReadAll(path);
    size_t idat = b.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    size_t length = static_cast<unsigned char>(b[idat - 4]) << 24 | static_cast<unsigned char>(b[idat - 3]) << 16 |
                    static_cast<unsigned char>(b[idat - 2]) << 8 | static_cast<unsigned char>(b[idat - 1]);
    b[idat + 4] = 0x77;  // the zlib header's method: no longer deflate
    unsigned crc = Crc(b, idat, 4 + length);
    for (int i = 0; i < 4; ++i) b[idat + 4 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    WriteFile(path, b);
}

// Loads as the game's start-up does, pictures then a sound, up to the
// first refusal: the error line then, or "" when all loaded.
std::string FirstRefusal(const std::vector<std::string>& pictures, const std::string& sound) {
    for (const std::string& p : pictures)
        if (LoadImage(p.c_str(), 0) == -1) return PlatformError();
    return LoadSound(sound.c_str(), 3, -1) == -1 ? PlatformError() : "";
}

}  // namespace

TEST_F(SdlTest, LoadedPictureDrawsUnscaledAndClipped) {
    WriteGrid(Path("grid.png"), 6, 4);
    int h = LoadImage("grid.png", 0);
    ASSERT_GE(h, 0) << PlatformError();
    ASSERT_EQ(DrawImage(100, 200, h, 1), 0);
    ASSERT_EQ(DrawImage(-1, -1, h, 1), 0);
    ASSERT_EQ(DrawImage(795, 597, h, 1), 0);
    ReadScreen();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(100 + x, 200 + y), Source(x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(Pixel(106, 200), 0u);
    EXPECT_EQ(Pixel(100, 204), 0u);
    EXPECT_EQ(Pixel(0, 0), Source(1, 1) & 0xFFFFFF);
    EXPECT_EQ(Pixel(799, 599), Source(4, 2) & 0xFFFFFF);
}

TEST_F(SdlTest, StripCellsAreCutLeftToRightThenTopToBottom) {
    WriteGrid(Path("strip.png"), 6, 4);
    int cells[6];
    ASSERT_EQ(LoadImageStrip("strip.png", 6, 3, 2, 2, 2, cells, 0), 0) << PlatformError();
    for (int i = 0; i < 6; ++i) DrawImage(10 * i, 0, cells[i], 1);
    ReadScreen();
    for (int i = 0; i < 6; ++i) {
        int sx = (i % 3) * 2, sy = (i / 3) * 2;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(Pixel(10 * i + x, y), Source(sx + x, sy + y) & 0xFFFFFF) << "cell " << i;
        EXPECT_EQ(Pixel(10 * i + 2, 0), 0u) << "cell " << i << " is wider than 2";
        EXPECT_EQ(Pixel(10 * i, 2), 0u) << "cell " << i << " is taller than 2";
    }
}

TEST_F(SdlTest, StripOfASmallerPictureCutsCellsAtItsEdge) {
    // 5 x 3 holds 2.5 x 1.5 cells of 2 x 2.
    WriteGrid(Path("small.png"), 5, 3);
    int cells[6];
    ASSERT_EQ(LoadImageStrip("small.png", 6, 3, 2, 2, 2, cells, 0), 0) << PlatformError();
    DrawImage(0, 0, cells[2], 1);   // one column wide
    DrawImage(10, 0, cells[5], 1);  // one pixel
    DrawImage(20, 0, cells[4], 1);  // two wide, one high
    ReadScreen();
    EXPECT_EQ(Pixel(0, 0), Source(4, 0) & 0xFFFFFF);
    EXPECT_EQ(Pixel(0, 1), Source(4, 1) & 0xFFFFFF);
    EXPECT_EQ(Pixel(1, 0), 0u);
    EXPECT_EQ(Pixel(10, 0), Source(4, 2) & 0xFFFFFF);
    EXPECT_EQ(Pixel(11, 0), 0u);
    EXPECT_EQ(Pixel(10, 1), 0u);
    EXPECT_EQ(Pixel(21, 0), Source(3, 2) & 0xFFFFFF);
    EXPECT_EQ(Pixel(20, 1), 0u);
}

TEST_F(SdlTest, StripOfALargerPictureUsesItsTopLeftCells) {
    WriteGrid(Path("large.png"), 6, 4);
    int cells[2];
    ASSERT_EQ(LoadImageStrip("large.png", 2, 2, 1, 2, 2, cells, 0), 0) << PlatformError();
    DrawImage(0, 0, cells[1], 1);
    ReadScreen();
    EXPECT_EQ(Pixel(0, 0), Source(2, 0) & 0xFFFFFF);
    EXPECT_EQ(Pixel(1, 1), Source(3, 1) & 0xFFFFFF);
    EXPECT_EQ(Pixel(2, 0), 0u);
}

TEST_F(SdlTest, LoadFailuresNameTheFileAndTheReason) {
    WriteGrid(Path("fifty.png"), 50, 50);
    WriteGrid(Path("wide.png"), 51, 50);
    WriteFile(Path("junk.png"), "this is not a picture");
    int cells[2];
    EXPECT_EQ(LoadImageStrip("fifty.png", 2, 2, 1, 50, 50, cells, 0), -1);
    EXPECT_NE(std::string(PlatformError()).find("fifty.png: picture is 50 px wide"), std::string::npos)
        << PlatformError();
    EXPECT_EQ(LoadImageStrip("wide.png", 2, 2, 1, 50, 50, cells, 0), 0) << PlatformError();

    EXPECT_EQ(LoadImage("media\\missing.png", 0), -1);
    EXPECT_NE(std::string(PlatformError()).find("media/missing.png: file not found"), std::string::npos)
        << PlatformError();
    EXPECT_EQ(LoadImageStrip("junk.png", 2, 2, 1, 2, 2, cells, 0), -1);
    EXPECT_NE(std::string(PlatformError()).find("junk.png: not a picture"), std::string::npos) << PlatformError();
}

TEST_F(SdlTest, MirrorFlipsWithinTheSameRectangle) {
    WriteGrid(Path("grid.png"), 6, 4);
    int cells[2];
    ASSERT_EQ(LoadImageStrip("grid.png", 2, 2, 1, 3, 4, cells, 0), 0) << PlatformError();
    ASSERT_EQ(DrawImageEx(50, 60, 0, 0, 1.0, 0.0, cells[1], 1, 1), 0);
    ASSERT_EQ(DrawImageEx(70, 60, 0, 0, 1.0, 0.0, cells[1], 1, 0), 0);
    ReadScreen();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Pixel(50 + x, 60 + y), Source(3 + 2 - x, y) & 0xFFFFFF) << x << "," << y;
            EXPECT_EQ(Pixel(70 + x, 60 + y), Source(3 + x, y) & 0xFFFFFF) << x << "," << y;
        }
    EXPECT_EQ(Pixel(49, 60), 0u);
    EXPECT_EQ(Pixel(53, 60), 0u);
}

TEST_F(SdlTest, TransparencyDecidesWhetherAlphaCounts) {
    // Clear, half and solid pixels; the clear one still holds a colour.
    const unsigned px[3] = {0x00FF0000u, 0x80FFFFFFu, 0xFF00FF00u};
    WritePng(Path("alpha.png"), 3, 1, px);
    int h = LoadImage("alpha.png", 0);
    ASSERT_GE(h, 0) << PlatformError();
    FillBox(0, 0, 800, 600, 0x0000FF, 1);
    DrawImage(10, 10, h, 1);
    DrawImage(10, 20, h, 0);
    DrawImageEx(10, 30, 0, 0, 1.0, 0.0, h, 1, 1);
    ReadScreen();
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu);  // clear: the background shows
    unsigned half = Pixel(11, 10);
    EXPECT_NEAR(static_cast<int>(half >> 16), 0x80, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0xFF, 2);
    EXPECT_EQ(Pixel(12, 10), 0x00FF00u);

    EXPECT_EQ(Pixel(10, 20), 0xFF0000u);  // drawn opaque: its own colour
    EXPECT_EQ(Pixel(11, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(12, 20), 0x00FF00u);

    EXPECT_EQ(Pixel(10, 30), 0x00FF00u);
    EXPECT_EQ(Pixel(12, 30), 0x0000FFu);
}

// A translucent draw lays each pixel over the background at the pixel's own
// alpha times the percent; the clear pixel is left out whatever the percent.
TEST_F(SdlTest, TranslucentDrawBlendsEachCellAtItsPercent) {
    // Cell 0 is see-through (clear, white, half white), cell 1 solid.
    const unsigned px[6] = {0x00FF0000u, 0xFFFFFFFFu, 0x80FFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    WritePng(Path("ghost.png"), 6, 1, px);
    int cells[2];
    ASSERT_EQ(LoadImageStrip("ghost.png", 2, 2, 1, 3, 1, cells, 0), 0) << PlatformError();
    const unsigned background = 0x204060;
    FillBox(0, 0, 800, 600, background, 1);
    const struct {
        int percent;
        double alpha;  // what it is drawn at
    } cases[] = {{0, 0.0}, {25, 0.25}, {50, 0.5}, {100, 1.0}, {-20, 0.0}, {150, 1.0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(DrawImageTranslucent(10, 10 + 2 * i, cells[0], cases[i].percent), 0);
        EXPECT_EQ(DrawImageTranslucent(20, 10 + 2 * i, cells[1], cases[i].percent), 0);
    }
    // The texture the cells share blends at full strength again afterwards.
    DrawImage(30, 10, cells[0], 1);
    ReadScreen();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].percent << " %");
        int y = 10 + 2 * i;
        for (int x = 0; x < 3; ++x) {
            for (int cell = 0; cell < 2; ++cell) {
                unsigned src = px[cell * 3 + x];
                double a = (src >> 24) / 255.0 * cases[i].alpha;
                unsigned got = Pixel(10 * (cell + 1) + x, y);
                for (int shift : {16, 8, 0}) {
                    double want = ((src >> shift) & 0xFF) * a + ((background >> shift) & 0xFF) * (1 - a);
                    EXPECT_NEAR(static_cast<double>((got >> shift) & 0xFF), want, 2.5)
                        << "cell " << cell << " pixel " << x << " channel " << shift;
                }
            }
        }
        EXPECT_EQ(Pixel(10, y), background) << "the clear pixel is never painted";
        EXPECT_EQ(Pixel(13, y), background);
        EXPECT_EQ(Pixel(23, y), background);
    }
    EXPECT_EQ(Pixel(30, 10), background);
    EXPECT_EQ(Pixel(31, 10), 0xFFFFFFu);

    for (int bad : {-1, cells[1] + 1, 100000}) EXPECT_EQ(DrawImageTranslucent(0, 0, bad, 50), -1) << bad;
}

TEST_F(SdlTest, OpaqueDrawingLeavesNoHoleInThePresentedPicture) {
    const unsigned px[1] = {0x00FF0000u};
    WritePng(Path("clear.png"), 1, 1, px);
    int h = LoadImage("clear.png", 0);
    ASSERT_GE(h, 0) << PlatformError();
    DrawImage(0, 0, h, 0);
    ASSERT_EQ(FlipScreen(), 0);
    // The window shows the back screen as it is: its alpha is not blended
    // with the bars behind it.
    ReadWindow();
    EXPECT_EQ(window[0], 0xFF0000u);
}

// A frame presented twice is copied once; whatever is drawn after that
// must still reach the window at the next flip.
TEST_F(SdlTest, EveryKindOfDrawingReachesTheWindow) {
    const unsigned px[4] = {0xFFFF8000u, 0xFF0080FFu, 0xFF00FF80u, 0xFFFFFFFFu};
    WritePng(Path("four.png"), 4, 1, px);
    int image = LoadImage("four.png", 0);
    int font = CreateFontHandle("メイリオ", 20, -1, 2, -1, -1, 0, -1);
    ASSERT_GE(image, 0) << PlatformError();
    const struct {
        const char* name;
        void (*draw)(int image, int font);
    } draws[] = {
        {"FillBox", [](int, int) { FillBox(5, 5, 60, 60, 0x336699, 1); }},
        {"DrawImage", [](int i, int) { DrawImage(100, 100, i, 1); }},
        {"DrawImageEx", [](int i, int) { DrawImageEx(200, 100, 0, 0, 1.0, 0.0, i, 1, 1); }},
        {"DrawImageTranslucent", [](int i, int) { DrawImageTranslucent(250, 150, i, 50); }},
        {"DrawTextWithFont", [](int, int f) { DrawTextWithFont(300, 300, "あいう", 0xFFFFFF, f, 0, 0); }},
        {"DrawFormattedText", [](int, int) { DrawFormattedText(300, 400, 0xFFFF00, "%d", 42); }},
        {"ClearScreen", [](int, int) { ClearScreen(); }},
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.name);
        ASSERT_EQ(FlipScreen(), 0);
        ASSERT_EQ(FlipScreen(), 0);
        ReadWindow();
        std::vector<unsigned> before = window;
        d.draw(image, font);
        ASSERT_EQ(FlipScreen(), 0);
        ReadWindow();
        ReadScreen();
        for (unsigned& p : screen) p &= 0xFFFFFF;
        EXPECT_NE(window, before);
        EXPECT_EQ(window, screen);
    }
}

// Pixels are decoded behind the loads; a picture whose pixels fail still
// stops the start-up, named, before its first sound is loaded, and it is
// the first bad file in load order that is named.
TEST_F(SdlTest, APictureWhosePixelsFailIsNamedBeforeAnySoundLoads) {
    WriteGrid(Path("good.png"), 6, 4);
    WriteGridWithBadPixels(Path("bad.png"), 6, 4);
    WriteGrid(Path("later.png"), 6, 4);
    WriteWav(Path("blip.wav"), 0.05);
    const struct {
        const char* what;
        std::vector<std::string> pictures;
        const char* named;
    } cases[] = {
        {"the bad one among good ones", {"good.png", "bad.png", "later.png"}, "bad.png: not a picture that can be decoded ("},
        {"the bad one last", {"good.png", "bad.png"}, "bad.png: not a picture that can be decoded ("},
        {"a missing one after it", {"good.png", "bad.png", "missing.png"}, "bad.png: not a picture that can be decoded ("},
        {"a missing one before it", {"missing.png", "bad.png"}, "missing.png: file not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        std::string line = FirstRefusal(c.pictures, "blip.wav");
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
    }
    // All good: nothing refused, and every picture draws.
    Restart();
    EXPECT_EQ(FirstRefusal({"good.png", "later.png"}, "blip.wav"), "");
}

// Whichever thread decodes the bad pixels, and whenever: the load is
// taken (its header is sound), drawing it fails naming it, and the good
// picture loaded after it draws.
TEST_F(SdlTest, APictureWhosePixelsFailDrawsNothing) {
    WriteGridWithBadPixels(Path("bad.png"), 6, 4);
    WriteGrid(Path("good.png"), 6, 4);
    for (bool helperFirst : {false, true}) {
        SCOPED_TRACE(helperFirst ? "decoded by the helper before the next load" : "decoded by the main thread on drawing");
        Restart();
        SdlHoldPictureDecoder(helperFirst ? 0 : 1);
        int bad = LoadImage("bad.png", 0);
        ASSERT_GE(bad, 0) << PlatformError();
        if (helperFirst) {
            // Waits for the helper's decode, however loaded the machine.
            for (int i = 0; i < 60000 && SdlPicturesDecodedAhead() < 1; ++i) SDL_Delay(1);
            ASSERT_EQ(SdlPicturesDecodedAhead(), 1);
        } else {
            EXPECT_EQ(SdlPicturesDecodedAhead(), 0);
        }
        int good = LoadImage("good.png", 0);
        ASSERT_GE(good, 0) << PlatformError();
        EXPECT_EQ(DrawImage(0, 0, bad, 1), -1);
        EXPECT_NE(std::string(PlatformError()).find("bad.png: not a picture that can be decoded ("), std::string::npos)
            << PlatformError();
        ASSERT_EQ(DrawImage(10, 10, good, 1), 0) << PlatformError();
        ReadScreen();
        EXPECT_EQ(Pixel(0, 0), 0u);
        EXPECT_EQ(Pixel(15, 13), Source(5, 3) & 0xFFFFFF);
        SdlHoldPictureDecoder(0);
    }
}
