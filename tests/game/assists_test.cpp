// The assists: each rule it changes and none other, the speed that changes
// only the wall clock, and runs that replay only with the assists they
// were played with.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/assists.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "fixture_media.h"
#include "harness.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/watch.h"
#include "platform/platform.h"
#include "profile/run_file.h"
#include "profile/settings.h"
#include "scenes/assist_texts.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A bad list is
// reported, and the test goes on with whatever the parser left.
AssistRecord Only(const char* list) {
    AssistRecord a = {};
    char why[160];
    EXPECT_EQ(ParseAssists(list, &a, why, sizeof why), 0) << list << ": " << why;
    return a;
}

// The game on the fixture's flat stages, with the assists given.
class AssistRules : public FixtureGame {
protected:
    void Start(const char* assists) {
        // The override must stand before the game starts, so that the attempt begins with these
        // assists.
        OverrideAssists(Only(assists));
        ASSERT_EQ(GameStartUp(), 0);
        // Space stays up for the first ticks and then goes down, so the title sees a press. The
        // title runs its own loop, which is why one GameFramePass is enough to reach SCENE_PLAY.
        SetKeyScript([](long long tick) -> std::vector<int> {
            if (tick >= 3) return {KEY_SPACE};
            return {};
        });
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_PLAY);
        // The first play pass loads the stage, and LoadStage clears the enemy pool. Without this
        // pass an enemy placed by PutOnPlayer would be wiped before it could touch anyone.
        Passes(1);
    }
    void TearDown() override { TakeSettingsAssists(); }
    // Plays n passes with no key held. The script goes first, or it would go on pressing Space.
    void Passes(int n) {
        ClearKeyScript();
        HoldKeys({});
        for (int i = 0; i < n; ++i) ASSERT_EQ(GameFramePass(), 0);
    }
    // Puts an enemy in slot 0 at exactly the player's position, so the boxes overlap on the next
    // pass. The slot is emptied first, so that no speed or flag of an earlier enemy stays behind.
    void PutOnPlayer(int kind) {
        EnemyPool[0] = EnemySlot{};
        EnemyPool[0].active = 1;
        EnemyPool[0].kind = kind;
        EnemyPool[0].x = PlayerState.x;
        EnemyPool[0].y = PlayerState.y;
        EnemyPool[0].hp = 4;
    }
    // The number shown after "Time : " on the last presented frame.
    int HudTime() {
        for (int i = 0; i < FakePresentedDrawCount(); ++i) {
            const FakeDraw* d = FakePresentedDraw(i);
            if (strncmp(d->text, "Time : ", 7) == 0) return atoi(d->text + 7);
        }
        // No time was drawn; -1 lies outside any range a caller checks for.
        return -1;
    }
    // Comparing the result of strstr with the text itself asks whether the text begins with the
    // mark, not whether it holds it somewhere.
    bool MarkShown() {
        for (int i = 0; i < FakePresentedDrawCount(); ++i)
            if (strstr(FakePresentedDraw(i)->text, AssistText(ASSIST_TEXT_MARK)) == FakePresentedDraw(i)->text) return true;
        return false;
    }
};

TEST_F(AssistRules, AWalkerOrAShotOnThePlayerIsAMissOnlyWithoutTheAssist) {
    struct Case {
        const char* assists;
        int kind;
        bool miss;
    } cases[] = {
        {"", KIND_WALKER, true},
        {"", KIND_ENEMY_SHOT, true},
        {"no-enemy-miss", KIND_WALKER, false},
        {"no-enemy-miss", KIND_ENEMY_SHOT, false},
        {"no-time-limit,speed=50", KIND_WALKER, true},  // the other assists leave contacts alone
    };
    for (const Case& c : cases) {
        // The case before may have ended in a miss, so each one begins from a fresh world.
        ResetWorld(folder);
        Start(c.assists);
        PutOnPlayer(c.kind);
        Passes(1);
        EXPECT_EQ(GameState.scene == SCENE_MISS, c.miss) << c.assists << " kind " << c.kind;
        // The mark is expected with any assist, also in the last case, where the contact is still
        // a miss.
        EXPECT_EQ(MarkShown(), c.assists[0] != 0) << "the HUD's mark: " << c.assists;
    }
}

