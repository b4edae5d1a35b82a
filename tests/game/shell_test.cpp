// Start-up, the frame loop and its clock, the dispatch and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/fonts.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "fixture_media.h"
#include "harness.h"
#include "platform/platform.h"

namespace {

class Shell : public FixtureGame {};

TEST_F(Shell, EachPassPresentsTwiceAndACloseEndsWithZero) {
    GameState.scene = 7;  // not a scene: passes only clear and present
    FakeCloseAtTick(41);
    EXPECT_EQ(GameMain(), 0);
    // One presentation before the first pass, then two per pass.
    EXPECT_EQ(FakeTicks(), 41);
    EXPECT_EQ(FakePresentedDrawCount(), 0) << "an unknown scene draws nothing";
}

int MillisAtTick(long long tick) { return static_cast<int>(tick * 1000 / 60); }

TEST_F(Shell, ClockDeltaIsCappedButTicksFollowTheClock) {
    ASSERT_EQ(GameStartUp(), 0);
    GameState.scene = 3;
    ASSERT_EQ(GameFramePass(), 0);
    // The first pass comes one presentation after start-up; the clock is
    // read between the pass's two presentations.
    EXPECT_FLOAT_EQ(FrameClock.deltaSeconds, MillisAtTick(1) / 1000.0f);
    EXPECT_EQ(FrameClock.lastTick, MillisAtTick(1));
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_FLOAT_EQ(FrameClock.deltaSeconds, (MillisAtTick(3) - MillisAtTick(1)) / 1000.0f);
    EXPECT_EQ(FrameClock.lastTick, MillisAtTick(3));
    FakeSetTicks(FakeTicks() + 600);  // a 10-second stall
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_FLOAT_EQ(FrameClock.deltaSeconds, MAX_DELTA_SECONDS);
    EXPECT_EQ(FrameClock.lastTick, MillisAtTick(605)) << "the tick still follows the clock";
    EXPECT_EQ(FrameClock.nowSeconds, MillisAtTick(605) / 1000);
    GameState.timerEndSeconds = 250;
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(GameState.timeLeft, 250 - FrameClock.nowSeconds);
}

TEST_F(Shell, PromptAnswersChooseTheMode) {
    FakeSetPromptAnswer(1);
    ASSERT_EQ(GameStartUp(), 0);
    EXPECT_EQ(FakePromptCount(), 1);
    EXPECT_STREQ(FakePromptCaption(0), "起動オプション");
    EXPECT_EQ(FakeWindowedMode(), 1);
    ResetWorld(folder);
    FakeSetPromptAnswer(0);
    ASSERT_EQ(GameStartUp(), 0);
    EXPECT_EQ(FakePromptCount(), 2);
    EXPECT_STREQ(FakePromptCaption(1), "終了方法");
    EXPECT_EQ(FakeWindowedMode(), 0);
}

// --windowed and --fullscreen: no question, and what follows is what the
// same answer brings (full screen still shows how to quit).
TEST_F(Shell, AnswerGivenInAdvanceSkipsTheQuestion) {
    FakeSetPromptAnswer(0);  // would choose full screen, were it asked
    ASSERT_EQ(GameStartUp(WINDOW_MODE_WINDOWED), 0);
    EXPECT_EQ(FakePromptCount(), 0);
    EXPECT_EQ(FakeWindowedMode(), 1);
    ResetWorld(folder);
    FakeSetPromptAnswer(1);
    ASSERT_EQ(GameStartUp(WINDOW_MODE_FULL_SCREEN), 0);
    ASSERT_EQ(FakePromptCount(), 1);
    EXPECT_STREQ(FakePromptCaption(0), "終了方法");
    EXPECT_EQ(FakeWindowedMode(), 0);
}

TEST_F(Shell, StartUpLoadsTheWholeCatalogue) {
    ASSERT_EQ(GameStartUp(), 0);
    // The game's first 54 (block3 twice), then the English subtitle's band.
    EXPECT_EQ(FakeLoadCount(), 55) << "block3 is loaded twice";
    for (int row : {1, 2, 3}) {
        EXPECT_EQ(Assets.charaCells[row][0], 0);
        EXPECT_EQ(Assets.charaCells[row][1], 0);
    }
    EXPECT_STREQ(FakeHandleFile(Assets.countdownImages[10]), "media\\time10.png");
    EXPECT_STREQ(FakeHandleFile(Assets.lifeImages[8]), "media\\life100.png");
    EXPECT_STREQ(FakeHandleFile(Assets.titleCallSound), "media\\titlecall1.wav");
    EXPECT_STREQ(FakeHandleFile(Assets.charaCells[7][1]), "media\\block3.png");
}

// Every file of the data is required: without any one, start-up ends with
// -1 and one line that names it.
TEST_F(Shell, AnyMissingFileStopsStartUpNamingIt) {
    std::vector<std::string> files;
    for (const std::string& m : MediaFileNames()) files.push_back("media/" + m);
    for (int n = 1; n <= 10; ++n) files.push_back("MapData/stage" + std::to_string(n) + ".txt");
    ASSERT_EQ(files.size(), 64u);  // the game's first 63, and the English title's subtitle
    for (const std::string& f : files) {
        std::string path = folder + "/" + f;
        std::string moved = path + ".away";
        ASSERT_EQ(rename(path.c_str(), moved.c_str()), 0) << f;
        ResetWorld(folder);
        testing::internal::CaptureStderr();
        int result = GameMain();
        std::string err = testing::internal::GetCapturedStderr();
        rename(moved.c_str(), path.c_str());
        EXPECT_EQ(result, -1) << f;
        EXPECT_NE(err.find(f), std::string::npos) << f << " not named in: " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(FakeTicks(), 0) << "nothing presented for " << f;
    }
}

TEST_F(Shell, LivesForDifficultyTable) {
    const int table[][2] = {{DIFFICULTY_EASY, 100}, {DIFFICULTY_NORMAL, 7}, {DIFFICULTY_HARD, 3},
                            {DIFFICULTY_VERY_HARD, 1}, {4, 42}, {-1, 42}};
    for (const auto& row : table) {
        GameState.lives = 42;
        GameState.difficulty = row[0];
        LivesForDifficulty();
        EXPECT_EQ(GameState.lives, row[1]) << row[0];
    }
}

// The fonts, the sound voices and the strip cells as start-up asks for them.
TEST_F(Shell, FontsVoicesAndCellsAsAskedFor) {
    ASSERT_EQ(GameStartUp(), 0);
    struct Font {
        int handle;
        int size;
    } fonts[] = {{fontLarge, 90}, {fontMedium, 20}, {fontSmall, 15}};
    for (const Font& f : fonts) {
        EXPECT_STREQ(FakeHandleFile(f.handle), "メイリオ");
        EXPECT_EQ(FakeHandleHeight(f.handle), f.size);
    }
    const int sounds[] = {Assets.musicSound,     Assets.gunSound,        Assets.gun2Sound,
                          Assets.gun3Sound,      Assets.missSound,       Assets.clearSound,
                          Assets.jumpSound,      Assets.titleCallSound,  Assets.titleCall2Sound,
                          Assets.selectSound,    Assets.time1Sound,      Assets.time2Sound,
                          Assets.time3Sound};
    for (int s : sounds) EXPECT_EQ(FakeSoundVoices(s), 3) << FakeHandleFile(s);
    for (int row : {0, 4, 5, 6, 7}) {
        for (int cell : {0, 1}) {
            EXPECT_EQ(FakeHandleWidth(Assets.charaCells[row][cell]), 50) << row;
            EXPECT_EQ(FakeHandleHeight(Assets.charaCells[row][cell]), 50) << row;
        }
    }
}

}  // namespace
