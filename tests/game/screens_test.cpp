// What each scene draws and plays, and the bookkeeping of every change of
// scene, row by row against the game's own tables, through the real frame
// loop on the fake platform.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/fonts.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "fixture_media.h"
#include "harness.h"
#include "platform/platform.h"
#include "world/stage_map.h"

namespace {

typedef std::vector<std::string> Rows;

// A handle as a reader of the tables names it: the picture or sound file,
// or which of the game's fonts.
std::string HandleName(int handle) {
    if (handle == fontLarge) return "large";
    if (handle == fontMedium) return "medium";
    if (handle == fontSmall) return "small";
    std::string file = FakeHandleFile(handle);
    size_t cut = file.find_last_of("\\/");
    return cut == std::string::npos ? file : file.substr(cut + 1);
}

std::string Colour(unsigned c) {
    char s[16];
    snprintf(s, sizeof s, "#%06X", c & 0xFFFFFFu);
    return s;
}

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string Describe(const FakeDraw& d) {
    switch (d.op) {
    case FAKE_DRAW_IMAGE:
        return "image " + HandleName(d.handle) + " " + At(d.x, d.y) +
               (d.transparent ? " transparent" : " opaque");
    case FAKE_DRAW_IMAGE_EX:
        return "imageEx " + HandleName(d.handle) + " " + At(d.x, d.y) +
               (d.transparent ? " transparent" : " opaque") + (d.mirror ? " mirrored" : "");
    case FAKE_FILL_BOX:
        return "box " + At(d.x, d.y) + "-" + At(d.x2, d.y2) + " " + Colour(d.color);
    case FAKE_TEXT_FONT:
        return "text " + HandleName(d.handle) + " " + At(d.x, d.y) + " " + Colour(d.color) + " " + d.text;
    case FAKE_TEXT_DEFAULT:
        return "text default" + std::to_string(d.fontSize) + " " + At(d.x, d.y) + " " + Colour(d.color) +
               " " + d.text;
    }
    return "?";
}

Rows PresentedRows() {
    Rows rows;
    for (int i = 0; i < FakePresentedDrawCount(); ++i) rows.push_back(Describe(*FakePresentedDraw(i)));
    return rows;
}

// The rows from the first one that starts with `first` on.
Rows From(const Rows& rows, const std::string& first) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].rfind(first, 0) == 0) return Rows(rows.begin() + i, rows.end());
    return {};
}

std::string DescribeSound(const FakeSoundEvent& e) {
    if (e.op == FAKE_SOUND_STOP) return "stop " + HandleName(e.handle);
    return "play " + HandleName(e.handle) + (e.mode == PLAY_LOOP ? " loop" : " once");
}

// The sounds started and stopped since event `first`.
Rows SoundsSince(long long first) {
    Rows sounds;
    for (long long i = first; i < FakeSoundEventCount(); ++i)
        sounds.push_back(DescribeSound(*FakeSoundEventAt(i)));
    return sounds;
}

const Rows kTitleTexts = {
    "text medium 10,10 #FFFFFF お知らせ：色々仕様変更しました。詳しくはHPにて。",
    "text medium 10,40 #FFFFFF Ver.1.8",
    "text small 30,485 #FFFFFF ↑↓キーで切り替え、スペースキーでモード決定",
    "text small 30,505 #FFFFFF ←→ボタンで左右に移動、Cキーでダッシュ",
    "text small 30,525 #FFFFFF ↑ボタンでジャンプ、Xキーで弾丸発射",
};

// The title's picture with the cursor on `cursor`.
Rows TitleFrame(int cursor) {
    const char* labels[] = {"Easy mode（簡単）", "Nomal mode（普通）", "Hard mode（難しい）",
                            "Very Hard mode（神級）"};
    Rows rows = {"image title1.png 0,0 opaque"};
    for (int i = 0; i < 4; ++i)
        rows.push_back("text default20 " + At(i == cursor ? 300 : 280, 300 + 50 * i) + " #FFFFFF " +
                       labels[i]);
    rows.push_back("image arrow.png " + At(270, 295 + 50 * cursor) + " transparent");
    rows.insert(rows.end(), kTitleTexts.begin(), kTitleTexts.end());
    return rows;
}

