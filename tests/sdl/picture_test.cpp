// The picture in the window: where it lands at any size, in either
// scaling; the mouse mapped back through it; the cursor; the kept picture
// a menu dims; and the quit a menu asks for.
#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/sdl/sdl_internal.h"
#include "sdl_test_support.h"

namespace {

SDL_Window* GameWindow() { return SDL_RenderGetWindow(SdlRenderer()); }

// Resizes the window as a window manager would, and lets the game see it.
void ResizeWindow(int w, int h) {
    SDL_SetWindowSize(GameWindow(), w, h);
    PumpMessages();
}

// What the window shows after the last presentation, 0xRRGGBB row by row.
std::vector<unsigned> ReadWholeWindow(int* w, int* h) {
    SDL_Renderer* r = SdlRenderer();
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);  // else SDL gives the target's size
    SDL_GetRendererOutputSize(r, w, h);
    std::vector<unsigned> px(static_cast<size_t>(*w) * *h);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), *w * 4), 0) << SDL_GetError();
    SDL_SetRenderTarget(r, target);
    for (unsigned& p : px) p &= 0xFFFFFF;
    return px;
}

unsigned Grey(unsigned rgb) { return rgb & 0xFF; }

// The columns and rows of the window holding any lit pixel.
SDL_Rect LitArea(const std::vector<unsigned>& px, int w, int h) {
    int x1 = w, y1 = h, x2 = -1, y2 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[y * w + x]) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
    return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

}  // namespace

TEST(PictureFit, LargestShapeKeepingRectangleThroughWholePixelSteps) {
    struct Row {
        int w, h, whole;
        SDL_Rect dst;
        int step, smooth;
    } rows[] = {
        // Filling: up by whole pixels to the first copy at least as large, then smoothly down.
        {1920, 1080, 0, {240, 0, 1440, 1080}, 2, 1},
        {1366, 768, 0, {171, 0, 1024, 768}, 2, 1},
        {2560, 1440, 0, {320, 0, 1920, 1440}, 3, 1},
        {1024, 768, 0, {0, 0, 1024, 768}, 2, 1},
        {800, 600, 0, {0, 0, 800, 600}, 1, 0},
        {1600, 1200, 0, {0, 0, 1600, 1200}, 2, 0},       // a whole scale: nearest alone
        {1700, 1200, 0, {50, 0, 1600, 1200}, 2, 0},
        {800, 1000, 0, {0, 200, 800, 600}, 1, 0},        // taller than the picture: bars above and below
        {1000, 700, 0, {33, 0, 933, 700}, 2, 1},
        {640, 480, 0, {0, 0, 640, 480}, 1, 1},           // below one copy: a smooth step down
        {500, 600, 0, {0, 112, 500, 375}, 1, 1},
        // Whole pixels only: the largest whole scale, centred; below one copy a plain fit.
        {1920, 1080, 1, {560, 240, 800, 600}, 1, 0},
        {1366, 768, 1, {283, 84, 800, 600}, 1, 0},
        {2560, 1440, 1, {480, 120, 1600, 1200}, 2, 0},
        {1700, 1300, 1, {50, 50, 1600, 1200}, 2, 0},
        {800, 600, 1, {0, 0, 800, 600}, 1, 0},
        {640, 480, 1, {0, 0, 640, 480}, 1, 0},
        {900, 500, 1, {117, 0, 666, 500}, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << (r.whole ? " whole" : " fill"));
        SdlPictureFit fit = SdlFitPicture(r.w, r.h, r.whole);
        EXPECT_EQ(fit.dst.x, r.dst.x);
        EXPECT_EQ(fit.dst.y, r.dst.y);
        EXPECT_EQ(fit.dst.w, r.dst.w);
        EXPECT_EQ(fit.dst.h, r.dst.h);
        EXPECT_EQ(fit.step, r.step);
        EXPECT_EQ(fit.smooth, r.smooth);
    }
}

TEST(PictureFit, WindowPointsMapBackToBackScreenPixels) {
    struct Row {
        int w, h, whole;
        int wx, wy;
        int x, y;  // -1, -1 on a bar
    } rows[] = {
        {1920, 1080, 0, 240, 0, 0, 0},        {1920, 1080, 0, 1679, 1079, 799, 599},
        {1920, 1080, 0, 960, 540, 400, 300},  {1920, 1080, 0, 239, 540, -1, -1},
        {1920, 1080, 0, 1680, 540, -1, -1},   {1366, 768, 0, 171, 767, 0, 599},
        {1366, 768, 0, 1194, 0, 799, 0},      {1366, 768, 0, 170, 10, -1, -1},
        {1920, 1080, 1, 560, 240, 0, 0},      {1920, 1080, 1, 1359, 839, 799, 599},
        {1920, 1080, 1, 1360, 500, -1, -1},   {1920, 1080, 1, 700, 239, -1, -1},
        {2560, 1440, 1, 481, 121, 0, 0},      {2560, 1440, 1, 482, 122, 1, 1},
        {800, 600, 0, 0, 0, 0, 0},            {800, 600, 0, 799, 599, 799, 599},
        {800, 600, 0, 800, 0, -1, -1},        {640, 480, 0, 639, 479, 798, 598},
        {640, 480, 0, 320, 240, 400, 300},    {800, 1000, 0, 0, 199, -1, -1},
        {800, 1000, 0, 0, 200, 0, 0},         {800, 1000, 0, 10, 799, 10, 599},
        {800, 1000, 0, 10, 800, -1, -1},      {1920, 1080, 0, -5, 100, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << (r.whole ? " whole" : " fill") << " at "
                                        << r.wx << "," << r.wy);
        int x = 12345, y = 12345;
        int on = SdlPicturePoint(SdlFitPicture(r.w, r.h, r.whole), r.wx, r.wy, &x, &y);
        EXPECT_EQ(x, r.x);
        EXPECT_EQ(y, r.y);
        EXPECT_EQ(on, r.x >= 0 ? 1 : 0);
    }
}