// Nothing below the map stops a fall: what ends one is the timer, and the
// assist against enemies leaves it running.
TEST_F(AssistRules, WithoutEnemyMissesTheTimerStillEndsAnAttempt) {
    Start("no-enemy-miss");
    // Moves the end of the timer a second into the past, which spares the test from playing out
    // the whole limit.
    GameState.timerEndSeconds = FrameClock.nowSeconds - 1;
    Passes(1);
    EXPECT_EQ(GameState.scene, SCENE_TIMEUP);
}

TEST_F(AssistRules, WithNoTimeLimitTheTwoHundredSecondsPassSilentlyAndTheHudCountsUp) {
    Start("no-time-limit");
    // Measured on the game's clock from the start of play; 205 s leaves five beyond the usual
    // limit.
    int startMs = FrameClock.lastTick;
    // Only sounds after this point are looked at, so those of the title do not count.
    long long soundsBefore = FakeSoundEventCount();
    while (FrameClock.lastTick - startMs < 205000) {
        Passes(1);
        ASSERT_EQ(GameState.scene, SCENE_PLAY) << "after " << FrameClock.lastTick - startMs << " ms";
    }
    for (long long i = soundsBefore; i < FakeSoundEventCount(); ++i) {
        int h = FakeSoundEventAt(i)->handle;
        EXPECT_TRUE(h != Assets.time1Sound && h != Assets.time2Sound && h != Assets.time3Sound) << "a countdown tick";
    }
    for (int i = 0; i < FakePresentedDrawCount(); ++i)
        EXPECT_NE(FakePresentedDraw(i)->handle, Assets.countdownImages[0]) << "no numeral";
    // One second either way allows for rounding and for the passes played before startMs was
    // taken.
    EXPECT_GE(HudTime(), 204);
    EXPECT_LE(HudTime(), 206);
}

// ---- the speed: the same passes, only later ----

struct PassTrace {
    // Positions are cut to whole pixels, so a difference below one pixel shows only once it
    // changes something else in the trace.
    int lastTick, scene, x, y, score, timeLeft;
    std::string drawn;
    std::string sounds;
    bool operator==(const PassTrace& o) const {
        return lastTick == o.lastTick && scene == o.scene && x == o.x && y == o.y && score == o.score &&
               timeLeft == o.timeLeft && drawn == o.drawn && sounds == o.sounds;
    }
};

// What a pass drew, the assists' own mark left out.
std::string Drawn() {
    // Joins the draws in the order they were made, so a changed order counts as a difference too.
    // The mark has to go, as it is shown at the slow speeds and not at full speed.
    std::string s;
    for (int i = 0; i < FakePresentedDrawCount(); ++i) {
        const FakeDraw* d = FakePresentedDraw(i);
        if (strstr(d->text, AssistText(ASSIST_TEXT_MARK)) == d->text) continue;
        s += std::to_string(d->op) + "," + std::to_string(d->handle) + "," + std::to_string(d->x) + "," +
             std::to_string(d->y) + "," + std::to_string(d->mirror) + "," + d->text + ";";
    }
    return s;
}

// Keys that make a pad word, so a recorded run's inputs can be played.
std::vector<int> KeysOf(int pad) {
    // Turns each listed bit of the pad word into its key; several may be held at once, and other
    // bits are dropped.
    std::vector<int> keys;
    const int bits[][2] = {{PAD_LEFT, KEY_LEFT}, {PAD_RIGHT, KEY_RIGHT}, {PAD_UP, KEY_UP}, {PAD_X, KEY_X}, {PAD_C, KEY_C}};
    for (const auto& b : bits)
        if (pad & b[0]) keys.push_back(b[1]);
    return keys;
}

RunRecord machineRun;