// Keeps the presented frame when it is a title frame.
void CollectTitleFrame(std::vector<Rows>* frames) {
    if (!frames || FakePresentedDrawCount() == 0) return;
    Rows rows = PresentedRows();
    if (rows[0] == "image title1.png 0,0 opaque") frames->push_back(rows);
}

class Screens : public FixtureGame {
protected:
    void SetUp() override {
        FixtureGame::SetUp();
        ASSERT_EQ(GameStartUp(), 0);
    }
    // One pass of the main loop with these keys held; returns the sounds
    // started and stopped in it.
    Rows Pass(const std::vector<int>& keys = {}) {
        ClearKeyScript();
        HoldKeys(keys);
        long long before = FakeSoundEventCount();
        EXPECT_EQ(GameFramePass(), 0);
        return SoundsSince(before);
    }
    // From the title into play: `downs` presses of Down, then Space, then
    // the first play pass. The title's frames go to `titleFrames`.
    void StartGame(int downs, std::vector<Rows>* titleFrames = nullptr) {
        long long entry = FakeTicks();
        SetKeyScript([downs, entry, titleFrames](long long tick) -> std::vector<int> {
            CollectTitleFrame(titleFrames);
            long long t = tick - entry;  // the title's first pass reads the keys of t = 2
            if (t >= 3 && t < 2 * downs + 3 && t % 2 == 1) return {KEY_DOWN};
            if (t >= 2 * downs + 4) return {KEY_SPACE};
            return {};
        });
        ASSERT_EQ(GameState.scene, SCENE_TITLE);
        ASSERT_EQ(GameFramePass(), 0);
        ClearKeyScript();
        ASSERT_EQ(GameState.scene, SCENE_PLAY);
        Pass();  // the first play pass applies the pending restart
    }
    // Sets the stage timer so that the next pass shows `seconds` left.
    void SetTimeLeftForNextPass(int seconds) {
        // The next pass reads the clock after one more presentation.
        GameState.timerEndSeconds = static_cast<int>((FakeTicks() + 1) * 1000 / 60 / 1000) + seconds;
    }
    void PutEnemyOnPlayer() {
        EnemyPool[0] = EnemySlot{};
        EnemyPool[0].active = 1;
        EnemyPool[0].kind = KIND_BLOCK;
        EnemyPool[0].x = PlayerState.x;
        EnemyPool[0].y = PlayerState.y;
        EnemyPool[0].hp = 1;
    }
};

TEST_F(Screens, TitleDrawsItsTableAndPlaysItsCalls) {
    std::vector<Rows> frames;
    SetKeyScript([&frames](long long tick) -> std::vector<int> {
        CollectTitleFrame(&frames);
        if (tick == 3) return {KEY_DOWN};
        if (tick >= 5) return {KEY_SPACE};
        return {};
    });
    long long first = FakeSoundEventCount();
    ASSERT_EQ(GameFramePass(), 0);
    ClearKeyScript();
    EXPECT_EQ(frames, (std::vector<Rows>{TitleFrame(0), TitleFrame(1), TitleFrame(1)}));
    EXPECT_EQ(SoundsSince(first), (Rows{"play titlecall1.wav loop", "play select.wav once",
                                        "stop titlecall1.wav", "play music01.wav loop"}));
    EXPECT_EQ(GameState.difficulty, DIFFICULTY_NORMAL);
}

