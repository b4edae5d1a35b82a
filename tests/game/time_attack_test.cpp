// Records and time attack, played as a player would: the keys pressed as
// the screen asks for them, on the fixture's flat stages (holding right
// reaches the goal).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/snapshot.h"
#include "modes/time_attack.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "core/play_field.h"
#include "core/truncate.h"
#include "fixture_media.h"
#include "harness.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/time_attack.h"
#include "platform/platform.h"
#include "profile/records.h"

namespace {

const int KEY_ENTER = 0x1C;
const int PAD_A = PAD_BUTTON1;
const int PAD_B = PAD_BUTTON1 << 1;
const int PAD_START = PAD_BUTTON1 << 6;

// What the last presented frame says.
// A text of the tables up to its first blank: what a screen shows of it
// whatever fills the blank.
std::string Lead(TextName name) {
    std::string t = Text(name);
    return t.substr(0, t.find('%'));
}

std::string StageLabel(int n) {
    char label[32];
    snprintf(label, sizeof label, Text(TEXT_STAGE_N), n);
    return label;
}

bool Shows(const char* text);
// A headline: drawn whole, not as part of a line that names the screen.
bool ShowsHeadline(TextName name) {
    for (int i = 0; i < FakePresentedDrawCount(); ++i)
        if (strcmp(FakePresentedDraw(i)->text, Text(name)) == 0) return true;
    return false;
}
bool Shows(const std::string& text) { return Shows(text.c_str()); }

bool Shows(const char* text) {
    for (int i = 0; i < FakePresentedDrawCount(); ++i)
        if (strstr(FakePresentedDraw(i)->text, text)) return true;
    return false;
}

std::string Seconds3(int ms) {
    char s[32];
    snprintf(s, sizeof s, "%d.%03d s", ms / 1000, ms % 1000);
    return s;
}

// The player's hands: keyboard or pad. At each presentation the hook looks
// at the screen and presses what it asks for, one edge at a time.
struct Hands {
    bool pad = false;
    bool holdRight = false;      // in play
    int waitPasses = 0;          // in play, before holding right
    int escapeAtPass = -1;       // in play: the restart key, once
    int escapeHeld = 0;
    bool leaveRecords = false;   // on the records screen: back, else time attack
    bool enterOnEnd = false;     // on an attempt's end screen: Enter, try again
    int endScreens = 0;          // presentations of an end screen seen
    int recordsFrames = 0;       // presentations of the records screen seen
    std::vector<std::string> recordsSeen;  // each records screen's stage 1 row, as drawn
    bool newRecordSeen = false;
    bool yourBestSeen = false;
    long long tick = 0;

    void Press(int key, int padBits) {
        if ((tick / 2) % 2) return;  // down two presentations, up two
        if (pad) FakeSetPadButtons(padBits);
        else FakeSetKey(key, 1);
    }

    void Apply(long long t) {
        tick = t;
        FakeReleaseAllKeys();
        FakeSetPadButtons(0);
        if (ShowsHeadline(TEXT_RECORDS)) {
            ++recordsFrames;
            NoteRecordsRow();
            if (leaveRecords) Press(KEY_ESCAPE, PAD_B);
            else Press(KEY_ENTER, PAD_A);
            return;
        }
        if (GameState.scene == SCENE_ATTACK_END) {
            ++endScreens;
            if (enterOnEnd) Press(KEY_ENTER, PAD_A);
        }
        if (Shows(Lead(TEXT_NEW_RECORD))) newRecordSeen = true;
        if (Shows(Lead(TEXT_YOUR_BEST))) yourBestSeen = true;
        if (ShowsHeadline(TEXT_MENU_NORMAL)) {  // the title, in either language
            if (!leaveRecords) Press(KEY_R, PAD_START);
            return;
        }
        if (GameState.scene == SCENE_PLAY && Shows(Lead(TEXT_HUD_ATTACK))) {
            int pass = AttemptPasses();
            // Held over the two presentations around one pass's reads.
            if (pass == escapeAtPass && escapeHeld < 2) {
                FakeSetKey(KEY_ESCAPE, 1);
                ++escapeHeld;
                return;
            }
            if (holdRight && pass >= waitPasses) {
                if (pad) FakeSetPadButtons(PAD_RIGHT);
                else FakeSetKey(KEY_RIGHT, 1);
            }
        }
    }

    // The first figure drawn right of "Stage 1" on its line: yours.
    void NoteRecordsRow() {
        const FakeDraw* label = nullptr;
        for (int i = 0; i < FakePresentedDrawCount() && !label; ++i)
            if (StageLabel(1) == FakePresentedDraw(i)->text) label = FakePresentedDraw(i);
        if (!label) return;
        for (int i = 0; i < FakePresentedDrawCount(); ++i) {
            const FakeDraw* d = FakePresentedDraw(i);
            if (d->y != label->y || d->x <= label->x || !d->text[0]) continue;
            if (recordsSeen.empty() || recordsSeen.back() != d->text) recordsSeen.push_back(d->text);
            return;
        }
    }
    static void Hook(long long t, void* self) { static_cast<Hands*>(self)->Apply(t); }
};

class TimeAttackPlay : public FixtureGame {
protected:
    Hands hands;
    std::string data;
    const char* systemLanguage = "";  // the machine's locale at each program start

