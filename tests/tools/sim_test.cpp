// tovak-sim runs the whole game from an input script: the same script gives
// the same bytes, options reach the game, and bad input is named.
#include <gtest/gtest.h>

#include <filesystem>

#include "tool_fixture.h"

using namespace toolfix;

namespace {

// Space on the title's first read, then right; up and fire partway, so the
// trace shows a jump, a shot and their sounds.
const char* const WALK_SCRIPT =
    "# leave the title at once\n"
    "3 space\n"
    "\n"
    "3\n"
    "20 right\n"
    "2 right up x\n"
    "20 right\n";

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A walker ahead on the ground, so the trace lists an enemy.
        data = DataFolderWith(StageBytes(StageRows(40, {{10, 12, '5'}})));
        script = data + "/walk.txt";
        WriteFile(script, WALK_SCRIPT);
    }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::string Sim(const std::string& args, bool withStderr = false) {
        last = RunCommand(Tool("tovak-sim") + " --data " + data + " " + args, withStderr);
        return last.output;
    }
    std::string data, script;
    RunResult last;
};

TEST_F(SimTest, SameScriptGivesTheSameTraceByteForByte) {
    std::string first = Sim("--input " + script + " --trace");
    ASSERT_EQ(last.status, 0);
    std::string second = Sim("--input " + script + " --trace");
    EXPECT_EQ(first, second);
    // 48 ticks of script: the window closes on the 48th presentation, the
    // first of pass 24, so pass 23 is the last.
    std::vector<std::string> lines = Lines(first);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_NE(lines.back().find("{\"pass\":23,\"tick\":47,"), std::string::npos) << lines.back();
}

TEST_F(SimTest, TraceShowsThePassesOfPlay) {
    std::vector<std::string> lines = Lines(Sim("--input " + script + " --trace"));
    ASSERT_GE(lines.size(), 15u);
    // The pass that leaves the title is traced too, with the sounds it started.
    EXPECT_EQ(lines[0].rfind("{\"pass\":1,\"tick\":3,\"ms\":50,\"scene\":5,", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"sounds\":[\"titlecall1\",\"music01\"]"), std::string::npos);
    for (const char* field :
         {"\"stageIndex\":0,", "\"difficulty\":0,", "\"lives\":100,", "\"score\":0,",
          "\"timeLeft\":200,", "\"frameCounter\":", "\"cameraX\":0,",
          "\"player\":{\"x\":", ",\"y\":500,\"vx\":0,\"vy\":0,\"gravityOn\":0,\"mirrored\":0}",
          "\"shots\":[]", "\"enemies\":[]"})
        EXPECT_NE(lines[1].find(field), std::string::npos) << field << " in " << lines[1];
    // Pass 2 reloaded the stage after its world frame; pass 3 spawns the
    // walker, steps it, and reads the first held right: one 1/30 s step each.
    EXPECT_NE(lines[2].find("\"player\":{\"x\":106.8,"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("\"enemies\":[{\"slot\":0,\"kind\":5,\"x\":596.6,\"y\":500,"
                            "\"hp\":4,\"mirrored\":0,\"gravityOn\":0}]"),
              std::string::npos)
        << lines[2];
    // The jump and the shot start in the same pass, and their sounds with them.
    const std::string& jump = lines[12];
    EXPECT_NE(jump.find("\"vy\":700,\"gravityOn\":1"), std::string::npos) << jump;
    EXPECT_NE(jump.find("\"shots\":[{\"slot\":0,"), std::string::npos) << jump;
    EXPECT_NE(jump.find("\"sounds\":[\"gun\",\"jump\"]"), std::string::npos) << jump;
}

TEST_F(SimTest, StageAndFrameCounterOptionsTakeEffect) {
    std::vector<std::string> lines =
        Lines(Sim("--input " + script + " --trace --stage 7 --frame-counter 295"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"stageIndex\":6,"), std::string::npos) << lines[0];
    // The title pass runs no world frame; each play pass adds one.
    EXPECT_NE(lines[0].find("\"frameCounter\":295,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find("\"frameCounter\":297,"), std::string::npos) << lines[2];
}

TEST_F(SimTest, TicksCloseTheWindowAndTheSummaryLineEndsTheRun) {
    std::string out = Sim("--input " + script + " --ticks 20");
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(out, "passes 9, ticks 20, scene 5, stage 1, lives 100, score 0, timeLeft 200, "
                   "player x 146.80002 y 500\n");
}

TEST_F(SimTest, BadScriptLinesAreNamed) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"3 space\n4 rihgt\n", ":2: unknown key 'rihgt'"},
        {"# fine\n\nright 3\n", ":3: 'right' is not a tick count"},
        {"3 space\n-2 left\n", ":2: '-2' is not a tick count"},
    };
    for (const Case& c : cases) {
        WriteFile(script, c.script);
        std::string out = Sim("--input " + script, true);
        EXPECT_EQ(last.status, 2) << c.script;
        EXPECT_NE(out.find(script + c.message), std::string::npos) << out;
    }
}

TEST_F(SimTest, BadCommandLinesExitWithTwo) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--ticks 10 --stage 11", "--stage '11'"},
        {"--ticks 10 --frame-counter -1", "--frame-counter '-1'"},
        {"--ticks 10 --answer maybe", "--answer 'maybe'"},
        {"--ticks", "--ticks needs a value"},
        {"--trace", "give --input or --ticks"},
        {"--ticks 10 --fast", "unknown option '--fast'"},
        {"--input /nonexistent/script.txt", "/nonexistent/script.txt: cannot open"},
    };
    for (const Case& c : cases) {
        std::string out = Sim(c.args, true);
        EXPECT_EQ(last.status, 2) << c.args;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
    }
}

TEST_F(SimTest, FailedStartUpGivesTheGamesOwnStatus) {
    unlink((data + "/media").c_str());
    std::string out = Sim("--ticks 10", true);
    EXPECT_EQ(last.status, 255);
    EXPECT_NE(out.find("media/chara01.png"), std::string::npos) << out;
}

}  // namespace