// The real stage 1, played with the machine's inputs (pass by pass, held
// keys) at a speed: the trace of every pass, and the wall time in ms.
std::vector<PassTrace> PlayAt(int percent, double* wallMs) {
    // Reads the repository's own stages, not the fixture's flat ones, because the machine's run
    // was made on the real stage 1.
    ResetWorld(RepoDataFolder());
    AssistRecord a = {};
    // At 70 % this gives (100 - 70) / 10 = 3 steps, at 100 % none.
    a.speedStepsDown = (100 - percent) / ASSIST_SPEED_STEP;
    OverrideAssists(a);
    EXPECT_EQ(GameStartUp(WINDOW_MODE_WINDOWED), 0);
    char why[300];
    EXPECT_EQ(LoadRecordRun(RECORD_RUN_MACHINE, 1, 0, &machineRun, why, sizeof why), 0) << why;
    SetKeyScript([](long long tick) -> std::vector<int> { return tick < 4 ? std::vector<int>{KEY_SPACE} : std::vector<int>{}; });
    // This pass gets through the title, so the first recorded input falls on the first pass of
    // play and not on the menu.
    EXPECT_EQ(GameFramePass(), 0);
    ClearKeyScript();
    std::vector<PassTrace> trace;
    // Starts behind the title's sounds and moves on through the passes, so each later sound lands
    // in the trace of the pass that made it.
    long long soundCursor = FakeSoundEventCount();
    // The raw clock is not slowed with the game, so it shows the stretch that NowMillis hides.
    long long wallStart = RawClockCount();
    // The 30 passes past the recorded inputs, with no key held, leave time for what follows them.
    for (int pass = 0; pass < machineRun.passCount + 30; ++pass) {
        HoldKeys(KeysOf(pass < machineRun.passCount ? machineRun.passes[pass].reads.pad : 0));
        // An early stop gives a shorter trace, which the comparison of sizes catches.
        if (GameFramePass() != 0) break;
        PassTrace t = {FrameClock.lastTick, GameState.scene, static_cast<int>(PlayerState.x),
                       static_cast<int>(PlayerState.y), GameState.score, GameState.timeLeft, Drawn(), ""};
        for (; soundCursor < FakeSoundEventCount(); ++soundCursor) {
            const FakeSoundEvent* e = FakeSoundEventAt(soundCursor);
            t.sounds += std::to_string(e->op) + "," + std::to_string(e->handle) + ";";
        }
        trace.push_back(t);
    }
    *wallMs = static_cast<double>(RawClockCount() - wallStart) * 1000.0 / static_cast<double>(RawClockRate());
    TakeSettingsAssists();
    return trace;
}

TEST(AssistSpeed, EveryPassIsTheSameAtAnySpeedOnlyTheWallClockSlows) {
    double fullMs = 0;
    std::vector<PassTrace> full = PlayAt(100, &fullMs);
    // Guards against two runs that both stop at once and so agree on almost nothing.
    ASSERT_GT(full.size(), 700u);
    bool cleared = false;
    for (const PassTrace& t : full) cleared = cleared || t.scene == SCENE_CLEAR;
    EXPECT_TRUE(cleared) << "the machine's inputs clear the stage";
    for (int percent : {50, 70}) {
        double ms = 0;
        std::vector<PassTrace> slow = PlayAt(percent, &ms);
        ASSERT_EQ(slow.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i)
            ASSERT_TRUE(slow[i] == full[i]) << percent << "%: pass " << i << " differs (tick " << slow[i].lastTick
                                            << " vs " << full[i].lastTick << ")";
        // A full-speed run of 24000 ms must take 48000 ms at 50 % and about 34286 ms at 70 %.
        EXPECT_NEAR(ms, fullMs * 100 / percent, 1.0) << percent << "%: the wall time stretches";
    }
    // The game plays 30 passes a second, so 720 of them take 24000 ms.
    EXPECT_NEAR(fullMs, full.size() * 1000.0 / 30, 40.0);
}

// A pause at a slow speed leaves the game where it was, as at full speed.
TEST(AssistSpeed, TheClockScalesFromWhereItStandsWhenTheSpeedChanges) {
    ResetWorld(RepoDataFolder());
    int before = NowMillis();
    SetGameSpeed(50);
    // At half speed these presentations take two seconds on the wall, yet each still adds 1000 /
    // 60 ms to the game's clock.
    for (int i = 0; i < 60; ++i) FlipScreen();
    EXPECT_EQ(NowMillis() - before, 1000) << "60 presentations are a second of game time";
    StopGameClock();
    // Were the clock still running, these would add another 500 ms.
    for (int i = 0; i < 30; ++i) FlipScreen();
    StartGameClock();
    EXPECT_EQ(NowMillis() - before, 1000) << "paused";
    // The change must leave the time already played alone: 1000 ms stand, and six presentations
    // add 100.
    SetGameSpeed(100);
    for (int i = 0; i < 6; ++i) FlipScreen();
    EXPECT_EQ(NowMillis() - before, 1100);
    SetGameSpeed(10);
    EXPECT_EQ(GameSpeed(), 50) << "the slowest is 50 %";
}