// A full white picture fills 1440 x 1080 of a 1920 x 1080 window, black
// bars either side; whole pixels only, it shows at 1x in the middle, at
// once when switched, though nothing new was drawn.
TEST_F(SdlTest, PictureFillsTheWindowOrKeepsToWholePixels) {
    ResizeWindow(1920, 1080);
    FillBox(0, 0, 800, 600, 0xFFFFFF, 1);
    ASSERT_EQ(FlipScreen(), 0);
    int w, h;
    std::vector<unsigned> px = ReadWholeWindow(&w, &h);
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1080);
    SDL_Rect lit = LitArea(px, w, h);
    EXPECT_EQ(lit.x, 240);
    EXPECT_EQ(lit.y, 0);
    EXPECT_EQ(lit.w, 1440);
    EXPECT_EQ(lit.h, 1080);
    int white = static_cast<int>(std::count(px.begin(), px.end(), 0xFFFFFFu));
    EXPECT_EQ(white, 1440 * 1080);

    ASSERT_EQ(FlipScreen(), 0);  // the same picture: nothing to present
    SetPictureScaling(1);
    ASSERT_EQ(FlipScreen(), 0);
    px = ReadWholeWindow(&w, &h);
    lit = LitArea(px, w, h);
    EXPECT_EQ(lit.x, 560);
    EXPECT_EQ(lit.y, 240);
    EXPECT_EQ(lit.w, 800);
    EXPECT_EQ(lit.h, 600);
    SetPictureScaling(0);
}

// One-pixel white columns, 9 px apart so each meets the 1.8x scale at
// another phase: each must come out as bright and as wide as the others.
// Nearest-neighbour at 1.8x would make some one pixel wide and some two;
// a single smooth step up would blur some to a dim smear.
TEST_F(SdlTest, FilledPictureStaysSharpAndEven) {
    ResizeWindow(1920, 1080);
    const int first = 100, gap = 9, count = 10;
    for (int i = 0; i < count; ++i) FillBox(first + i * gap, 0, first + i * gap + 1, 600, 0xFFFFFF, 1);
    ASSERT_EQ(FlipScreen(), 0);
    int w, h;
    std::vector<unsigned> px = ReadWholeWindow(&w, &h);
    const int row = 540 * w;
    int smallest = 1 << 30, largest = 0;
    for (int i = 0; i < count; ++i) {
        // The window's pixels around the column's place, 1.8 px to each back-screen pixel.
        int centre = 240 + ((first + i * gap) * 18 + 9) / 10;
        int sum = 0, peak = 0;
        for (int x = centre - 4; x <= centre + 4; ++x) {
            sum += Grey(px[row + x]);
            peak = std::max(peak, static_cast<int>(Grey(px[row + x])));
        }
        SCOPED_TRACE(testing::Message() << "column " << first + i * gap << ": sum " << sum << ", peak " << peak);
        EXPECT_GE(peak, 230);
        smallest = std::min(smallest, sum);
        largest = std::max(largest, sum);
    }
    EXPECT_LE(largest * 100, smallest * 125) << "widths from " << smallest << " to " << largest;
}

TEST_F(SdlTest, ScalingChosenBeforeTheStartIsKept) {
    EndLibrary();
    SetPictureScaling(1);
    ASSERT_EQ(StartLibrary(), 0) << PlatformError();
    SelectBackScreen();
    ResizeWindow(1366, 768);
    SdlPictureFit fit = SdlCurrentFit();
    EXPECT_EQ(fit.dst.x, 283);
    EXPECT_EQ(fit.dst.w, 800);
    SetPictureScaling(0);
    fit = SdlCurrentFit();
    EXPECT_EQ(fit.dst.x, 171);
    EXPECT_EQ(fit.dst.w, 1024);
}

