// The pause menu over play: a pause of any length leaves no trace in the
// game, and every way through the menu by keyboard, pad and mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "core/play_field.h"
#include "fixture_media.h"
#include "harness.h"
#include "modes/snapshot.h"
#include "platform/platform.h"

namespace {

const int KEY_P = 25;
const int KEY_ENTER = 0x1C;
const int PAD_A = 0x10;
const int PAD_START = 0x10 << 6;

// One thing the player does in a menu: all let go for two presentations,
// then these keys, pad bits and mouse buttons held for two.
struct MenuStep {
    std::vector<int> keys;
    int pad;
    int mouseX, mouseY, mouseButtons;
};

// Drives the fake at every presentation: the keys of play, and while a
// menu is open its steps, one edge each.
struct Driver {
    std::vector<int> playKeys;
    int playPad = 0;
    bool inMenu = false;
    long long menuStart = 0;
    std::vector<MenuStep> steps;
    long long pauseTicks = 0;  // when set, P alone: down, up, down again after this many

    // What the menu showed: frames with the kept picture first, its
    // brightness, and whether Resume was written on them.
    int keptFrames = 0;
    unsigned keptBrightness = 0;
    bool resumeShown = false;

    int pointerHiddenFrames = 0;  // menu frames shown without the mouse pointer

    void Watch() {
        if (!inMenu || FakePresentedDrawCount() == 0 || FakePresentedDraw(0)->op != FAKE_KEPT_PICTURE) return;
        ++keptFrames;
        if (!FakeMouseCursorShown()) ++pointerHiddenFrames;
        keptBrightness = FakePresentedDraw(0)->color;
        for (int i = 0; i < FakePresentedDrawCount(); ++i)
            if (strcmp(FakePresentedDraw(i)->text, Text(TEXT_PAUSE_RESUME)) == 0) resumeShown = true;
    }

    long long requestPauseAt = -1;  // as a page hidden at this presentation

    void Apply(long long tick) {
        Watch();
        if (tick == requestPauseAt) FakeRequestPause();
        FakeReleaseAllKeys();
        FakeSetPadButtons(0);
        FakeSetMouse(-1, -1, 0);
        if (!inMenu) {
            for (int k : playKeys) FakeSetKey(k, 1);
            FakeSetPadButtons(playPad);
            return;
        }
        long long t = tick - menuStart;  // 1 at the pass that opens the menu
        if (pauseTicks) {
            // The run's keys stay held through the pause.
            for (int k : playKeys) FakeSetKey(k, 1);
            if (t <= 2 || t >= pauseTicks) FakeSetKey(KEY_P, 1);
            return;
        }
        // The opening press is held two presentations, then each step.
        if (t <= 2) {
            for (int k : playKeys) FakeSetKey(k, 1);
            FakeSetPadButtons(playPad);
            return;
        }
        long long i = (t - 3) / 4;
        if (i >= static_cast<long long>(steps.size()) || (t - 3) % 4 < 2) return;
        const MenuStep& s = steps[i];
        for (int k : s.keys) FakeSetKey(k, 1);
        FakeSetPadButtons(s.pad);
        FakeSetMouse(s.mouseX, s.mouseY, s.mouseButtons);
    }
    static void Hook(long long tick, void* self) { static_cast<Driver*>(self)->Apply(tick); }
};

class Pause : public ::testing::Test {
protected:
    Driver driver;

    void SetUp() override { StartFresh(); }
    // Program start, then a game on Easy from the title.
    void StartFresh() {
        ResetWorld(RepoDataFolder());
        FakeSetTickHook(Driver::Hook, &driver);
        ASSERT_EQ(GameStartUp(), 0);
        driver.playKeys = {KEY_SPACE};  // Easy, from the title
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_PLAY);
        driver.playKeys = {};
        ASSERT_EQ(GameFramePass(), 0);
    }
    void TearDown() override { FakeSetTickHook(nullptr, nullptr); }

