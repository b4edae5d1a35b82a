// A stage file played alone: its bytes take stage 1's place, its clear
// ends the game as the last stage's does, its record is named by the
// file's own SHA-256, and each way it ends is told to the platform.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/game_main.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "fixture_media.h"
#include "harness.h"
#include "modes/runs.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "profile/sha256.h"
#include "world/stage_alone.h"
#include "world/stage_map.h"

namespace {

// Twenty columns, unlike any of the fixture's ten stages; goal tiles at
// the far end.
const char kStage[] =
    "00000000000000000000\r\n"
    "00000000000000000000\r\n"
    "00000000000000000000\r\n"
    "00000000000000000000\r\n"
    "00000000000000000000\r\n"
    "00000000000000000000\r\n"
    "00000000000000000000\r\n"
    "00000000000000000002\r\n"
    "00000000000000000002\r\n"
    "00000000000000000002\r\n"
    "00000000000000000002\r\n"
    "11111111111111111112\r\n";

std::string Sha256Of(const std::string& bytes) {
    char hex[65];
    Sha256Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hex);
    return hex;
}

// Binary mode keeps the CR LF line ends, so a hash of the result covers the file's exact bytes. A
// file that cannot be opened comes back as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts kStage in stage 1's place before each test's start-up and keeps runs and records in a
// temporary folder; TearDown clears these settings so that they don't reach the next test.
class StageAlone : public FixtureGame {
protected:
    std::string data;

    void SetUp() override {
        FixtureGame::SetUp();
        data = MakeTempDataFolder() + "/player-data";
        ResetWorld(folder);
        SetPlayerFolders((data + "-config").c_str(), data.c_str());
        KeepPlayersRuns();
        // The -1 drops the literal's closing NUL, which is no part of the stage; the hashes the
        // tests expect are taken over the same bytes. An empty answer means the stage was
        // accepted.
        ASSERT_EQ(SetAloneStage(kStage, static_cast<int>(sizeof kStage - 1)), "");
        ASSERT_EQ(GameStartUp(), 0);
    }
    void TearDown() override {
        ClearAloneStage();
        ClearKeyScript();
        SetPlayerFolders(nullptr, nullptr);
        SetRunEndedHook(nullptr);
    }
    // Drops StartGame's key script first, then holds the same keys through all n passes. With no
    // keys given, the passes serve as the release between two presses.
    void Passes(int n, const std::vector<int>& keys = {}) {
        ClearKeyScript();
        HoldKeys(keys);
        for (int i = 0; i < n; ++i) ASSERT_EQ(GameFramePass(), 0);
    }
    // From the title: `downs` presses of Down (the difficulty), then Space.
    void StartGame(int downs) {
        // Down is held on even ticks and let go on odd ones, so each counts as a press of its own.
        // From tick 1 on, downs = 3 gives Down at 2, 4 and 6, then Space from 9.
        SetKeyScript([downs](long long tick) -> std::vector<int> {
            if (tick < 2 * downs + 2 && tick % 2 == 0) return {KEY_DOWN};
            if (tick >= 2 * downs + 3) return {KEY_SPACE};
            return {};
        });
        ASSERT_EQ(GameState.scene, SCENE_TITLE);
        // A single pass runs the whole title, from the first key to the start of play.
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_PLAY);
        Passes(1);
    }
    std::vector<std::string> Ends() {
        std::vector<std::string> out;
        for (int i = 0; i < FakeStageEndCount(); ++i) out.push_back(FakeStageEnd(i));
        return out;
    }
};

TEST_F(StageAlone, ItsClearEndsTheGameAndItsRecordIsNamedByTheFile) {
    StartGame(1);
    EXPECT_EQ(mapLength, 20) << "the given file, not stage 1 (41 columns)";
    EXPECT_EQ(std::string(StageMap[11], 20), "11111111111111111112");
    // The floor is flat up to the goal tiles, so holding Right is enough. The cap makes a stage
    // that never clears fail at the next line instead of looping forever.
    for (int i = 0; i < 2000 && GameState.scene == SCENE_PLAY; ++i) Passes(1, {KEY_RIGHT});
    ASSERT_EQ(GameState.scene, SCENE_CLEAR);
    EXPECT_TRUE(Ends().empty()) << "nothing told while the clear screen shows";
    for (int i = 0; i < 200 && GameState.scene == SCENE_CLEAR; ++i) Passes(1);
    EXPECT_EQ(GameState.scene, SCENE_TITLE);
    EXPECT_EQ(GameState.stageIndex, 0);
    EXPECT_EQ(Ends(), std::vector<std::string>{"clear"});

    const std::string fileHash = Sha256Of(std::string(kStage, sizeof kStage - 1));
    const std::string shippedHash = Sha256Of(ReadFile(folder + "/MapData/stage1.txt"));
    ASSERT_NE(fileHash, shippedHash);
    EXPECT_EQ(std::string(RecordedRun.start.stage), fileHash);
    EXPECT_EQ(RecordedRun.outcome, OUTCOME_CLEAR);
    EXPECT_GT(StageBestMs(fileHash.c_str()), 0);
    // Zero means no best time: the clear must not count for the stage whose place the file took.
    EXPECT_EQ(StageBestMs(shippedHash.c_str()), 0);
    // A missing file would read as empty, so this also proves that the run was written.
    EXPECT_NE(ReadFile(data + "/best-" + fileHash + "-a.run"), "");
    EXPECT_NE(ReadFile(data + "/records.txt").find(fileHash), std::string::npos);

    // The next game plays the file again.
    FakeReleaseAllKeys();
    StartGame(0);
    EXPECT_EQ(mapLength, 20);
}

TEST_F(StageAlone, AGameOverIsToldOnceBackAtTheTitle) {
    StartGame(3);  // Very Hard: one life
    // An active block on the player's own position costs the only life in the next pass, so the
    // miss leads back to the title.
    EnemyPool[0] = EnemySlot{};
    EnemyPool[0].active = 1;
    EnemyPool[0].kind = KIND_BLOCK;
    EnemyPool[0].x = PlayerState.x;
    EnemyPool[0].y = PlayerState.y;
    EnemyPool[0].hp = 1;
    Passes(1);
    ASSERT_EQ(GameState.scene, SCENE_MISS);
    for (int i = 0; i < 300 && GameState.scene == SCENE_MISS; ++i) Passes(1);
    EXPECT_EQ(GameState.scene, SCENE_TITLE);
    EXPECT_EQ(Ends(), std::vector<std::string>{"game-over"});
    EXPECT_EQ(std::string(RecordedRun.start.stage), Sha256Of(std::string(kStage, sizeof kStage - 1)));
}

TEST_F(StageAlone, EscapeIsToldOncePerPressAndOnlyForAStagePlayedAlone) {
    StartGame(0);
    // Held for three passes, Escape is still one press; the two passes without keys release it, so
    // the next Escape counts as new.
    Passes(3, {KEY_ESCAPE});
    Passes(2);
    EXPECT_EQ(Ends(), std::vector<std::string>{"escape"});
    Passes(1, {KEY_ESCAPE});
    Passes(1);
    EXPECT_EQ(Ends(), (std::vector<std::string>{"escape", "escape"}));
    EXPECT_EQ(GameState.scene, SCENE_PLAY) << "the stage restarts as ever";

    // With the file taken away in mid-game, a further Escape tells the platform nothing, and the
    // count stays at two.
    ClearAloneStage();
    Passes(1, {KEY_ESCAPE});
    Passes(1);
    EXPECT_EQ(FakeStageEndCount(), 2);
}

}  // namespace