// After a game over the title comes back with the cursor on Easy, whatever
// the last game was, and a new game sounds its own game over again.
TEST_F(Screens, EveryTitleEntryStartsAFreshMenuAndAFreshGame) {
    std::vector<Rows> frames;
    StartGame(3, &frames);  // Very Hard
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], TitleFrame(0));
    EXPECT_EQ(frames.back(), TitleFrame(3));
    PutEnemyOnPlayer();
    Pass();
    while (GameState.scene == SCENE_MISS) Pass();
    ASSERT_EQ(GameState.scene, SCENE_TITLE);
    ASSERT_EQ(FakePlayCount(Assets.missSound), 1);

    frames.clear();
    StartGame(3, &frames);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], TitleFrame(0)) << "the cursor starts on Easy again";
    EXPECT_EQ(GameState.difficulty, DIFFICULTY_VERY_HARD);
    PutEnemyOnPlayer();
    Pass();
    Pass();
    EXPECT_EQ(FakePlayCount(Assets.missSound), 2) << "a new game sounds its game over";
}

TEST_F(Screens, ClosingTheWindowOnTheTitleStillSetsUpAGame) {
    GameState.score = 9;
    GameState.stageStartScore = 4;
    GameState.retryPenalty = 3;
    GameState.timerStarted = 1;
    GameState.gameOverSoundLatch = 5;
    GameState.countdownLatch[3] = 2;
    FakeCloseAtTick(4);  // after two title passes
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_EQ(GameState.lives, 100);
    EXPECT_EQ(GameState.score, 0);
    EXPECT_EQ(GameState.stageStartScore, 0);
    EXPECT_EQ(GameState.retryPenalty, 0);
    EXPECT_EQ(GameState.timerStarted, 0);
    EXPECT_EQ(GameState.gameOverSoundLatch, 0);
    EXPECT_EQ(GameState.countdownLatch[3], 0);
    EXPECT_EQ(mapLength, 41);
    EXPECT_TRUE(FakeIsLooping(Assets.musicSound));
    EXPECT_FALSE(FakeIsLooping(Assets.titleCallSound));
    EXPECT_NE(GameFramePass(), 0) << "the main loop ends at its next test";
}

// The HUD is laid out for the default font at 20 px, however the title was
// left: Space held from its first pass, or the window closed before any.
TEST_F(Screens, PlayStartsWithTheDefaultFontAt20WhateverEndedTheTitle) {
    SetKeyScript([](long long) -> std::vector<int> { return {KEY_SPACE}; });
    ASSERT_EQ(GameFramePass(), 0);
    ClearKeyScript();
    EXPECT_EQ(FakeDefaultFontSize(), 20);
    Pass();
    Pass();
    Rows hud = From(PresentedRows(), "image up.png");
    ASSERT_GE(hud.size(), 4u);
    EXPECT_EQ(hud[1].rfind("text default20 20,7 ", 0), 0u) << hud[1];

    ResetWorld(folder);
    ASSERT_EQ(GameStartUp(), 0);
    FakeCloseAtTick(2);  // the title's first presentation fails
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_EQ(FakeDefaultFontSize(), 20);
}

TEST_F(Screens, HudRowsAndLifeIconByDifficulty) {
    struct Case {
        int downs;
        int lives;  // -1: as the game set them
        const char* icon;
    } cases[] = {
        {0, -1, "life100.png"}, {1, -1, "life7.png"}, {1, 2, "life2.png"},
        {2, -1, "life3.png"},   {3, -1, "life1.png"},
    };
    for (const Case& c : cases) {
        ResetWorld(folder);
        ASSERT_EQ(GameStartUp(), 0);
        StartGame(c.downs);
        if (c.lives >= 0) GameState.lives = c.lives;
        GameState.score = 12;
        Pass();
        ASSERT_EQ(GameState.scene, SCENE_PLAY);
        Rows expected = {
            "image up.png 0,0 transparent",
            "text default20 20,7 #FFFFFF Time : " + std::to_string(GameState.timeLeft),
            "text default20 20,27 #FFFFFF PlayerHP : ",
            "text default20 200,7 #FFFFFF Score : 12",
            std::string("image ") + c.icon + " 115,25 transparent",
        };
        EXPECT_EQ(From(PresentedRows(), "image up.png"), expected) << c.downs << " " << c.lives;
        EXPECT_GE(GameState.timeLeft, 199);
    }
}