    // One pass of the main loop that opens the menu with `open` held.
    int PassOpeningMenu(std::vector<int> openKeys, int openPad, std::vector<MenuStep> steps) {
        driver.inMenu = true;
        driver.menuStart = FakeTicks();
        driver.playKeys = openKeys;
        driver.playPad = openPad;
        driver.steps = steps;
        int r = GameFramePass();
        driver.inMenu = false;
        driver.playKeys = {};
        driver.playPad = 0;
        return r;
    }
};

// Stage 1's opening, after the stage prover's clear (passes, keys): over
// the first steps and into the walkers; then right and fire to the end.
struct RunStep {
    int passes;
    std::vector<int> keys;
};
const std::vector<RunStep> kStageOneRun = {
    {20, {KEY_RIGHT, KEY_C}}, {1, {KEY_RIGHT, KEY_UP, KEY_C}}, {15, {KEY_RIGHT, KEY_C}}, {4, {KEY_LEFT}},
    {4, {}}, {16, {KEY_RIGHT, KEY_C}}, {1, {KEY_RIGHT, KEY_UP, KEY_C}}, {27, {KEY_RIGHT, KEY_C}},
    {1, {KEY_RIGHT, KEY_UP, KEY_C}}, {31, {KEY_RIGHT, KEY_C}}, {4, {KEY_RIGHT}}, {12, {}},
    {1, {KEY_RIGHT, KEY_UP, KEY_C}}, {15, {KEY_RIGHT, KEY_C}}, {1, {KEY_RIGHT, KEY_X, KEY_C}},
    {1, {KEY_RIGHT, KEY_C}}, {1, {KEY_RIGHT, KEY_X, KEY_C}}, {1, {KEY_RIGHT, KEY_C}}, {4, {KEY_RIGHT}},
    {4, {}}, {1, {KEY_RIGHT, KEY_UP}}, {3, {KEY_RIGHT}}, {4, {}}, {4, {KEY_RIGHT, KEY_C}}, {4, {KEY_RIGHT}},
    {4, {}}, {4, {KEY_LEFT, KEY_C}}, {1, {KEY_RIGHT, KEY_UP}}, {3, {KEY_RIGHT}}, {4, {KEY_LEFT}},
    {32, {KEY_RIGHT, KEY_C}}, {4, {KEY_LEFT, KEY_C}}, {1, {KEY_RIGHT, KEY_UP}}, {3, {KEY_RIGHT}}, {4, {}},
    {8, {KEY_RIGHT, KEY_C}}, {1, {KEY_RIGHT, KEY_X, KEY_C}},
};

std::vector<int> RunKeys(int pass) {
    for (const RunStep& step : kStageOneRun) {
        if (pass < step.passes) return step.keys;
        pass -= step.passes;
    }
    if (pass % 6 < 2) return {KEY_RIGHT, KEY_X};
    return {KEY_RIGHT};
}

// The run above, one snapshot per pass; with a pause of pauseTicks
// presentations opened at pass pauseAt.
std::vector<GameSnapshot> RunWithPause(Driver* driver, int passes, int pauseAt, long long pauseTicks) {
    std::vector<GameSnapshot> trace;
    for (int i = 0; i < passes; ++i) {
        driver->playKeys = RunKeys(i);
        if (i == pauseAt) {
            driver->inMenu = true;
            driver->menuStart = FakeTicks();
            driver->pauseTicks = pauseTicks;
        }
        EXPECT_EQ(GameFramePass(), 0);
        driver->inMenu = false;
        GameSnapshot s;
        SaveGameSnapshot(&s);
        trace.push_back(s);
    }
    return trace;
}