    void SetUp() override {
        FixtureGame::SetUp();
        data = MakeTempDataFolder() + "/player-data";
        StartGame();
    }
    // The tests that read the lines a replay or a file ends with read them
    // in English: the game starts again under an English locale.
    void StartInEnglish() {
        systemLanguage = "en_US.UTF-8";
        ASSERT_NO_FATAL_FAILURE(StartGame());
    }
    void TearDown() override {
        FakeSetTickHook(nullptr, nullptr);
        SetPlayerFolders(nullptr, nullptr);
        SetRunEndedHook(nullptr);
    }
    // Program start, as after the game was closed and opened again.
    void StartGame() {
        ResetWorld(folder);
        FakeSetSystemLanguage(systemLanguage);
        SetPlayerFolders((data + "-config").c_str(), data.c_str());
        KeepPlayersRuns();
        FakeSetTickHook(Hands::Hook, &hands);
        ASSERT_EQ(GameStartUp(), 0);
    }
    // Passes until the end screen of an attempt shows, then until the
    // records screen has been left for the title.
    void PlayOneClear() {
        hands.holdRight = true;
        for (int i = 0; i < 3000 && GameState.scene != SCENE_ATTACK_END; ++i) ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_ATTACK_END);
        ASSERT_EQ(TimeAttack.endOutcome, OUTCOME_CLEAR);
        hands.leaveRecords = true;
        for (int i = 0; i < 400 && GameState.scene != SCENE_TITLE; ++i) ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_TITLE);
        EXPECT_FALSE(TimeAttack.active);
    }
    std::string ReadData(const std::string& name) {
        std::ifstream in(data + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

class TimeAttackFlow : public TimeAttackPlay, public ::testing::WithParamInterface<bool> {};

// Title, records screen, time attack, the restart key, a clear, the end
// screen, the records screen again, the title: all by keys or all by pad.
TEST_P(TimeAttackFlow, FromTheTitleToARecordAndBack) {
    hands.pad = GetParam();
    hands.escapeAtPass = hands.pad ? -1 : 12;  // the pad has no restart button of its own
    ASSERT_EQ(GameFramePass(), 0);  // the title, the records screen, then Enter: time attack begins
    ASSERT_TRUE(TimeAttack.active);
    EXPECT_EQ(TimeAttack.stageNumber, 1);
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    ASSERT_NO_FATAL_FAILURE(PlayOneClear());

    EXPECT_TRUE(hands.newRecordSeen);
    int best = StageBestMs(StageHash(1));
    ASSERT_GT(best, 0);
    EXPECT_EQ(best, RecordedRun.timeMs);
    EXPECT_EQ(RecordedRun.outcome, OUTCOME_CLEAR);
    // Every attempt starts as the machine's runs do, the restarted one too.
    EXPECT_EQ(hands.escapeHeld, hands.pad ? 0 : 2);
    EXPECT_EQ(RecordedRun.start.frameCounter, 0);
    EXPECT_EQ(RecordedRun.start.difficulty, DIFFICULTY_EASY);
    EXPECT_EQ(RecordedRun.start.score, 0);
    // The screen after the clear shows it.
    ASSERT_FALSE(hands.recordsSeen.empty());
    EXPECT_EQ(hands.recordsSeen.front(), "--");
    EXPECT_EQ(hands.recordsSeen.back(), Seconds3(best));
    // Its run is kept, and it is the clear's.
    RunRecord* kept = new RunRecord;
    std::string text = ReadData("best-" + std::string(StageHash(1)) + "-a.run");
    char why[200];
    ASSERT_EQ(ParseRun(text.data(), static_cast<int>(text.size()), kept, why, sizeof why), 0) << why;
    EXPECT_EQ(kept->timeMs, best);
    EXPECT_EQ(kept->passCount, RecordedRun.passCount);
    delete kept;
}

INSTANTIATE_TEST_SUITE_P(KeysAndPad, TimeAttackFlow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Pad" : "Keyboard"; });

TEST_F(TimeAttackPlay, ARecordOutlivesARestartAndASlowerClearLeavesIt) {
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_NO_FATAL_FAILURE(PlayOneClear());
    int best = StageBestMs(StageHash(1));
    ASSERT_GT(best, 0);
    std::string keptRun = ReadData("best-" + std::string(StageHash(1)) + "-a.run");

    // The game closed and opened again: the record is read back and shown.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    hands = Hands{};
    hands.waitPasses = 20;  // two-thirds of a second lost at the start
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_FALSE(hands.recordsSeen.empty());
    EXPECT_EQ(hands.recordsSeen.front(), Seconds3(best));
    ASSERT_NO_FATAL_FAILURE(PlayOneClear());

    EXPECT_GT(RecordedRun.timeMs, best);
    EXPECT_FALSE(hands.newRecordSeen);
    EXPECT_TRUE(hands.yourBestSeen);
    EXPECT_EQ(StageBestMs(StageHash(1)), best);
    EXPECT_EQ(ReadData("best-" + std::string(StageHash(1)) + "-a.run"), keptRun);
    EXPECT_EQ(ReadData("best-" + std::string(StageHash(1)) + "-b.run"), "");
    EXPECT_EQ(hands.recordsSeen.back(), Seconds3(best));
}

// Your best run's ghost stands where that run stood, pass by pass, while
// the player, who waits a moment, falls behind it.
TEST_F(TimeAttackPlay, TheGhostIsDrawnWhereItsRunStood) {
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_NO_FATAL_FAILURE(PlayOneClear());
    RunRecord* ghost = new RunRecord;
    std::string text = ReadData("best-" + std::string(StageHash(1)) + "-a.run");
    char why[200];
    ASSERT_EQ(ParseRun(text.data(), static_cast<int>(text.size()), ghost, why, sizeof why), 0) << why;

    hands = Hands{};
    hands.waitPasses = 15;
    hands.holdRight = true;
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_TRUE(TimeAttack.active);
    EXPECT_EQ(TimeAttack.ghostChoice, GHOST_YOURS);
    int checked = 0, apart = 0;
    while (GameState.scene == SCENE_PLAY && checked < 3000) {
        ASSERT_EQ(GameFramePass(), 0);
        if (GameState.scene != SCENE_PLAY) break;
        int pass = AttemptPasses() - 1;  // the pass just drawn
        const RunPass& want = ghost->passes[pass < ghost->passCount ? pass : ghost->passCount - 1];
        int ghosts = 0;
        for (int i = 0; i < FakePresentedDrawCount(); ++i) {
            const FakeDraw* d = FakePresentedDraw(i);
            if (d->op != FAKE_IMAGE_TRANSLUCENT) continue;
            ++ghosts;
            EXPECT_EQ(d->x, TruncToInt(static_cast<float>(want.x) - cameraX)) << "pass " << pass;
            EXPECT_EQ(d->y, want.y) << "pass " << pass;
            EXPECT_GT(d->color, 0u);
            EXPECT_LT(d->color, 100u);
        }
        ASSERT_EQ(ghosts, 1) << "pass " << pass;
        if (TruncToInt(PlayerState.x) != want.x) ++apart;
        ++checked;
    }
    EXPECT_GT(checked, ghost->passCount);  // the player, later, still sees the ghost at the goal
    EXPECT_GT(apart, checked / 2);
    delete ghost;

    // No ghost chosen: your run is there and is not drawn.
    EndTimeAttack();
    FakeSetTickHook(nullptr, nullptr);
    StartTimeAttack(1, GHOST_NONE);
    EXPECT_EQ(TimeAttack.ghostPasses, 0) << "no ghost was chosen, though your run is kept";
    HoldKeys({KEY_RIGHT});
    for (int pass = 0; pass < 20; ++pass) {
        ASSERT_EQ(GameFramePass(), 0);
        for (int i = 0; i < FakePresentedDrawCount(); ++i)
            ASSERT_NE(FakePresentedDraw(i)->op, FAKE_IMAGE_TRANSLUCENT) << "a ghost drawn at pass " << pass;
    }
    EndTimeAttack();
}

// With no key of time attack pressed, a game is what it always was: no
// ghost and no time attack HUD, and its clear is a stage record too.
TEST_F(TimeAttackPlay, AnOrdinaryGameDrawsNothingNewAndItsClearsCount) {
    hands.leaveRecords = true;  // never opens the records
    FakeSetTickHook(nullptr, nullptr);
    SetKeyScript([](long long tick) -> std::vector<int> {
        if (tick < 4) return {KEY_SPACE};
        return {KEY_RIGHT};
    });
    for (int i = 0; i < 3000 && GameState.scene != SCENE_CLEAR; ++i) {
        ASSERT_EQ(GameFramePass(), 0);
        for (int d = 0; d < FakePresentedDrawCount(); ++d) {
            ASSERT_NE(FakePresentedDraw(d)->op, FAKE_IMAGE_TRANSLUCENT);
            ASSERT_EQ(strstr(FakePresentedDraw(d)->text, Lead(TEXT_HUD_ATTACK).c_str()), nullptr);
        }
    }
    ClearKeyScript();
    ASSERT_EQ(GameState.scene, SCENE_CLEAR);
    EXPECT_EQ(StageBestMs(StageHash(1)), RecordedRun.timeMs);
}

}  // namespace

namespace {

// A whole game on Easy, Right held through the ten flat stages, with a
// five-second pause in stage 3: the game's time runs from its first pass
// to the tenth clear without the pause, and its ten clears are kept as the
// record's runs.
TEST_F(TimeAttackPlay, AWholeGameIsTimedWithoutItsPausesAndKeepsItsTenRuns) {
    FakeSetTickHook(nullptr, nullptr);
    const long long kPauseTicks = 300;
    long long pauseAt = -1;
    SetKeyScript([&](long long tick) -> std::vector<int> {
        if (tick < 4) return {KEY_SPACE};
        if (pauseAt < 0 && GameState.stageIndex == 2 && GameState.scene == SCENE_PLAY) pauseAt = tick;
        if (pauseAt >= 0 && ((tick >= pauseAt && tick < pauseAt + 2) ||
                             (tick >= pauseAt + kPauseTicks && tick < pauseAt + kPauseTicks + 2)))
            return {KEY_RIGHT, 0x19};  // P
        return {KEY_RIGHT};
    });
    ASSERT_EQ(GameFramePass(), 0);  // the title, left at once
    ASSERT_EQ(GameState.scene, SCENE_PLAY);
    ASSERT_EQ(GameFramePass(), 0);  // the game's first pass
    int startTick = FrameClock.lastTick;
    long long startPresentation = FakeTicks();
    int clearTick = -1;
    for (int i = 0; i < 20000 && GameState.scene != SCENE_TITLE; ++i) {
        ASSERT_EQ(GameFramePass(), 0);
        if (GameState.scene == SCENE_CLEAR && GameState.stageIndex == STAGE_COUNT - 1 && clearTick < 0)
            clearTick = FrameClock.lastTick;
    }
    ClearKeyScript();
    ASSERT_GE(pauseAt, 0);
    ASSERT_GT(clearTick, 0);
    int gameMs = Records.gameMs[DIFFICULTY_EASY];
    EXPECT_EQ(gameMs, clearTick - startTick);
    long long presentedMs = (FakeTicks() - startPresentation) * 1000 / 60;
    EXPECT_GT(presentedMs - gameMs, kPauseTicks * 1000 / 60 - 100) << "the pause counted in the game's time";
    EXPECT_EQ(Records.gameMs[DIFFICULTY_NORMAL], 0);
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        char name[64];
        GameRunName(DIFFICULTY_EASY, Records.gameSlot[DIFFICULTY_EASY], n, name, sizeof name);
        std::string text = ReadData(name);
        RunRecord* run = new RunRecord;
        char why[200];
        ASSERT_EQ(ParseRun(text.data(), static_cast<int>(text.size()), run, why, sizeof why), 0) << name << ": " << why;
        EXPECT_EQ(run->outcome, OUTCOME_CLEAR) << name;
        EXPECT_STREQ(run->start.stage, StageHash(n)) << name;
        EXPECT_EQ(run->start.difficulty, DIFFICULTY_EASY) << name;
        delete run;
    }
}

}  // namespace

namespace {

// The machine's column: each stage's time as its shipped run claims it.
TEST(RecordsScreen, ShowsEachStagesMachineTimeFromItsRun) {
    ResetWorld(RepoDataFolder());
    ASSERT_EQ(GameStartUp(), 0);
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        std::ifstream in(RepoDataFolder() + "/runs/stage" + std::to_string(n) + ".run");
        std::string line;
        int ms = -1;
        while (std::getline(in, line))
            if (line.rfind("time-ms: ", 0) == 0) ms = std::stoi(line.substr(9));
        ASSERT_GT(ms, 0) << "stage " << n;
        EXPECT_EQ(MachineTimeMs(n), ms) << "stage " << n;
    }
    // As drawn, each on its stage's line.
    int shownRows = 0;
    struct Look {
        int found[STAGE_COUNT + 1] = {};
        int phase = 0;  // 0 title, 1 records seen
        static void Hook(long long tick, void* self) {
            Look* l = static_cast<Look*>(self);
            FakeReleaseAllKeys();
            if (ShowsHeadline(TEXT_RECORDS)) {
                for (int n = 1; n <= STAGE_COUNT; ++n) {
                    std::string label = StageLabel(n);
                    const FakeDraw* at = nullptr;
                    for (int i = 0; i < FakePresentedDrawCount() && !at; ++i)
                        if (label == FakePresentedDraw(i)->text) at = FakePresentedDraw(i);
                    std::string want = Seconds3(MachineTimeMs(n));
                    for (int i = 0; at && i < FakePresentedDrawCount(); ++i)
                        if (FakePresentedDraw(i)->y == at->y && want == FakePresentedDraw(i)->text) l->found[n] = 1;
                }
                l->phase = 1;
                if ((tick / 2) % 2 == 0) FakeSetKey(KEY_ESCAPE, 1);
            } else if (l->phase == 0 && (tick / 2) % 2 == 0) {
                FakeSetKey(KEY_R, 1);
            } else if (l->phase == 1) {
                FakeSetKey(KEY_SPACE, 1);  // back on the title: a game, and the pass returns
            }
        }
    } look;
    FakeSetTickHook(Look::Hook, &look);
    ASSERT_EQ(GameFramePass(), 0);
    FakeSetTickHook(nullptr, nullptr);
    EXPECT_EQ(look.phase, 1);
    for (int n = 1; n <= STAGE_COUNT; ++n) shownRows += look.found[n];
    EXPECT_EQ(shownRows, STAGE_COUNT);
}

}  // namespace