// ---- runs keep their assists ----

RunRecord kept;
// Keeps only the first run that ends, so the attempts after it cannot overwrite it. A pass count
// of 0 means nothing is kept yet, and RecordWalk sets it so before each recording.
void Keep(const RunRecord* run) {
    if (kept.passCount == 0) kept = *run;
}

// A flat stage 1 with a walker coming the player's way, right held from
// the start: with no enemy misses the player walks on through it.
const std::string& WalkerFolder() {
    // Made on the first call and shared by the later ones, so no test may change the files in it.
    static std::string folder;
    if (folder.empty()) {
        folder = MakeTempDataFolder();
        WriteFixtureData(folder);
        // Written over the fixture's stage 1. The marker in row 10, column 12 lies within the 17
        // columns seen at the start, so the walker appears at once, 500 pixels ahead of the
        // player.
        WriteStageFile(folder, 1, FlatStage(60, {{10, 12, '5'}}));
    }
    return folder;
}

// Plays until an attempt ends by itself or the given passes are used up, then ends it with Escape.
// The outcome therefore tells the two apart: a miss in the first case, a restart in the second.
RunRecord RecordWalk(const char* assists, int passes) {
    ResetWorld(WalkerFolder());
    OverrideAssists(Only(assists));
    EXPECT_EQ(GameStartUp(WINDOW_MODE_WINDOWED), 0);
    // Emptied before the hook is set, or Keep would hold on to the run of an earlier call.
    kept.passCount = 0;
    SetRunEndedHook(Keep);
    SetKeyScript([](long long tick) -> std::vector<int> {
        if (tick < 4) return {KEY_SPACE};
        return {KEY_RIGHT};
    });
    for (int i = 0; i < passes && kept.passCount == 0; ++i) EXPECT_EQ(GameFramePass(), 0);
    ClearKeyScript();
    HoldKeys({KEY_ESCAPE});  // ends an attempt still going, as a restart
    for (int i = 0; i < 3 && kept.passCount == 0; ++i) GameFramePass();
    SetRunEndedHook(nullptr);
    TakeSettingsAssists();
    return kept;
}

// Replays the run (its text read back) with the assists it names, or
// with `assists` in their place: the state and line the replay ends in.
int Replay(const RunRecord& run, const char* assists, std::string* line, const std::string& dataFolder) {
    static char text[1 << 20];
    static RunRecord loaded;
    // Goes through the text form on purpose, so the replay sees only what a run file can carry.
    EXPECT_GT(FormatRun(run, text, sizeof text), 0);
    char why[300];
    EXPECT_EQ(ParseRun(text, static_cast<int>(strlen(text)), &loaded, why, sizeof why), 0) << why;
    EXPECT_TRUE(SameAssists(loaded.start.assists, run.start.assists)) << "the header keeps them";
    // A null list keeps the run's own assists, while an empty one takes them all away; the two are
    // not the same.
    if (assists) loaded.start.assists = Only(assists);
    // Nothing overrides the assists here, so they have to come with the loaded run.
    ResetWorld(dataFolder);
    EXPECT_EQ(GameStartUp(WINDOW_MODE_WINDOWED), 0);
    EXPECT_EQ(BeginReplay(&loaded, why, sizeof why), 0) << why;
    while (ReplayStatus(nullptr) == REPLAY_RUNNING && GameFramePass() == 0) {
    }
    const char* said = "";
    // Read before EndReplay, while there is still a replay to ask about.
    int state = ReplayStatus(&said);
    *line = said;
    EndReplay();
    return state;
}