TEST_F(Pause, APauseOfAnyLengthLeavesTheGameAsIfNoTimeHadPassed) {
    long long startTicks = FakeTicks();
    std::vector<GameSnapshot> plain = RunWithPause(&driver, 600, -1, 0);
    // Lengths of every remainder of 3 presentations: a millisecond is not a
    // whole number of them.
    for (long long pauseTicks : {1000LL, 38LL, 39LL}) {
        StartFresh();
        ASSERT_EQ(FakeTicks(), startTicks);
        std::vector<GameSnapshot> paused = RunWithPause(&driver, 600, 150, pauseTicks);
        ASSERT_GT(FakeTicks() - startTicks, 1200 + pauseTicks - 3) << "the menu really stayed up";
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(memcmp(&plain[i], &paused[i], sizeof(GameSnapshot)), 0)
                << "pass " << i << " differs after a pause of " << pauseTicks << " presentations";
    }
    // A run worth comparing: far along the stage, the timer past several
    // seconds, enemies on the field, shots fired.
    EXPECT_GT(plain.back().player.x, 2000.0f);
    EXPECT_LT(plain.back().gameState.timeLeft, 185);
    int enemiesSeen = 0, shotsSeen = 0;
    for (const GameSnapshot& s : plain) {
        for (const EnemySlot& e : s.enemies) enemiesSeen += e.active;
        for (const ShotSlot& shot : s.shots) shotsSeen += shot.active;
    }
    EXPECT_GT(enemiesSeen, 0);
    EXPECT_GT(shotsSeen, 0);
}

enum Outcome { RESUMED, RESTARTED, TO_TITLE, QUIT };

struct MenuPath {
    const char* name;
    std::vector<int> openKeys;
    int openPad;
    std::vector<MenuStep> steps;
    Outcome expected;
};

void PrintTo(const MenuPath& path, std::ostream* os) { *os << path.name; }

MenuStep Key(int k) { return MenuStep{{k}, 0, -1, -1, 0}; }
MenuStep PadBits(int bits) { return MenuStep{{}, bits, -1, -1, 0}; }
// A left click on the pause menu's row i (rows 40 px apart from y 200).
MenuStep ClickRow(int i) { return MenuStep{{}, 0, 340, 210 + 40 * i, 1}; }

const MenuStep kDown = Key(KEY_DOWN);
const MenuStep kEnter = Key(KEY_ENTER);
const MenuStep kPadDown = PadBits(PAD_DOWN);
const MenuStep kPadA = PadBits(PAD_A);
const MenuStep kSpace = Key(KEY_SPACE);

const MenuPath kMenuPaths[] = {
    {"EnterOnResume", {KEY_P}, 0, {kEnter}, RESUMED},
    {"PAgain", {KEY_P}, 0, {Key(KEY_P)}, RESUMED},
    {"EscapeResumesWithoutRestarting", {KEY_P}, 0, {Key(KEY_ESCAPE)}, RESUMED},
    {"PadStartThenA", {}, PAD_START, {kPadA}, RESUMED},
    {"PadStartThenB", {}, PAD_START, {PadBits(0x20)}, RESUMED},
    {"PadStartAgain", {}, PAD_START, {PadBits(PAD_START)}, RESUMED},
    {"MouseOnResume", {KEY_P}, 0, {ClickRow(0)}, RESUMED},
    {"RestartByKeys", {KEY_P}, 0, {kDown, kEnter}, RESTARTED},
    {"RestartByPad", {}, PAD_START, {kPadDown, kPadA}, RESTARTED},
    {"RestartByMouse", {KEY_P}, 0, {ClickRow(1)}, RESTARTED},
    {"SettingsAndBack", {KEY_P}, 0, {kDown, kDown, kEnter, Key(KEY_ESCAPE), Key(KEY_ESCAPE)}, RESUMED},
    {"TitleDeclined", {KEY_P}, 0, {kDown, kDown, kDown, kDown, kEnter, kEnter, Key(KEY_ESCAPE)}, RESUMED},
    // The title then runs its own loop, and Space starts a new game.
    {"TitleByKeys", {KEY_P}, 0, {kDown, kDown, kDown, kDown, kEnter, kDown, kEnter, kSpace}, TO_TITLE},
    {"TitleByPad", {}, PAD_START, {kPadDown, kPadDown, kPadDown, kPadDown, kPadA, kPadDown, kPadA, kSpace}, TO_TITLE},
    {"TitleByMouse", {KEY_P}, 0, {ClickRow(4), ClickRow(1), kSpace}, TO_TITLE},
    {"QuitByKeys", {KEY_P}, 0, {Key(KEY_UP), kEnter, kDown, kEnter}, QUIT},
    {"QuitByPad", {}, PAD_START, {PadBits(PAD_UP), kPadA, kPadDown, kPadA}, QUIT},
    {"QuitByMouse", {KEY_P}, 0, {ClickRow(5), ClickRow(1)}, QUIT},
};

