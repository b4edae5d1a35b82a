// The title menu, the play scene's timer and HUD, and the outcome screens,
// driven through the real frame loop on the fake platform.
#include <gtest/gtest.h>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "fixture_media.h"
#include "harness.h"
#include "platform/platform.h"
#include "world/stage_map.h"

namespace {

class Scenes : public FixtureGame {
protected:
    void SetUp() override {
        FixtureGame::SetUp();
        ASSERT_EQ(GameStartUp(), 0);
    }
    // Runs passes of the main loop with these keys held.
    void Passes(int n, const std::vector<int>& keys = {}) {
        ClearKeyScript();
        HoldKeys(keys);
        for (int i = 0; i < n; ++i) ASSERT_EQ(GameFramePass(), 0);
    }
    // From the title: `downs` presses of Down, then Space.
    void StartGame(int downs) {
        SetKeyScript([downs](long long tick) -> std::vector<int> {
            if (tick < 2 * downs + 2 && tick % 2 == 0) return {KEY_DOWN};
            if (tick >= 2 * downs + 3) return {KEY_SPACE};
            return {};
        });
        ASSERT_EQ(GameState.scene, SCENE_TITLE);
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_PLAY);
        Passes(1);  // the first play pass applies the pending restart
    }
    void PutEnemyOnPlayer() {
        EnemyPool[0] = EnemySlot{};
        EnemyPool[0].active = 1;
        EnemyPool[0].kind = KIND_BLOCK;
        EnemyPool[0].x = PlayerState.x;
        EnemyPool[0].y = PlayerState.y;
        EnemyPool[0].hp = 1;
    }
    // A miss, its screen pass; returns the scene it leads to.
    int Miss() {
        PutEnemyOnPlayer();
        Passes(1);
        EXPECT_EQ(GameState.scene, SCENE_MISS);
        Passes(1);
        return GameState.scene;
    }
    void Retry() {
        Passes(1, {KEY_Z});
        EXPECT_EQ(GameState.scene, SCENE_PLAY);
        Passes(1);
    }
    int Plays(int handle) { return FakePlayCount(handle); }
};

TEST_F(Scenes, MenuWrapsMovesOncePerPressAndBothKeysCancel) {
    std::vector<int> arrowY;
    SetKeyScript([&](long long tick) -> std::vector<int> {
        for (int i = 0; i < FakePresentedDrawCount(); ++i)
            if (FakePresentedDraw(i)->handle == Assets.arrowImage &&
                FakePresentedDraw(i)->op == FAKE_DRAW_IMAGE)
                arrowY.push_back(FakePresentedDraw(i)->y);
        if (tick >= 2 && tick <= 5) return {KEY_UP};  // held: moves once
        if (tick == 7 || tick == 9) return {KEY_DOWN};
        if (tick == 11) return {KEY_UP, KEY_DOWN};
        if (tick >= 14) return {KEY_SPACE};
        return {};
    });
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(GameState.difficulty, DIFFICULTY_NORMAL);
    EXPECT_EQ(GameState.lives, 7);
    EXPECT_EQ(Plays(Assets.selectSound), 5);
    // Arrow after each title pass: up wraps to the bottom, down wraps to the top.
    // The title's first presentation is tick 2, so arrowY[k] is the arrow
    // drawn after the keys of tick k + 2.
    ASSERT_GE(arrowY.size(), 12u);
    EXPECT_EQ(arrowY[0], 445);
    EXPECT_EQ(arrowY[3], 445);
    EXPECT_EQ(arrowY[5], 295);
    EXPECT_EQ(arrowY[7], 345);
    EXPECT_EQ(arrowY[9], 345);
    EXPECT_EQ(FakeDefaultFontSize(), 20);
    EXPECT_EQ(GameState.stageIndex, 0);
    EXPECT_EQ(mapLength, 41);
    EXPECT_TRUE(FakeIsLooping(Assets.musicSound));
    EXPECT_FALSE(FakeIsLooping(Assets.titleCallSound));
}

TEST_F(Scenes, SpaceHeldOnEntryKeepsThePreviousDifficulty) {
    GameState.difficulty = DIFFICULTY_HARD;
    SetKeyScript([](long long) -> std::vector<int> { return {KEY_SPACE}; });
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(GameState.difficulty, DIFFICULTY_HARD);
    EXPECT_EQ(GameState.lives, 3);
}