namespace {

// In time attack, P, Records in the pause menu, W: your best run plays
// through to its end panel; back in the pause menu and resumed, the
// attempt goes on from the very pass it was paused at.
struct Watcher {
    int phase = 0;  // 0 play, 1 pause menu, 2 records, 3 watching, 4 records again, 5 pause again, 6 play again
    int pauseAtPass = 20;
    bool endSeen = false;
    std::string endLine;
    long long tick = 0;

    bool Down() const { return (tick / 2) % 2 == 0; }
    void Apply(long long t) {
        tick = t;
        FakeReleaseAllKeys();
        FakeSetMouse(-1, -1, 0);
        bool records = ShowsHeadline(TEXT_RECORDS), pause = ShowsHeadline(TEXT_PAUSE);
        if (phase == 0 && GameState.scene == SCENE_PLAY && AttemptPasses() >= pauseAtPass) {
            FakeSetKey(0x19, 1);  // P, held over the pass that reads it
            if (pause) phase = 1;
        } else if (phase <= 1 && pause) {
            phase = 1;
            if (Down()) FakeSetMouse(340, 210 + 40 * 3, 1);  // Records
        } else if (phase <= 2 && records) {
            phase = 2;
            if (Down()) FakeSetKey(0x11, 1);  // W
        } else if (phase == 2 && !records) {
            phase = 3;
        } else if (phase == 3) {
            for (int i = 0; i < FakePresentedDrawCount(); ++i)
                if (strstr(FakePresentedDraw(i)->text, "as recorded")) endLine = FakePresentedDraw(i)->text;
            if (!endLine.empty() && Down()) FakeSetKey(KEY_ENTER, 1);
            if (records) phase = 4;
        } else if (phase == 4) {
            if (Down()) FakeSetKey(KEY_ESCAPE, 1);
            if (pause) phase = 5;
        } else if (phase == 5) {
            if (Down()) FakeSetKey(KEY_ESCAPE, 1);
            if (!pause) phase = 6;
        }
    }
    static void Hook(long long t, void* self) { static_cast<Watcher*>(self)->Apply(t); }
};

// Hands off for the pass that the watcher would pause: the twin's pass.
void LetGo(long long, void*) { FakeReleaseAllKeys(); }

TEST_F(TimeAttackPlay, YourBestWatchedFromThePauseMenuLeavesTheAttemptAsItWas) {
    // Twice from program start: the second attempt's 21st pass plain, then
    // with the watch inside it. Both must leave the same game.
    ASSERT_NO_FATAL_FAILURE(StartInEnglish());
    std::string firstData = data;
    GameSnapshot plain{}, watched{};
    TimeAttackRecord plainAttack{}, watchedAttack{};
    int plainPasses = 0;
    for (int twin = 0; twin < 2; ++twin) {
        if (twin == 1) {
            data = firstData + "-twin";
            hands = Hands{};
            ASSERT_NO_FATAL_FAILURE(StartGame());
        }
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_NO_FATAL_FAILURE(PlayOneClear());
        int best = StageBestMs(StageHash(1));
        hands = Hands{};
        hands.holdRight = true;
        ASSERT_EQ(GameFramePass(), 0);  // a new attempt
        ASSERT_TRUE(TimeAttack.active);
        for (int i = 0; i < 20; ++i) ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(AttemptPasses(), 20);
        if (twin == 0) {
            FakeSetTickHook(LetGo, nullptr);
            ASSERT_EQ(GameFramePass(), 0);
            SaveGameSnapshot(&plain);
            plainAttack = TimeAttack;
            plainPasses = AttemptPasses();
            continue;
        }
        Watcher watcher;
        FakeSetTickHook(Watcher::Hook, &watcher);
        ASSERT_EQ(GameFramePass(), 0);  // P: the menu, the records, the run, back
        SaveGameSnapshot(&watched);
        watchedAttack = TimeAttack;
        EXPECT_EQ(watcher.phase, 6);
        EXPECT_EQ(watcher.endLine, "stage 1: clear in " + Seconds3(best) + ", as recorded");
        EXPECT_EQ(GameState.scene, SCENE_PLAY);
        EXPECT_TRUE(TimeAttack.active);
        EXPECT_EQ(ReplayStatus(nullptr), REPLAY_OFF);
        // The pass after the resume is the attempt's 21st, one ordinary step on.
        EXPECT_EQ(AttemptPasses(), plainPasses);
    }
    FakeSetTickHook(nullptr, nullptr);
    EXPECT_EQ(plainPasses, 21);
    EXPECT_EQ(memcmp(&plainAttack, &watchedAttack, sizeof plainAttack), 0);
    EXPECT_EQ(watched.player.x, plain.player.x);
    EXPECT_EQ(watched.gameState.timeLeft, plain.gameState.timeLeft);
    EXPECT_EQ(memcmp(&plain, &watched, sizeof plain), 0) << "the watch left a trace in the attempt";
}

}  // namespace