// The last ten seconds: each second's numeral on every pass of that second,
// its tick on the first pass only.
TEST_F(Screens, CountdownNumeralOnEveryPassOfItsSecond) {
    StartGame(1);
    GameState.timerEndSeconds = FrameClock.nowSeconds + 12;
    int passesAt[13] = {};
    Rows ticks;
    while (GameState.scene == SCENE_PLAY) {
        Rows sounds = Pass();
        int t = GameState.timeLeft;
        ASSERT_GE(t, 0);
        ASSERT_LE(t, 12);
        ++passesAt[t];
        Rows hud = From(PresentedRows(), "image up.png");
        ASSERT_GE(hud.size(), 5u);
        Rows countdown(hud.begin() + 5, hud.end());
        Rows expected;
        if (t <= 10) expected.push_back("image time" + std::to_string(t) + ".png 350,200 transparent");
        EXPECT_EQ(countdown, expected) << "second " << t << ", pass " << passesAt[t];
        for (const std::string& s : sounds) ticks.push_back(std::to_string(t) + " " + s);
    }
    EXPECT_EQ(GameState.scene, SCENE_TIMEUP);
    for (int t = 1; t <= 10; ++t) EXPECT_GE(passesAt[t], 29) << t;
    Rows expectedTicks;
    for (int t = 10; t >= 0; --t)
        expectedTicks.push_back(std::to_string(t) + (t == 0 ? " play time3.wav once"
                                                     : t <= 3 ? " play time2.wav once"
                                                              : " play time1.wav once"));
    EXPECT_EQ(ticks, expectedTicks);
}

TEST_F(Screens, ClearScreenStopsTheMusicRefillsLivesAndMovesOn) {
    StartGame(1);  // Normal
    GameState.lives = 2;
    GameState.score = 6;
    PlayerState.x = 5000;  // past the goal line
    EXPECT_EQ(Pass(), (Rows{"play clear.wav once"}));
    ASSERT_EQ(GameState.scene, SCENE_CLEAR);
    EXPECT_EQ(Pass(), (Rows{"stop music01.wav"}));
    EXPECT_EQ(PresentedRows(), (Rows{"box 0,0-800,600 #FFFFFF", "text large 80,200 #5080FF COUSE CLEAR!"}));
    EXPECT_EQ(GameState.lives, 7);
    EXPECT_EQ(GameState.stageStartScore, 6);
    EXPECT_EQ(GameState.timeLeft, 200);
    Rows last;
    while (GameState.scene == SCENE_CLEAR) last = Pass();
    EXPECT_EQ(last, (Rows{"stop music01.wav", "play music01.wav loop"}));
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_EQ(GameState.stageIndex, 1);
    EXPECT_EQ(mapLength, 42);
    EXPECT_EQ(GameState.timerStarted, 0);
}

