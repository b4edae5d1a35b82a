// Assisted play keeps records of its own: a clear, a time attack and a
// whole game played with assists leave the board without them as it was,
// and the records file keeps both boards, an older file reading as before.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_main.h"
#include "core/assists.h"
#include "core/game_state.h"
#include "fixture_media.h"
#include "harness.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/time_attack.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "profile/settings.h"
#include "scenes/scenes.h"

namespace {

// Two different stage hashes of 64 characters, not the algorithms the names suggest.
const std::string SHA1(64, 'a');
const std::string SHA2(64, 'b');

TEST(AssistedRecordsFile, BothBoardsReadBackAndAnOldFileReadsAsBefore) {
    std::string old = "tovak-records 1\nstage " + SHA1 + " 25000 a\ngame 1 900000 b\n";
    static RecordsRecord r;
    char why[300];
    ASSERT_EQ(ParseRecords(old.c_str(), &r, why, sizeof why), 0) << why;
    EXPECT_EQ(r.stageCount, 1);
    EXPECT_EQ(r.assistedStageCount, 0);
    std::string text = old + "assisted-stage " + SHA1 + " 31000 b no-enemy-miss,speed=70\n" +
                       "assisted-game 1 1200000 a no-time-limit\n" +
                       // Repeated by hand, slower: the faster line stands.
                       "assisted-stage " + SHA1 + " 40000 a speed=50\n" + "assisted-game 1 1300000 b speed=50\n";
    // The same record is parsed into again, so this parse must also replace what the first one
    // left there.
    ASSERT_EQ(ParseRecords(text.c_str(), &r, why, sizeof why), 0) << why;
    ASSERT_EQ(r.assistedStageCount, 1);
    EXPECT_EQ(r.assistedStages[0].timeMs, 31000);
    // The line gave the assists the other way round. The record holds them in one fixed order, so
    // equal sets compare as equal text.
    EXPECT_STREQ(r.assistedStages[0].assists, "speed=70,no-enemy-miss");
    // The index is the difficulty, and 1200000 is the faster of the two lines for it.
    EXPECT_EQ(r.assistedGameMs[1], 1200000);
    EXPECT_EQ(r.stages[0].timeMs, 25000) << "the board without assists as it was";
    static char out[1 << 16];
    ASSERT_GT(FormatRecords(r, out, sizeof out), 0);
    // The text searched for runs across both old lines into the first assisted one, so it also
    // proves that nothing stands between them.
    EXPECT_NE(std::string(out).find("stage " + SHA1 + " 25000 a\ngame 1 900000 b\nassisted-stage"), std::string::npos)
        << "the lines without assists first, as they were: " << out;
    static RecordsRecord back;
    ASSERT_EQ(ParseRecords(out, &back, why, sizeof why), 0) << why;
    // Compares every byte, unused entries included. One record was parsed into twice and the other
    // once, so leftovers of the first parse would show here.
    EXPECT_EQ(memcmp(&back, &r, sizeof r), 0) << out;

    struct Bad {
        std::string line, why;
    } bad[] = {
        {"assisted-stage " + SHA1 + " 31000 b", "5 fields"},
        {"assisted-stage " + SHA1 + " 31000 b none", "names no assist"},
        {"assisted-stage " + SHA1 + " 31000 b fast", "'fast' is not an assist"},
        {"assisted-game 7 1000 a no-time-limit", "difficulty '7'"},
    };
    for (const Bad& b : bad) {
        std::string t = "tovak-records 1\n" + b.line + "\n";
        EXPECT_EQ(ParseRecords(t.c_str(), &r, why, sizeof why), 1) << b.line;
        // Looks only for a fragment, so the words around it may change without breaking the test.
        EXPECT_NE(strstr(why, b.why.c_str()), nullptr) << why;
    }
}

TEST(AssistedRecordsFile, AnAssistedOfferNeverTouchesTheOtherBoard) {
    // Works on the Records global alone, with no game started, so each offer below is judged
    // against an empty board.
    memset(&Records, 0, sizeof Records);
    AssistRecord slow = {};
    // Three steps of 10 % down from 100 %, which the board writes as speed=70.
    slow.speedStepsDown = 3;
    ASSERT_EQ(OfferStageTime(SHA1.c_str(), 30000), 1);
    EXPECT_EQ(OfferAssistedStageTime(SHA1.c_str(), 20000, slow), 1);
    EXPECT_EQ(StageBestMs(SHA1.c_str()), 30000) << "a faster assisted clear is no record without assists";
    // An empty AssistRecord is refused with -1 rather than put on either board.
    EXPECT_EQ(OfferAssistedStageTime(SHA2.c_str(), 20000, AssistRecord{}), -1) << "an offer without assists";
    EXPECT_EQ(OfferAssistedGameTime(0, 500000, slow), 1);
    EXPECT_EQ(Records.gameMs[0], 0);
    EXPECT_STREQ(Records.assistedGameAssists[0], "speed=70");
}

// Played as a player would, on the fixture's flat stages (holding right
// reaches the goal), with the records kept in a fresh folder.
class AssistedPlay : public FixtureGame {
protected:
    std::string data;
    void SetUp() override {
        FixtureGame::SetUp();
        // The config folder gets the same path with "-config" added, so both lie in the one
        // temporary folder.
        data = MakeTempDataFolder() + "/player-data";
    }
    // Folders, hook, key script and assists are global to the process. Left set, they would reach
    // into the tests that run after this one.
    void TearDown() override {
        ClearKeyScript();
        SetPlayerFolders(nullptr, nullptr);
        SetRunEndedHook(nullptr);
        TakeSettingsAssists();
    }
    // Starts the game anew but keeps the data folder, so a second call in one test finds the
    // records the first one wrote. The folders and the assists must be set before GameStartUp. An
    // empty list means no assists.
    void Start(const char* assists) {
        ResetWorld(folder);
        SetPlayerFolders((data + "-config").c_str(), data.c_str());
        KeepPlayersRuns();
        AssistRecord a = {};
        char why[160];
        ASSERT_EQ(ParseAssists(assists, &a, why, sizeof why), 0);
        OverrideAssists(a);
        ASSERT_EQ(GameStartUp(), 0);
    }
    // From the title: Space, then right held through `stages` clears.
    void ClearStages(int stages) {
        SetKeyScript([](long long tick) -> std::vector<int> {
            if (tick < 4) return {KEY_SPACE};
            return {KEY_RIGHT};
        });
        // Counts only the step into SCENE_CLEAR, as the scene can last many passes and would
        // otherwise count as many clears.
        int clears = 0;
        int before = GameState.scene;
        // The cap makes a player who never reaches the goal fail the count below instead of
        // looping for ever.
        for (int i = 0; i < 40000 && clears < stages; ++i) {
            // A failed ASSERT leaves only this helper; the test that called it goes on.
            ASSERT_EQ(GameFramePass(), 0);
            if (GameState.scene == SCENE_CLEAR && before != SCENE_CLEAR) ++clears;
            before = GameState.scene;
        }
        ASSERT_EQ(clears, stages);
        for (int i = 0; i < 200 && GameState.scene == SCENE_CLEAR; ++i) ASSERT_EQ(GameFramePass(), 0);
        ClearKeyScript();
    }
    // A file that cannot be opened gives an empty string, so the caller's search fails and reports
    // it.
    std::string ReadData(const std::string& name) {
        std::ifstream in(data + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AssistedPlay, AnAssistedClearShowsInItsOwnColumnAndLeavesYoursAsItWas) {
    Start("");
    ClearStages(1);
    // Taken before the assisted game, to be compared after that game and again after a restart.
    int yours = StageBestMs(StageHash(1));
    ASSERT_GT(yours, 0);
    Start("no-enemy-miss,speed=60");
    ClearStages(1);
    EXPECT_EQ(StageBestMs(StageHash(1)), yours) << "an assisted clear is no record without assists";
    const StageRecord* assisted = FindAssistedStageRecord(StageHash(1));
    ASSERT_TRUE(assisted);
    EXPECT_STREQ(assisted->assists, "speed=60,no-enemy-miss");
    std::string file = ReadData("records.txt");
    EXPECT_NE(file.find("\nassisted-stage " + std::string(StageHash(1))), std::string::npos) << file;
    EXPECT_NE(ReadData(std::string("best-assisted-") + StageHash(1) + "-a.run").find("assists: speed=60,no-enemy-miss"),
              std::string::npos);

    // A new start reads both boards, and the records screen shows both.
    Start("");
    struct Keys {
        long long start;
        static void Hook(long long now, void* self) {
            long long t = now - static_cast<Keys*>(self)->start;
            FakeReleaseAllKeys();
            if (t == 3 || t == 4) FakeSetKey(KEY_A, 1);  // the assisted run of the row selected, stage 1
            // Separate presses instead of one held key: down at t = 13, up at 14 and 15, down at
            // 16 and 17, and so on until the screen returns.
            if (t > 12 && t % 4 < 2) FakeSetKey(KEY_ESCAPE, 1);
        }
    } keys = {FakeTicks()};
    FakeSetTickHook(Keys::Hook, &keys);
    int watched = 0;
    EXPECT_EQ(RunRecordsScreen(0, &watched), RECORDS_BACK);
    // The hook holds a pointer to a local of this test, so it is taken off before that goes out of
    // scope.
    FakeSetTickHook(nullptr, nullptr);
    EXPECT_EQ(watched, 1) << "A watched the assisted record's run";
    EXPECT_EQ(StageBestMs(StageHash(1)), yours);
    ASSERT_TRUE(FindAssistedStageRecord(StageHash(1)));
    RunRecord* run = new RunRecord;
    char why[300];
    EXPECT_EQ(LoadRecordRun(RECORD_RUN_ASSISTED, 1, 0, run, why, sizeof why), 0) << why;
    // The speed comes from the run file itself, not from the board's line.
    EXPECT_EQ(AssistSpeedPercent(run->start.assists), 60);
    delete run;
}

TEST_F(AssistedPlay, TimeAttackWithAssistsKeepsItsRecordApart) {
    Start("no-time-limit");
    StartTimeAttack(1, GHOST_MACHINE);
    HoldKeys({KEY_RIGHT});
    // The cap turns an attack that never ends into a failure of the next check.
    for (int i = 0; i < 3000 && GameState.scene != SCENE_ATTACK_END; ++i) ASSERT_EQ(GameFramePass(), 0);
    ASSERT_EQ(GameState.scene, SCENE_ATTACK_END);
    EXPECT_EQ(TimeAttack.endOutcome, OUTCOME_CLEAR);
    // Zero is what the board gives for a stage without a time.
    EXPECT_EQ(StageBestMs(StageHash(1)), 0) << "nothing on the board without assists";
    const StageRecord* assisted = FindAssistedStageRecord(StageHash(1));
    ASSERT_TRUE(assisted);
    EXPECT_EQ(assisted->timeMs, TimeAttack.endTimeMs);
    EXPECT_EQ(TimeAttack.endRecord, 1);
    EndTimeAttack();
}

// Your ghost beside assisted play is a run played with the same assists.
TEST_F(AssistedPlay, TheGhostOfYoursIsARunWithTheSameAssists) {
    Start("");
    ClearStages(1);
    ASSERT_GT(StageBestMs(StageHash(1)), 0);
    StartTimeAttack(1, GHOST_YOURS);
    EXPECT_GT(TimeAttack.ghostPasses, 0) << "without assists, your best";
    EndTimeAttack();

    // The unassisted best is still on disk, so a missing ghost below means it was turned down for
    // its assists, not that there was none.
    Start("no-enemy-miss");
    StartTimeAttack(1, GHOST_YOURS);
    EXPECT_EQ(TimeAttack.ghostPasses, 0) << "your best was played without assists";
    // Plays the stage to a clear with these assists, which gives the next StartTimeAttack a run it
    // can use.
    HoldKeys({KEY_RIGHT});
    for (int i = 0; i < 3000 && GameState.scene != SCENE_ATTACK_END; ++i) ASSERT_EQ(GameFramePass(), 0);
    ASSERT_EQ(TimeAttack.endOutcome, OUTCOME_CLEAR);
    EndTimeAttack();
    StartTimeAttack(1, GHOST_YOURS);
    EXPECT_GT(TimeAttack.ghostPasses, 0) << "your assisted best, the same assists";
    EndTimeAttack();

    // By now there are two runs of yours, one without assists and one with no-enemy-miss, and
    // neither matches this set.
    Start("no-time-limit");
    StartTimeAttack(1, GHOST_YOURS);
    EXPECT_EQ(TimeAttack.ghostPasses, 0) << "other assists: no ghost of yours";
    EndTimeAttack();
}

TEST_F(AssistedPlay, AnAssistedWholeGameIsKeptApart) {
    Start("no-time-limit");
    // Plays all the stages in one game, so that a whole-game time is offered; the plain board's
    // slot must still read 0 afterwards.
    ClearStages(STAGE_COUNT);
    EXPECT_EQ(Records.gameMs[DIFFICULTY_EASY], 0);
    EXPECT_GT(Records.assistedGameMs[DIFFICULTY_EASY], 0);
    EXPECT_STREQ(Records.assistedGameAssists[DIFFICULTY_EASY], "no-time-limit");
    EXPECT_NE(ReadData("game-assisted-0-a-stage10.run").find("assists: no-time-limit"), std::string::npos);
}

}  // namespace