namespace {

// What a watch of your best and the records screen would show: the run
// your record names, read as the watch reads it.
int WatchedBestMs(std::string* why = nullptr) {
    RunRecord* run = new RunRecord;
    char because[300] = "";
    int ms = LoadRecordRun(RECORD_RUN_YOURS, 1, 0, run, because, sizeof because) == 0 ? run->timeMs : -1;
    if (why) *why = because;
    delete run;
    return ms;
}

std::string RunName(char slot) { return "best-" + std::string(StageHash(1)) + "-" + slot + ".run"; }

class RecordsInStep : public TimeAttackPlay {
protected:
    // A first clear that waits twenty passes, then back at the title.
    void SlowClear() {
        hands = Hands{};
        hands.waitPasses = 20;
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_TRUE(TimeAttack.active);
        ASSERT_NO_FATAL_FAILURE(PlayOneClear());
    }
    // From the title, an attempt with Right held from its first pass.
    void FastClear() {
        hands = Hands{};
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_TRUE(TimeAttack.active);
        ASSERT_NO_FATAL_FAILURE(PlayOneClear());
    }
    void WriteData(const std::string& name, const std::string& text) {
        std::ofstream(data + "/" + name, std::ios::binary) << text;
    }
};

TEST_F(RecordsInStep, AFasterClearTakesTheOtherSlotAndLeavesTheFirstRunWhole) {
    ASSERT_NO_FATAL_FAILURE(SlowClear());
    int slow = StageBestMs(StageHash(1));
    std::string first = ReadData(RunName('a'));
    ASSERT_NE(first, "");
    ASSERT_NO_FATAL_FAILURE(FastClear());
    int fast = RecordedRun.timeMs;
    ASSERT_LT(fast, slow);
    EXPECT_TRUE(hands.newRecordSeen);
    EXPECT_EQ(StageBestMs(StageHash(1)), fast);
    EXPECT_EQ(FindStageRecord(StageHash(1))->slot, 'b');
    EXPECT_NE(ReadData("records.txt").find("stage " + std::string(StageHash(1)) + " " + std::to_string(fast) + " b\n"),
              std::string::npos) << ReadData("records.txt");
    EXPECT_EQ(ReadData(RunName('b')), ReadData("last-clear.txt"));
    EXPECT_EQ(ReadData(RunName('a')), first) << "the slot the old records named is not touched";
    EXPECT_EQ(hands.recordsSeen.back(), Seconds3(fast));
    EXPECT_EQ(WatchedBestMs(), fast);
}

TEST_F(RecordsInStep, ARunThatCannotBeWrittenRollsTheRecordBack) {
    ASSERT_NO_FATAL_FAILURE(SlowClear());
    int slow = StageBestMs(StageHash(1));
    std::string records = ReadData("records.txt");
    ASSERT_EQ(mkdir((data + "/" + RunName('b')).c_str(), 0755), 0);  // a folder where the run would go
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(FastClear());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_LT(RecordedRun.timeMs, slow);
    EXPECT_EQ(LastClearRecord(), -1);
    EXPECT_NE(err.find("tovak-action: the records could not be kept: "), std::string::npos) << err;
    EXPECT_FALSE(hands.newRecordSeen);
    EXPECT_EQ(StageBestMs(StageHash(1)), slow);
    EXPECT_EQ(FindStageRecord(StageHash(1))->slot, 'a');
    EXPECT_EQ(ReadData("records.txt"), records);
    EXPECT_EQ(hands.recordsSeen.back(), Seconds3(slow));
    EXPECT_EQ(WatchedBestMs(), slow);
}

// A kill after the faster run was written to the free slot and before
// the records were replaced: the old records name the old run, so the
// old best stands whole; the next record takes that slot again.
TEST_F(RecordsInStep, AKillBetweenTheRunAndTheRecordsLeavesTheOldBestWhole) {
    ASSERT_NO_FATAL_FAILURE(SlowClear());
    int slow = StageBestMs(StageHash(1));
    std::string stray = ReadData(RunName('a'));
    size_t at = stray.find("time-ms: ");
    ASSERT_NE(at, std::string::npos);
    stray.replace(at, stray.find('\n', at) - at, "time-ms: 1");
    WriteData(RunName('b'), stray);
    ASSERT_NO_FATAL_FAILURE(StartGame());  // the game opened again after the kill
    EXPECT_EQ(StageBestMs(StageHash(1)), slow);
    EXPECT_EQ(WatchedBestMs(), slow);
    ASSERT_NO_FATAL_FAILURE(FastClear());
    int fast = RecordedRun.timeMs;
    ASSERT_LT(fast, slow);
    EXPECT_EQ(StageBestMs(StageHash(1)), fast);
    EXPECT_EQ(FindStageRecord(StageHash(1))->slot, 'b');
    EXPECT_EQ(ReadData(RunName('b')), ReadData("last-clear.txt"));
    EXPECT_EQ(WatchedBestMs(), fast);
    EXPECT_EQ(hands.recordsSeen.back(), Seconds3(fast));
}

// The records name a run that is gone, or that is another stage's: the
// time still shows, the watch and the ghost refuse it by name, and the
// next record mends it.
TEST_F(RecordsInStep, ARecordWhoseRunIsMissingOrAnotherStagesIsShownButNotPlayed) {
    std::string otherStage;
    {
        std::ifstream in(RepoDataFolder() + "/runs/stage1.run", std::ios::binary);
        std::stringstream t;
        t << in.rdbuf();
        otherStage = t.str();
    }
    ASSERT_NE(otherStage, "");
    const struct {
        const char* what;
        bool runThere;
        const char* why;
    } cases[] = {
        {"missing", false, "-a.run: not found"},
        {"another stage's", true, "-a.run is a run of another stage"},
    };
    systemLanguage = "en_US.UTF-8";  // the refusals are read in English
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data = MakeTempDataFolder() + "/player-data";
        ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
        WriteData("records.txt", "tovak-records 1\nstage " + std::string(StageHash(1)) + " 99999 a\n");
        if (c.runThere) WriteData(RunName('a'), otherStage);
        hands = Hands{};
        ASSERT_NO_FATAL_FAILURE(StartGame());
        std::string why;
        EXPECT_EQ(WatchedBestMs(&why), -1);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        ASSERT_EQ(GameFramePass(), 0);  // the records screen, then time attack with your ghost
        ASSERT_FALSE(hands.recordsSeen.empty());
        EXPECT_EQ(hands.recordsSeen.front(), Seconds3(99999));
        ASSERT_TRUE(TimeAttack.active);
        EXPECT_EQ(TimeAttack.ghostChoice, GHOST_YOURS);
        EXPECT_EQ(TimeAttack.ghostPasses, 0) << "no ghost from a run that is not this stage's";
        ASSERT_NO_FATAL_FAILURE(PlayOneClear());
        int ms = RecordedRun.timeMs;
        EXPECT_EQ(StageBestMs(StageHash(1)), ms);
        EXPECT_EQ(FindStageRecord(StageHash(1))->slot, 'b');
        EXPECT_EQ(WatchedBestMs(), ms);
        EXPECT_EQ(hands.recordsSeen.back(), Seconds3(ms));
    }
}