TEST(AssistRuns, ARunReplaysWithItsAssistsAndPartsWithoutThemNamingThePass) {
    // The unassisted walk sets the measure: its pass count tells where the walker is met.
    RunRecord plain = RecordWalk("", 300);
    ASSERT_EQ(plain.outcome, OUTCOME_MISS) << "holding right meets a walker";
    int missPass = plain.passCount;

    // The 60 further passes take the player well past the meeting, so a replay without the assist
    // has to part before the run's end.
    RunRecord walk = RecordWalk("no-enemy-miss", missPass + 60);
    ASSERT_EQ(walk.outcome, OUTCOME_RESTART);
    ASSERT_GT(walk.passCount, missPass);
    std::string line;
    EXPECT_EQ(Replay(walk, nullptr, &line, WalkerFolder()), REPLAY_DONE) << line;
    EXPECT_EQ(Replay(walk, "", &line, WalkerFolder()), REPLAY_PARTED);
    // Passes are numbered from 0, so an attempt of missPass passes ends in pass missPass - 1.
    EXPECT_NE(line.find("pass " + std::to_string(missPass - 1) + ": the attempt ended here (miss)"),
              std::string::npos)
        << line;

    RunRecord slow = RecordWalk("speed=50", 300);
    EXPECT_EQ(AssistSpeedPercent(slow.start.assists), 50);
    // Speed changes the wall clock alone, so the miss falls on the same pass.
    ASSERT_EQ(slow.passCount, missPass) << "the same attempt, slower";
    EXPECT_EQ(Replay(slow, nullptr, &line, WalkerFolder()), REPLAY_DONE) << line;
}

// A run watched from a menu in the middle of an attempt plays with its own
// assists; the attempt goes on with the ones it began with.
TEST(AssistRuns, AWatchedRunLeavesTheAttemptItsAssists) {
    RunRecord plain = RecordWalk("", 300);
    ASSERT_EQ(plain.outcome, OUTCOME_MISS);
    static RunRecord watched;
    watched = plain;
    ResetWorld(WalkerFolder());
    OverrideAssists(Only("no-enemy-miss"));
    ASSERT_EQ(GameStartUp(WINDOW_MODE_WINDOWED), 0);
    SetKeyScript([](long long tick) -> std::vector<int> { return tick < 4 ? std::vector<int>{KEY_SPACE} : std::vector<int>{}; });
    ASSERT_EQ(GameFramePass(), 0);
    ClearKeyScript();
    // The first pass left the title and this one begins the attempt; the check of Assists below
    // relies on that.
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_TRUE(Assists.noEnemyMiss);
    HoldKeys({});
    // The watched run ends in a miss. With the attempt's no-enemy-miss still on, the player would
    // walk through and the replay would part, so REPLAY_DONE shows the run's own rules at work.
    EXPECT_EQ(WatchRun(&watched, Assets.musicSound, 0), REPLAY_DONE);
    EXPECT_TRUE(Assists.noEnemyMiss) << "the attempt's assists are back";
    // Tests the rule as well as the flag: a walker right on the player must do nothing.
    EnemyPool[0] = EnemySlot{};
    EnemyPool[0].active = 1;
    EnemyPool[0].kind = KIND_WALKER;
    EnemyPool[0].x = PlayerState.x;
    EnemyPool[0].y = PlayerState.y;
    EnemyPool[0].hp = 4;
    ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(GameState.scene, SCENE_PLAY) << "no miss";
    TakeSettingsAssists();
}

TEST(AssistRuns, ARunWithNoTimeLimitPartsWithoutItAtTheTimeUp) {
    ResetWorld(RepoDataFolder());
    OverrideAssists(Only("no-time-limit"));
    ASSERT_EQ(GameStartUp(WINDOW_MODE_WINDOWED), 0);
    kept.passCount = 0;
    SetRunEndedHook(Keep);
    SetKeyScript([](long long tick) -> std::vector<int> { return tick < 4 ? std::vector<int>{KEY_SPACE} : std::vector<int>{}; });
    // 6100 passes at 30 a second are a little over 203 s, past the limit of 200.
    for (int i = 0; i < 6100; ++i) ASSERT_EQ(GameFramePass(), 0);
    EXPECT_EQ(GameState.scene, SCENE_PLAY) << "past 200 s";
    ClearKeyScript();
    // Escape ends the attempt as a restart, since no time-up comes to end it.
    HoldKeys({KEY_ESCAPE});
    GameFramePass();
    GameFramePass();
    SetRunEndedHook(nullptr);
    TakeSettingsAssists();
    ASSERT_EQ(kept.outcome, OUTCOME_RESTART);
    std::string line;
    EXPECT_EQ(Replay(kept, nullptr, &line, RepoDataFolder()), REPLAY_DONE) << line;
    EXPECT_EQ(Replay(kept, "", &line, RepoDataFolder()), REPLAY_PARTED);
    // The countdown's latches, kept in the state, part it in the last ten
    // seconds: by the time-up at the latest (pass 6000).
    int pass = -1;
    ASSERT_EQ(sscanf(line.c_str(), "stage 1: pass %d:", &pass), 1) << line;
    // The last ten seconds begin at pass 30 * 190 = 5700. One second of slack makes the lower
    // bound 5670, and the time-up at pass 6000 is the upper one.
    EXPECT_GE(pass, 30 * 190 - 30) << line;
    EXPECT_LE(pass, 30 * 200) << line;
}