// Events in window coordinates come back in back-screen pixels through the
// scaling in effect; leaving the window or losing the focus lets go.
TEST_F(SdlTest, MouseIsReadInBackScreenPixels) {
    auto move = [](int x, int y) {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        PumpMessages();
    };
    auto button = [](Uint8 which, bool down) {
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.x = 960;
        e.button.y = 540;
        SDL_PushEvent(&e);
        PumpMessages();
    };
    int x = 0, y = 0;
    EXPECT_EQ(ReadMouse(&x, &y), 0);
    EXPECT_EQ(x, -1);  // never seen
    EXPECT_EQ(y, -1);

    ResizeWindow(1920, 1080);
    move(1679, 1079);
    EXPECT_EQ(ReadMouse(&x, &y), 0);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    move(100, 540);  // on a bar
    ReadMouse(&x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_RIGHT, true);
    button(SDL_BUTTON_MIDDLE, true);
    EXPECT_EQ(ReadMouse(&x, &y), 3);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    button(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(ReadMouse(&x, &y), 2);

    SetPictureScaling(1);  // the same window point is another pixel now
    EXPECT_EQ(ReadMouse(&x, &y), 2);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    move(561, 241);
    ReadMouse(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    SetPictureScaling(0);

    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    PumpMessages();
    EXPECT_EQ(ReadMouse(&x, &y), 2);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PumpMessages();
    EXPECT_EQ(ReadMouse(nullptr, nullptr), 0);
}

// Shown = the mode's own choice (windowed shows it, full screen hides it)
// or a menu's request.
TEST_F(SdlTest, CursorFollowsTheModeUnlessAMenuWantsIt) {
    auto shown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
    auto toggle = [] {
        PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
        PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
        PumpMessages();
    };
    EXPECT_TRUE(shown());
    toggle();
    ASSERT_EQ(SdlIsFullscreen(), 1);
    EXPECT_FALSE(shown());
    ShowMouseCursor(1);
    EXPECT_TRUE(shown());
    toggle();
    toggle();
    EXPECT_TRUE(shown()) << "full screen again, the menu still open";
    ShowMouseCursor(0);
    EXPECT_FALSE(shown());
    toggle();
    EXPECT_TRUE(shown());

    // Asked before the start.
    EndLibrary();
    SetWindowedMode(0);
    ShowMouseCursor(1);
    ASSERT_EQ(StartLibrary(), 0) << PlatformError();
    EXPECT_TRUE(shown());
    ShowMouseCursor(0);
    EXPECT_FALSE(shown());
    SetWindowedMode(1);
}

// The picture kept after a presentation comes back unchanged at 100 % and
// dimmed at 40 %, over a cleared screen and over the tile layer's grid;
// the grid drawn again afterwards is whole and bright.
TEST_F(SdlTest, KeptPictureComesBackAtAnyBrightness) {
    std::vector<unsigned> tile(50 * 50, 0xFF30A0F0u);
    WritePng(Path("tile.png"), 50, 50, tile.data());
    int t = LoadImage("tile.png", 0);
    ASSERT_GE(t, 0) << PlatformError();
    auto drawGrid = [t] {
        ClearScreen();
        for (int y = 0; y < 600; y += 50)
            for (int x = 0; x < 800; x += 50) DrawImage(x, y, t, 1);
    };
    EXPECT_EQ(DrawKeptPicture(100), -1) << "nothing kept yet";

    FillBox(0, 0, 800, 600, MakeColor(200, 100, 50), 1);
    FillBox(10, 10, 20, 20, MakeColor(255, 255, 255), 1);
    ASSERT_EQ(FlipScreen(), 0);
    ASSERT_EQ(PumpMessages(), 0);
    KeepScreenPicture();

    struct Case {
        int brightness;
        unsigned body, spot;
    } cases[] = {{100, 0xC86432, 0xFFFFFF}, {40, 0x502814, 0x666666}, {0, 0x000000, 0x000000}};
    for (const Case& c : cases) {
        for (int overGrid = 0; overGrid < 2; ++overGrid) {
            SCOPED_TRACE(testing::Message() << c.brightness << "%" << (overGrid ? " over the grid" : ""));
            if (overGrid) drawGrid();
            else ClearScreen();
            ASSERT_EQ(DrawKeptPicture(c.brightness), 0);
            ASSERT_EQ(FlipScreen(), 0);
            ReadScreen();
            for (auto [x, y, want] : {std::tuple{400, 300, c.body}, {799, 599, c.body}, {15, 15, c.spot}}) {
                unsigned got = Pixel(x, y);
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 1)
                        << "pixel " << x << "," << y << ": " << std::hex << got;
            }
            drawGrid();
            ASSERT_EQ(FlipScreen(), 0);
            ReadScreen();
            EXPECT_EQ(Pixel(15, 15), 0x30A0F0u);
            EXPECT_EQ(Pixel(400, 300), 0x30A0F0u);
        }
    }
}

TEST_F(SdlTest, RequestQuitClosesAsTheWindowDoes) {
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(RequestQuit(), 0);
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(FlipScreen(), -1);
    EXPECT_EQ(PumpMessages(), -1);
}