TEST_F(Scenes, LivesAfterMissesByDifficulty) {
    struct Case {
        int downs;
        int missesToGameOver;  // 0: never within 12
        std::vector<int> livesShown;
    } cases[] = {
        {0, 0, {100, 100, 100}},
        {1, 7, {7, 6, 5, 4, 3, 2, 1}},
        {2, 3, {3, 2, 1}},
        {3, 1, {1}},
    };
    for (const Case& c : cases) {
        ResetWorld(folder);
        ASSERT_EQ(GameStartUp(), 0);
        StartGame(c.downs);
        int misses = 0;
        std::vector<int> shown;
        while (misses < 12) {
            shown.push_back(GameState.lives);
            ++misses;
            if (Miss() != SCENE_RETRY_MISS) break;
            Retry();
        }
        if (c.missesToGameOver == 0) {
            EXPECT_EQ(misses, 12);
            EXPECT_EQ(GameState.lives, 100);
        } else {
            EXPECT_EQ(misses, c.missesToGameOver) << c.downs;
            EXPECT_EQ(GameState.scene, SCENE_MISS) << "game over stays on the miss screen";
        }
        shown.resize(std::min(shown.size(), c.livesShown.size()));
        EXPECT_EQ(shown, c.livesShown);
    }
}

TEST_F(Scenes, ScoreReturnsToTheStageStartAfterAFailureAndIsKeptAfterAClear) {
    StartGame(1);
    GameState.score = 5;
    PlayerState.x = 5000;  // past the goal line
    Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_CLEAR);
    Passes(100);
    ASSERT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_EQ(GameState.stageIndex, 1);
    EXPECT_EQ(GameState.score, 5);
    Passes(5);
    EXPECT_EQ(GameState.score, 5) << "nothing subtracted after a clear";

    // Escape: the points of the attempt are taken back on the next pass.
    GameState.score = 9;
    Passes(1, {KEY_ESCAPE});
    Passes(1);
    EXPECT_EQ(GameState.score, 5);
    // A miss.
    GameState.score = 8;
    ASSERT_EQ(Miss(), SCENE_RETRY_MISS);
    Retry();
    EXPECT_EQ(GameState.score, 5);
    // A time-up.
    GameState.score = 7;
    GameState.timerEndSeconds = FrameClock.nowSeconds - 1;
    Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_TIMEUP);
    Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_RETRY_TIMEUP);
    Retry();
    EXPECT_EQ(GameState.score, 5);
}

TEST_F(Scenes, TimeRunsOutAfter200SecondsWithOneTickPerCountdownSecond) {
    StartGame(1);
    int startMs = FrameClock.lastTick;
    std::vector<std::pair<int, int>> ticks;  // (timeLeft, sound handle)
    while (GameState.scene == SCENE_PLAY) {
        long long before = FakeSoundEventCount();
        Passes(1);
        for (long long i = before; i < FakeSoundEventCount(); ++i)
            if (FakeSoundEventAt(i)->op == FAKE_SOUND_PLAY)
                ticks.push_back({GameState.timeLeft, FakeSoundEventAt(i)->handle});
        ASSERT_LT(FrameClock.lastTick - startMs, 202000);
    }
    EXPECT_EQ(GameState.scene, SCENE_TIMEUP);
    EXPECT_GT(FrameClock.lastTick - startMs, 199000);
    std::vector<std::pair<int, int>> expected;
    for (int t = 10; t >= 0; --t)
        expected.push_back({t, t == 0 ? Assets.time3Sound : t <= 3 ? Assets.time2Sound : Assets.time1Sound});
    EXPECT_EQ(ticks, expected);
}

// On the last life the time-up is a game over, shown four seconds from the
// pass the time ran out in.
TEST_F(Scenes, ATimeUpOnTheLastLifeShowsTheGameOverFromThatPass) {
    StartGame(3);  // Very Hard
    while (GameState.scene == SCENE_PLAY) Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_TIMEUP);
    int entry = FrameClock.lastTick;
    int lastOnGameOver = 0;
    int passes = 0;
    while (GameState.scene == SCENE_TIMEUP && passes < 1000) {
        lastOnGameOver = FrameClock.lastTick;
        Passes(1);
        ++passes;
    }
    EXPECT_EQ(GameState.scene, SCENE_TITLE);
    EXPECT_LE(lastOnGameOver - entry, 4000);
    EXPECT_GT(FrameClock.lastTick - entry, 4000);
}

// A pass that comes late (the machine stalled a second) moves the world a
// tenth of a second at most.
TEST_F(Scenes, AStalledPassMovesTheWorldATenthOfASecondAtMost) {
    StartGame(1);
    Passes(5, {KEY_RIGHT});
    float x = PlayerState.x;
    Passes(1, {KEY_RIGHT});
    EXPECT_NEAR(PlayerState.x - x, 200.0f / 30.0f, 0.2f) << "an ordinary pass: 33 or 34 ms";
    FakeSetTicks(FakeTicks() + 60);
    x = PlayerState.x;
    Passes(1, {KEY_RIGHT});
    EXPECT_NEAR(PlayerState.x - x, 20.0f, 0.01f);
}

