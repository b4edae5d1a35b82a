// The back screen, boxes, the window's close and full-screen keys, prompts.
#include <chrono>
#include <cstdlib>
#include <string>

#include "sdl_test_support.h"

namespace {

bool IsBlack(unsigned rgb) { return rgb == 0; }

}  // namespace

TEST_F(SdlTest, BackScreenKeepsItsPictureUntilCleared) {
    FillBox(100, 100, 110, 110, MakeColor(10, 200, 30), 1);
    ASSERT_EQ(FlipScreen(), 0);
    ASSERT_EQ(FlipScreen(), 0);
    ReadScreen();
    EXPECT_EQ(Pixel(105, 105), 0x0AC81Eu);
    EXPECT_EQ(CountPixels(0, 0, 800, 600, IsBlack), 800 * 600 - 100);

    ASSERT_EQ(ClearScreen(), 0);
    ReadScreen();
    EXPECT_EQ(CountPixels(0, 0, 800, 600, IsBlack), 800 * 600);
}

TEST_F(SdlTest, FillBoxLeavesOutTheRightAndBottomEdges) {
    FillBox(10, 20, 14, 23, 0xFFFFFF, 1);
    FillBox(30, 30, 40, 36, 0xFF0000, 0);
    FillBox(50, 50, 50, 60, 0x00FF00, 1);  // empty: no width
    ReadScreen();
    auto white = [](unsigned c) { return c == 0xFFFFFF; };
    auto red = [](unsigned c) { return c == 0xFF0000; };
    EXPECT_EQ(CountPixels(10, 20, 14, 23, white), 4 * 3);
    EXPECT_EQ(CountPixels(0, 0, 800, 600, white), 4 * 3);
    // The outline runs along the first and last columns and rows inside.
    EXPECT_EQ(CountPixels(30, 30, 40, 36, red), 2 * 10 + 2 * 4);
    EXPECT_EQ(CountPixels(31, 31, 39, 35, IsBlack), 8 * 4);
    EXPECT_EQ(CountPixels(0, 0, 800, 600, red), 2 * 10 + 2 * 4);
    EXPECT_EQ(CountPixels(40, 25, 60, 70, IsBlack), 20 * 45);
}

TEST_F(SdlTest, MakeColorPacksRedGreenBlue) {
    EXPECT_EQ(MakeColor(0x12, 0x34, 0x56), 0x123456u);
    EXPECT_EQ(MakeColor(255, 255, 255), static_cast<unsigned>(COLOR_WHITE));
    FillBox(0, 0, 1, 1, MakeColor(255, 255, 255), 1);
    ReadScreen();
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
}

TEST_F(SdlTest, EveryKindOfCloseIsFinal) {
    struct Case {
        const char* name;
        void (*push)();
    };
    const Case cases[] = {
        {"quit", [] { SDL_Event e = {}; e.type = SDL_QUIT; SDL_PushEvent(&e); }},
        {"close box", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"Alt+F4", [] { PushKey(SDL_SCANCODE_F4, true, KMOD_LALT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(PumpMessages(), 0);
        ASSERT_EQ(FlipScreen(), 0);
        c.push();
        EXPECT_EQ(PumpMessages(), -1);
        EXPECT_EQ(PumpMessages(), -1);
        EXPECT_EQ(FlipScreen(), -1);
        EXPECT_EQ(FlipScreen(), -1);
        auto start = std::chrono::steady_clock::now();
        WaitAnyKey();  // returns at once: nobody is left to press a key
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        Restart();
    }
}

TEST_F(SdlTest, AltEnterTogglesFullScreenWithoutReachingTheGame) {
    ASSERT_EQ(SdlIsFullscreen(), 0);
    PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(SdlIsFullscreen(), 1);
    EXPECT_EQ(IsKeyDown(28), 0);
    PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(SdlIsFullscreen(), 0);

    // Drawing still reaches the back screen after the switches.
    FillBox(0, 0, 2, 2, 0x123456, 1);
    ASSERT_EQ(FlipScreen(), 0);
    ReadScreen();
    EXPECT_EQ(Pixel(1, 1), 0x123456u);
}

TEST_F(SdlTest, FullScreenStartsWhenAsked) {
    SetWindowedMode(0);
    Restart();
    EXPECT_EQ(SdlIsFullscreen(), 1);
    SetWindowedMode(1);
}

// Noise on a shared machine can only make the flips slower, so a lower
// bound is safe: a flip that does not wait would make 30 of them take
// next to nothing.
TEST_F(SdlTest, FlipScreenWaitsForTheNextSixtiethOfASecond) {
    ASSERT_EQ(FlipScreen(), 0);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) ASSERT_EQ(FlipScreen(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
}

TEST_F(SdlTest, PromptWithoutADisplayCountsAsNo) {
    const char* display = getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(AskYesNo("起動オプション", "ウィンドウモードで起動しますか？", "はい", "いいえ"), 0);
    ShowNotice("終了方法", "Alt + F4で終了できます。", "OK");  // must simply return
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}