// The miss and time-up screens: what the failing pass plays and draws,
// the screen it leads to, and the sounds of the retry press.
TEST_F(Screens, FailureScreensByDifficultyAndCause) {
    const Rows retrySounds = {"stop music01.wav", "play titlecall1.wav loop"};
    const Rows gameOverRow = {"text large 130,200 #FF0000 GAME OVER"};
    struct Case {
        int downs;
        int lives;  // -1: as the game set them
        bool timeUp;
        int next;
        int livesAfter;
        Rows firstSounds;
        Rows firstRows;
        Rows nextRows;
    } cases[] = {
        {0, -1, false, SCENE_RETRY_MISS, 100, retrySounds, {}, {"image title2.png 0,0 opaque"}},
        {0, -1, true, SCENE_RETRY_TIMEUP, 100, retrySounds, {}, {"image title5.png 0,0 opaque"}},
        {1, -1, false, SCENE_RETRY_MISS, 6, retrySounds, {}, {"image title2.png 0,0 opaque"}},
        {2, -1, true, SCENE_RETRY_TIMEUP, 2, retrySounds, {}, {"image title5.png 0,0 opaque"}},
        {1, 1, false, SCENE_MISS, 1, {"stop music01.wav", "play miss.wav once"}, gameOverRow, gameOverRow},
        {2, 1, true, SCENE_TIMEUP, 1, {"stop music01.wav", "play miss.wav once"}, gameOverRow, gameOverRow},
        {3, -1, true, SCENE_TIMEUP, 1, {"stop music01.wav", "play miss.wav once"}, gameOverRow, gameOverRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.downs << (c.timeUp ? " time-up" : " miss"));
        ResetWorld(folder);
        ASSERT_EQ(GameStartUp(), 0);
        StartGame(c.downs);
        if (c.lives >= 0) GameState.lives = c.lives;
        if (c.timeUp)
            GameState.timerEndSeconds = FrameClock.nowSeconds - 1;
        else
            PutEnemyOnPlayer();
        Pass();
        ASSERT_EQ(GameState.scene, c.timeUp ? SCENE_TIMEUP : SCENE_MISS);
        EXPECT_EQ(Pass(), c.firstSounds);
        EXPECT_EQ(PresentedRows(), c.firstRows);
        EXPECT_EQ(GameState.scene, c.next);
        EXPECT_EQ(GameState.lives, c.livesAfter);
        EXPECT_EQ(Pass(), c.next == SCENE_MISS || c.next == SCENE_TIMEUP ? Rows{"stop music01.wav"} : Rows{});
        EXPECT_EQ(PresentedRows(), c.nextRows);
        if (c.next == SCENE_RETRY_MISS || c.next == SCENE_RETRY_TIMEUP) {
            EXPECT_EQ(Pass({KEY_Z}), (Rows{"stop titlecall1.wav", "play music01.wav loop"}));
            EXPECT_EQ(GameState.scene, SCENE_PLAY);
        }
    }
}

// What the miss and time-up screens and Escape do to the books.
TEST_F(Screens, FailuresResetTheCountdownButEscapeKeepsIt) {
    StartGame(1);
    const int second = 5;
    SetTimeLeftForNextPass(second);
    EXPECT_EQ(Pass(), (Rows{"play time1.wav once"}));
    ASSERT_EQ(GameState.timeLeft, second);
    ASSERT_EQ(GameState.countdownLatch[second], 1);

    // Escape: a new attempt, but the second already ticked stays silent.
    GameState.score = 4;
    Pass({KEY_ESCAPE});
    EXPECT_EQ(PresentedRows(), Rows{}) << "the Escape pass ends with a stage load";
    EXPECT_GE(GameState.countdownLatch[second], 1);
    EXPECT_EQ(GameState.retryPenalty, 4);
    Pass();
    EXPECT_EQ(GameState.score, 0);
    Rows restart = PresentedRows();
    ASSERT_FALSE(restart.empty());
    EXPECT_EQ(restart[0], "image up.png 0,0 transparent") << "the restart pass shows the HUD on black";
    SetTimeLeftForNextPass(second);
    EXPECT_EQ(Pass(), Rows{});
    ASSERT_EQ(GameState.timeLeft, second);

    // A miss resets every latch and the attempt's books.
    GameState.score = 3;
    PutEnemyOnPlayer();
    Pass();
    Pass();
    ASSERT_EQ(GameState.scene, SCENE_RETRY_MISS);
    for (int t = 0; t <= 10; ++t) EXPECT_EQ(GameState.countdownLatch[t], 0) << t;
    EXPECT_EQ(GameState.retryPenalty, 3);
    EXPECT_EQ(GameState.timerStarted, 0);
    EXPECT_EQ(GameState.restartApplied, 0);
    EXPECT_EQ(GameState.timeLeft, 200);
    Pass({KEY_Z});
    Pass();
    EXPECT_EQ(GameState.score, 0);
    SetTimeLeftForNextPass(second);
    EXPECT_EQ(Pass(), Rows{"play time1.wav once"}) << "the same second ticks again";

    // So does a time-up.
    GameState.timerEndSeconds = FrameClock.nowSeconds - 1;
    Pass();
    ASSERT_EQ(GameState.scene, SCENE_TIMEUP);
    Pass();
    for (int t = 0; t <= 10; ++t) EXPECT_EQ(GameState.countdownLatch[t], 0) << t;
}

}  // namespace