TEST_F(Scenes, LaterOutcomesOfAPassWin) {
    StartGame(1);
    // A contact and the goal in one pass: the goal wins.
    PutEnemyOnPlayer();
    PlayerState.x = 5000;
    EnemyPool[0].x = 5000;
    Passes(1);
    EXPECT_EQ(GameState.scene, SCENE_CLEAR);

    // The goal and the time-up in one pass: the time-up wins.
    ResetWorld(folder);
    ASSERT_EQ(GameStartUp(), 0);
    StartGame(1);
    PlayerState.x = 5000;
    GameState.timerEndSeconds = FrameClock.nowSeconds - 1;
    Passes(1);
    EXPECT_EQ(GameState.scene, SCENE_TIMEUP);

    // Escape in that pass restarts the stage instead.
    ResetWorld(folder);
    ASSERT_EQ(GameStartUp(), 0);
    StartGame(1);
    PutEnemyOnPlayer();
    GameState.timerEndSeconds = FrameClock.nowSeconds - 1;
    Passes(1, {KEY_ESCAPE});
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_EQ(GameState.restartApplied, 0);
}

TEST_F(Scenes, TimedScreensWaitStrictlyLongerThanTheirTime) {
    StartGame(3);  // Very Hard: the first miss is a game over
    PlayerState.x = 5000;
    Passes(1);
    int entry = GameState.sceneEntryTick;
    int lastOnClear = 0;
    while (GameState.scene == SCENE_CLEAR) {
        lastOnClear = FrameClock.lastTick;
        Passes(1);
    }
    EXPECT_LE(lastOnClear - entry, 3000);
    EXPECT_GT(FrameClock.lastTick - entry, 3000);
    EXPECT_LE(FrameClock.lastTick - entry, 3034);

    Passes(1);
    PutEnemyOnPlayer();
    Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_MISS);
    entry = FrameClock.lastTick;  // the contact's pass: the game over is timed from it
    EXPECT_EQ(GameState.sceneEntryTick, entry);
    Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_MISS);
    int lastOnGameOver = 0;
    while (GameState.scene == SCENE_MISS) {
        lastOnGameOver = FrameClock.lastTick;
        Passes(1);
    }
    EXPECT_EQ(GameState.scene, SCENE_TITLE);
    EXPECT_LE(lastOnGameOver - entry, 4000);
    EXPECT_GT(FrameClock.lastTick - entry, 4000);
    EXPECT_EQ(Plays(Assets.missSound), 1) << "once per game over";
    EXPECT_EQ(GameState.stageIndex, 0);
}

TEST_F(Scenes, RetryButtonSharesTheJumpLatch) {
    StartGame(1);
    // Hit in mid-jump with Up held: the latch is still set on the retry screen.
    Passes(1, {KEY_UP});
    ASSERT_EQ(GameState.jumpLatch, 1);
    PutEnemyOnPlayer();
    Passes(1, {KEY_UP});
    Passes(1, {KEY_UP});
    ASSERT_EQ(GameState.scene, SCENE_RETRY_MISS);
    Passes(3, {KEY_Z});
    EXPECT_EQ(GameState.scene, SCENE_RETRY_MISS) << "Z must be released first";
    Passes(1);
    Passes(1, {KEY_Z, KEY_UP});
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    // Up held from the retry press on: no jump until it is released.
    Passes(40, {KEY_UP});
    EXPECT_EQ(PlayerState.gravityOn, 0);
    Passes(1);
    Passes(1, {KEY_UP});
    EXPECT_EQ(PlayerState.gravityOn, 1);
}

TEST_F(Scenes, ClearingStageTenReturnsToTheTitleAndTheNextGameStartsAtOne) {
    StartGame(1);
    GameState.stageIndex = 9;
    PlayerState.x = 5000;
    Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_CLEAR);
    for (int i = 0; i < 100 && GameState.scene == SCENE_CLEAR; ++i) Passes(1);
    EXPECT_EQ(GameState.scene, SCENE_TITLE);
    EXPECT_EQ(GameState.stageIndex, 0);
    FakeReleaseAllKeys();
    StartGame(0);
    EXPECT_EQ(mapLength, 41) << "stage 1";
    EXPECT_EQ(GameState.score, 0);
}

TEST_F(Scenes, HudShowsTimeLivesAndScore) {
    StartGame(1);
    GameState.score = 12;
    Passes(1);
    std::vector<std::string> texts;
    bool lifeIcon = false;
    for (int i = 0; i < FakePresentedDrawCount(); ++i) {
        const FakeDraw* d = FakePresentedDraw(i);
        if (d->op == FAKE_TEXT_DEFAULT) {
            texts.push_back(d->text);
            EXPECT_EQ(d->color, 0xFFFFFFu);
            EXPECT_EQ(d->fontSize, 20);
        }
        if (d->op == FAKE_DRAW_IMAGE && d->handle == Assets.lifeImages[7]) {
            lifeIcon = true;
            EXPECT_EQ(d->x, 115);
            EXPECT_EQ(d->y, 25);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Time : 200", "PlayerHP : ", "Score : 12"}));
    EXPECT_TRUE(lifeIcon);
}

}  // namespace