TEST(AssistRuns, TheHeaderNamesTheAssistsAndAFileWithoutTheLineHasNone) {
    static RunRecord run;
    static char text[1 << 20];
    memset(&run, 0, sizeof run);
    strcpy(run.start.game, "1.8.0");
    // Fills 64 characters and leaves the end of the string to the zeros of the memset above.
    memset(run.start.stage, 'a', 64);
    run.start.stageNumber = 1;
    run.start.lives = 100;
    run.passCount = 1;
    run.passes[0].reads.clockReads = 2;
    run.passes[0].reads.padReads = 1;
    run.passes[0].reads.keyReads = 1;
    ASSERT_GT(FormatRun(run, text, sizeof text), 0);
    EXPECT_EQ(strstr(text, "assists"), nullptr) << "an unassisted run's file is as it was";
    run.start.assists = Only("no-time-limit,speed=60");
    ASSERT_GT(FormatRun(run, text, sizeof text), 0);
    // The assists were given in the other order and come out with the speed first; the line ends
    // on both sides show that nothing else stands on the line.
    EXPECT_NE(strstr(text, "\nassists: speed=60,no-time-limit\n"), nullptr) << text;

    struct Bad {
        const char* value;
        const char* why;
    } bad[] = {{"speed=45", "the speed is 50"}, {"no-misses", "'no-misses' is not an assist"},
               {"no-enemy-miss,", "ends in a comma"}};
    for (const Bad& b : bad) {
        // Each bad value goes into a fresh copy of a text that is otherwise good, so only that
        // value can be the reason for the refusal.
        std::string edited = text;
        size_t at = edited.find("speed=60,no-time-limit");
        edited.replace(at, strlen("speed=60,no-time-limit"), b.value);
        char why[300];
        EXPECT_EQ(ParseRun(edited.data(), static_cast<int>(edited.size()), &run, why, sizeof why), -1);
        EXPECT_NE(strstr(why, b.why), nullptr) << why;
    }
    // A file without the line: the machine's own runs.
    std::string machine = RepoDataFolder() + "/runs/stage1.run";
    FILE* f = fopen(machine.c_str(), "rb");
    ASSERT_TRUE(f);
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    char why[300];
    // The length is passed along, so the buffer needs no terminator after the read.
    ASSERT_EQ(ParseRun(text, static_cast<int>(n), &run, why, sizeof why), 0) << why;
    EXPECT_FALSE(AnyAssist(run.start.assists));
}

}  // namespace

namespace {

TEST(AssistSettings, TheFileKeepsTheAssistsAndNamesABadOne) {
    // One record serves every parse in this test, so each parse has to set the assists itself,
    // also when the file does not name them.
    SettingsRecord s;
    char why[300];
    ASSERT_EQ(ParseSettings("volume.music = 50\n", &s, why, sizeof why), 0) << "a file from before the assists";
    EXPECT_FALSE(AnyAssist(s.assists));
    ASSERT_EQ(ParseSettings("assist.speed = 70\nassist.no-enemy-miss = on\nassist.no-time-limit = off\n", &s, why,
                            sizeof why),
              0)
        << why;
    EXPECT_EQ(AssistSpeedPercent(s.assists), 70);
    EXPECT_TRUE(s.assists.noEnemyMiss);
    EXPECT_FALSE(s.assists.noTimeLimit);
    static char text[8192];
    ASSERT_GT(FormatSettings(s, text, sizeof text), 0);
    SettingsRecord back;
    ASSERT_EQ(ParseSettings(text, &back, why, sizeof why), 0) << why;
    EXPECT_TRUE(SameAssists(back.assists, s.assists)) << text;
    struct Bad {
        const char* line;
        const char* why;
    } bad[] = {{"assist.speed = 45", "'45' is not 50, 60"}, {"assist.speed = 110", "'110' is not 50"},
               {"assist.no-time-limit = yes", "'yes' is not on or off"}};
    for (const Bad& b : bad) {
        EXPECT_EQ(ParseSettings(b.line, &s, why, sizeof why), 1) << b.line;
        EXPECT_NE(strstr(why, b.why), nullptr) << why;
        // The record still held assists from the earlier parse, so this also shows that a refused
        // file puts the defaults back.
        EXPECT_FALSE(AnyAssist(s.assists)) << "the default stands";
    }
}

}  // namespace