// Escape in an attempt starts another from the same place: its clear is
// timed from then, pass for pass a clear that never restarted. (The ms
// clock ticks 1000/60 at a time, so the two read it one ms apart at most.)
TEST_F(TimeAttackPlay, AClearAfterARestartIsTimedFromTheRestart) {
    int ms[2] = {0, 0}, passes[2] = {0, 0};
    for (int restart = 0; restart < 2; ++restart) {
        if (restart) {
            data = MakeTempDataFolder() + "/player-data";
            hands = Hands{};
            ASSERT_NO_FATAL_FAILURE(StartGame());
            hands.escapeAtPass = 40;
        }
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_TRUE(TimeAttack.active);
        ASSERT_NO_FATAL_FAILURE(PlayOneClear());
        EXPECT_EQ(hands.escapeHeld, restart ? 2 : 0);
        ms[restart] = RecordedRun.timeMs;
        passes[restart] = RecordedRun.passCount;
        EXPECT_EQ(StageBestMs(StageHash(1)), ms[restart]);
    }
    EXPECT_GT(ms[0], 40 * 1000 / 30) << "the restart came well before the goal";
    EXPECT_EQ(passes[1], passes[0]);
    EXPECT_NEAR(ms[1], ms[0], 1);
}

// Enter on the end screen of a clear: straight into a fresh attempt, no
// records screen.
TEST_F(TimeAttackPlay, EnterOnTheEndScreenTriesAgain) {
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_TRUE(TimeAttack.active);
    hands.holdRight = true;
    hands.enterOnEnd = true;
    int recordsFrames = hands.recordsFrames;
    bool ended = false;
    for (int i = 0; i < 3000 && !(ended && GameState.scene == SCENE_PLAY); ++i) {
        ASSERT_EQ(GameFramePass(), 0);
        ended = ended || GameState.scene == SCENE_ATTACK_END;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(TimeAttack.endOutcome, OUTCOME_CLEAR);
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_TRUE(TimeAttack.active);
    EXPECT_EQ(hands.recordsFrames, recordsFrames) << "no records screen between";
    EXPECT_LE(AttemptPasses(), 1) << "a fresh attempt";
    EXPECT_LT(hands.endScreens, 3000 / 1000 * 60) << "left before its three seconds";
}

// A miss and a time-up end the attempt on their end screen, then a fresh
// attempt follows by itself, from the start, with the whole time.
TEST_F(TimeAttackPlay, AMissAndATimeUpEachStartAFreshAttempt) {
    // Stage 1 with a block on the ground in the player's way.
    std::string blocked = MakeTempDataFolder();
    WriteFixtureData(blocked);
    WriteStageFile(blocked, 1, FlatStage(41, {{10, 12, '8'}}));
    const struct {
        const char* what;
        std::string folder;
        bool walk;
        int outcome;
        TextName headline;
    } cases[] = {
        {"miss", blocked, true, OUTCOME_MISS, TEXT_ATTACK_MISS},
        {"time up", folder, false, OUTCOME_TIME_UP, TEXT_ATTACK_TIME_UP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder = c.folder;
        data = MakeTempDataFolder() + "/player-data";
        hands = Hands{};
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_TRUE(TimeAttack.active);
        int recordsFrames = hands.recordsFrames;
        float startX = PlayerState.x;
        int lives = GameState.lives;
        hands.holdRight = c.walk;
        for (int i = 0; i < 8000 && GameState.scene != SCENE_ATTACK_END; ++i) ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_ATTACK_END);
        EXPECT_EQ(TimeAttack.endOutcome, c.outcome);
        hands.holdRight = false;
        ASSERT_EQ(GameFramePass(), 0);
        EXPECT_TRUE(Shows(Text(c.headline))) << Text(c.headline);
        char fresh[120];
        snprintf(fresh, sizeof fresh, Text(TEXT_FRESH_ATTEMPT), 1);
        EXPECT_TRUE(Shows(fresh)) << fresh;
        for (int i = 0; i < 200 && GameState.scene == SCENE_ATTACK_END; ++i) ASSERT_EQ(GameFramePass(), 0);
        EXPECT_EQ(GameState.scene, SCENE_PLAY);
        EXPECT_TRUE(TimeAttack.active);
        EXPECT_EQ(hands.recordsFrames, recordsFrames) << "no records screen between";
        EXPECT_EQ(PlayerState.x, startX);
        EXPECT_EQ(GameState.timeLeft, STAGE_SECONDS);
        EXPECT_EQ(GameState.lives, lives);
        EXPECT_EQ(StageBestMs(StageHash(1)), 0) << "only a clear is a record";
    }
}

// The machine's run as the ghost: drawn where that run stood at each
// pass; no ghost: nothing drawn and the HUD says so.
TEST_F(TimeAttackPlay, TheMachinesGhostOrNone) {
    folder = RepoDataFolder();
    ASSERT_NO_FATAL_FAILURE(StartGame());
    FakeSetTickHook(nullptr, nullptr);
    RunRecord* machine = new RunRecord;
    std::string text;
    {
        std::ifstream in(folder + "/runs/stage1.run", std::ios::binary);
        std::stringstream t;
        t << in.rdbuf();
        text = t.str();
    }
    char why[200];
    ASSERT_EQ(ParseRun(text.data(), static_cast<int>(text.size()), machine, why, sizeof why), 0) << why;
    for (int choice : {GHOST_MACHINE, GHOST_NONE, GHOST_YOURS}) {
        SCOPED_TRACE(GhostChoiceName(choice));
        StartTimeAttack(1, choice);
        bool ghostly = choice == GHOST_MACHINE;
        EXPECT_EQ(TimeAttack.ghostPasses, ghostly ? machine->passCount : 0);
        HoldKeys({KEY_RIGHT});
        for (int pass = 0; pass < 40; ++pass) {
            ASSERT_EQ(GameFramePass(), 0);
            int drawn = AttemptPasses() - 1;
            int ghosts = 0;
            for (int i = 0; i < FakePresentedDrawCount(); ++i) {
                const FakeDraw* d = FakePresentedDraw(i);
                if (d->op != FAKE_IMAGE_TRANSLUCENT) continue;
                ++ghosts;
                EXPECT_EQ(d->x, TruncToInt(static_cast<float>(machine->passes[drawn].x) - cameraX)) << "pass " << drawn;
                EXPECT_EQ(d->y, machine->passes[drawn].y) << "pass " << drawn;
            }
            ASSERT_EQ(ghosts, ghostly ? 1 : 0) << "pass " << drawn;
        }
        char line[120];
        snprintf(line, sizeof line, Text(TEXT_HUD_BEST), "--.--", Text(ghostly ? TEXT_GHOST_MACHINE : TEXT_GHOST_NONE));
        EXPECT_TRUE(Shows(line)) << line;
        EndTimeAttack();
    }
    delete machine;
}

}  // namespace