class PauseMenuPaths : public Pause, public ::testing::WithParamInterface<MenuPath> {};

TEST_P(PauseMenuPaths, LeadWhereTheyShould) {
    const MenuPath& path = GetParam();
    float startX = PlayerState.x;
    driver.playKeys = {KEY_RIGHT};
    for (int i = 0; i < 30; ++i) ASSERT_EQ(GameFramePass(), 0);
    driver.playKeys = {};
    float movedX = PlayerState.x;
    ASSERT_GT(movedX, startX);
    int timeBefore = GameState.timeLeft;
    int titleCalls = FakePlayCount(Assets.titleCallSound);

    long long before = FakeTicks();
    int r = PassOpeningMenu(path.openKeys, path.openPad, path.steps);
    // An ordinary pass is two presentations; the menu's steps took more.
    ASSERT_GT(FakeTicks() - before, 2 + 2 * static_cast<long long>(path.steps.size())) << "the menu never opened";
    switch (path.expected) {
    case RESUMED:
        EXPECT_EQ(r, 0);
        EXPECT_EQ(GameState.scene, SCENE_PLAY);
        EXPECT_FLOAT_EQ(PlayerState.x, movedX) << "the stage went on from where it stood";
        EXPECT_EQ(GameState.timeLeft, timeBefore);
        break;
    case RESTARTED:
        EXPECT_EQ(r, 0);
        EXPECT_EQ(GameState.scene, SCENE_PLAY);
        EXPECT_FLOAT_EQ(PlayerState.x, startX) << "the stage began again";
        EXPECT_EQ(GameState.timeLeft, STAGE_SECONDS);
        break;
    case TO_TITLE:
        EXPECT_EQ(r, 0);
        EXPECT_EQ(FakePlayCount(Assets.titleCallSound), titleCalls + 1) << "the title came up";
        EXPECT_EQ(GameState.scene, SCENE_PLAY) << "and its Space started a new game";
        EXPECT_EQ(GameState.stageIndex, 0);
        EXPECT_EQ(FakeIsLooping(Assets.musicSound), 1);
        break;
    case QUIT:
        EXPECT_EQ(r, 1);
        EXPECT_EQ(FakeIsClosed(), 1);
        break;
    }
    if (path.expected != QUIT) {
        EXPECT_EQ(FakeIsClosed(), 0);
    }
    EXPECT_EQ(driver.pointerHiddenFrames, 0) << "the pointer shows while the menu does";
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseMenuPaths, ::testing::ValuesIn(kMenuPaths),
                         [](const ::testing::TestParamInfo<MenuPath>& info) { return std::string(info.param.name); });

TEST_F(Pause, TheMenuShowsOverTheDimmedLastFrameAndOnlyInPlay) {
    ASSERT_EQ(PassOpeningMenu({KEY_P}, 0, {MenuStep{{}, 0, -1, -1, 0}, kEnter}), 0);
    EXPECT_GT(driver.keptFrames, 2);
    EXPECT_EQ(driver.keptBrightness, 40u);
    EXPECT_TRUE(driver.resumeShown);

    // A page hidden while the title showed asks for nothing once play starts.
    GameState.scene = SCENE_TITLE;
    driver.requestPauseAt = FakeTicks() + 2;  // in the title's own loop
    driver.playKeys = {KEY_SPACE};
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_EQ(GameState.scene, SCENE_PLAY);
    driver.playKeys = {};
    long long started = FakeTicks();
    FakeCloseAtTick(started + 60);  // a menu that opened would wait for it
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(FakeTicks() - started, 2) << "an ordinary pass, no menu";
    FakeCloseAtTick(-1);

    // On a retry screen P does nothing: the scene's own rules hold there.
    GameState.scene = SCENE_RETRY_MISS;
    long long before = FakeTicks();
    driver.playKeys = {KEY_P};
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(FakeTicks() - before, 2) << "an ordinary pass, no menu";
}

}  // namespace