namespace {

const int KEY_ENTER = 0x1C;

// Keys pressed one at a time on the fake's ticks: each up for two
// presentations, then down for two; after the last, Space.
struct Presses {
    std::vector<int> keys;
    long long start = 0;
    static void Hook(long long now, void* self) {
        const Presses& p = *static_cast<Presses*>(self);
        long long tick = now - p.start;
        FakeReleaseAllKeys();
        // Ticks 1 and 2 are up and 3 and 4 hold the first key; 5 and 6 are up and 7 and 8 hold the
        // second. At tick 0 the remainder is negative, so nothing is pressed.
        long long i = (tick - 1) / 4;
        if ((tick - 1) % 4 < 2) return;
        // Past the end of the list Space is tapped in the same rhythm until the hook is taken off.
        FakeSetKey(i < static_cast<long long>(p.keys.size()) ? p.keys[i] : KEY_SPACE, 1);
    }
};

class AssistPart : public FixtureGame {
protected:
    std::string config;
    void SetUp() override {
        FixtureGame::SetUp();
        config = MakeTempDataFolder() + "/config";
        SetPlayerFolders(config.c_str(), (config + "-data").c_str());
    }
    void TearDown() override {
        // The hook points at a Presses inside the test body, which is gone by now, so it must be
        // off before another tick comes.
        FakeSetTickHook(nullptr, nullptr);
        SetPlayerFolders(nullptr, nullptr);
        TakeSettingsAssists();
    }
};

TEST_F(AssistPart, TheSettingsAssistPartSetsSavesAndPlaysThem) {
    ASSERT_EQ(GameStartUp(), 0);
    Presses p;
    // O, down to Assist... (the row after Language), Enter; speed one step
    // down, no misses on; Escape to the settings, Escape to the title.
    p.keys = {KEY_O};
    // Counts the rows down to Assist, so a row added above it in the settings changes this number.
    for (int i = 0; i < INPUT_COUNT + 5; ++i) p.keys.push_back(KEY_DOWN);
    // The two Left presses take the speed from 100 to 80. Down and Enter then switch on the next
    // row, and the last row is left alone.
    for (int k : std::vector<int>{KEY_ENTER, KEY_LEFT, KEY_LEFT, KEY_DOWN, KEY_ENTER, KEY_ESCAPE, KEY_ESCAPE}) p.keys.push_back(k);
    p.start = FakeTicks();
    FakeSetTickHook(Presses::Hook, &p);
    // The title, the settings and the assist part all run inside this one pass, which returns when
    // Space starts the game.
    ASSERT_EQ(GameFramePass(), 0);
    ASSERT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_EQ(AssistSpeedPercent(Settings.assists), 80);
    EXPECT_TRUE(Settings.assists.noEnemyMiss);
    EXPECT_FALSE(Settings.assists.noTimeLimit);
    EXPECT_EQ(GameSpeed(), 80) << "the speed plays at once";
    // The attempt takes over the settings' assists in this pass, so Assists is compared only after
    // it.
    GameFramePass();
    EXPECT_TRUE(SameAssists(Assists, Settings.assists)) << "the attempt begun plays with them";
    std::ifstream in(config + "/settings.ini");
    std::stringstream text;
    text << in.rdbuf();
    // Read from the disk, which shows that the choice was saved and not just put to use.
    EXPECT_NE(text.str().find("assist.speed = 80\nassist.no-enemy-miss = on\n"), std::string::npos) << text.str();
}

}  // namespace
