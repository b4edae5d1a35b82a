// stagecheck names what is wrong with a stage file, proves an open stage
// with a run that replays in tovak-sim, and says no to a sealed one: at
// once for a wall too high to climb, after the whole search otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tool_fixture.h"

using namespace toolfix;

namespace {

class StagecheckTest : public ::testing::Test {
protected:
    void SetUp() override { folder = TempFolder(); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Checks one stage file written from `bytes`; returns stdout.
    std::string Check(const std::string& bytes, const std::string& args = "--phases 1") {
        std::string stage = folder + "/tiny.txt";
        WriteFile(stage, bytes);
        last = RunCommand(Tool("stagecheck") + " --data " + TOVAK_SOURCE_DIR + " " + args + " " +
                          stage);
        return last.output;
    }
    std::string folder;
    RunResult last;
};

TEST_F(StagecheckTest, ProvesAnOpenStageWithARunThatReplaysToTheClearScreen) {
    // A walker on the way, and a pit to jump.
    std::vector<std::string> rows = StageRows(40, {{10, 20, '5'}, {11, 14, '0'}, {11, 15, '0'}});
    std::string solutions = folder + "/solutions";
    std::string out = Check(StageBytes(rows), "--phases 2 --solutions " + solutions);
    EXPECT_EQ(last.status, 0) << out;
    std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 3u) << out;
    EXPECT_EQ(lines[0].rfind("tiny.txt phase 0: ok, ", 0), 0u) << out;
    EXPECT_EQ(lines[1].rfind("tiny.txt phase 150: ok, ", 0), 0u) << out;
    EXPECT_EQ(lines[2].rfind("ok: 0 of 2 checks failed, wall time ", 0), 0u) << out;

    std::string script = solutions + "/tiny-phase150.txt";
    std::string first = Lines(ReadFile(script))[0];
    ASSERT_EQ(first.rfind("# tovak-sim --data ", 0), 0u) << first;
    EXPECT_NE(first.find(" --stage 1 --frame-counter 150 --answer yes --input " + script),
              std::string::npos)
        << first;
    RunResult replay = RunCommand(Tool("tovak-sim") + " " + first.substr(12) + " --trace");
    ASSERT_EQ(replay.status, 0);
    EXPECT_NE(replay.output.find("\"scene\":6,"), std::string::npos);
    EXPECT_EQ(replay.output.find("\"scene\":8,"), std::string::npos);
}

TEST_F(StagecheckTest, ProvesAGateWhoseFoeMustBeShotDownOrWaitedOut) {
    // A pit, then a passage one tile high with a walking turret (50 hit
    // points) at its far end: it cannot be jumped in there. A search that
    // sees no progress in a wave of shots or a wait spends far more than
    // this budget here.
    std::vector<Edit> gate = {{11, 11, '0'}, {11, 12, '0'}, {11, 13, '0'}, {10, 22, '7'}};
    for (int r = 6; r <= 9; ++r)
        for (int c = 15; c <= 22; ++c) gate.push_back({r, c, '3'});
    std::string out = Check(StageBytes(StageRows(45, gate)), "--phases 1 --budget 50000");
    EXPECT_EQ(last.status, 0) << out;
    EXPECT_EQ(out.rfind("tiny.txt phase 0: ok, ", 0), 0u) << out;
}

TEST_F(StagecheckTest, AWallTooHighToClimbSealsTheStageBeforeAnySearch) {
    // Five tiles from the floor up: a jump lifts the player's top edge
    // about 193 px, so it never gets within a row of the wall's top, and
    // even the ground snap that lifts a player drifting into a wall onto its
    // top cannot help. A budget of one state proves no search was needed:
    // searched, this stage takes about a hundred thousand (40 columns, the
    // wall at column 6), and a million with the wall further on.
    std::vector<Edit> near, far;
    for (int r = 6; r <= 10; ++r) near.push_back({r, 5, '1'});
    for (int r = 0; r <= 10; ++r) far.push_back({r, 20, '1'});
    const struct {
        std::vector<Edit> wall;
        const char* column;
    } walls[] = {{near, "6"}, {far, "21"}};
    for (const auto& w : walls) {
        std::string out = Check(StageBytes(StageRows(40, w.wall)), "--phases 2 --budget 1");
        EXPECT_EQ(last.status, 1) << out;
        for (const char* phase : {"0", "150"})
            EXPECT_NE(out.find(std::string("tiny.txt phase ") + phase +
                               ": FAIL every route is blocked: the wall in column " + w.column +
                               " is too high to climb (furthest x 100)"),
                      std::string::npos)
                << out;
        EXPECT_NE(out.find("FAIL: 2 of 2 checks failed"), std::string::npos) << out;
    }
}

TEST_F(StagecheckTest, AWallThatCanBeClimbedIsSearchedAndCleared) {
    // Right at the edge of that rule. Four tiles: the jump's top edge
    // reaches above the wall's top, and a player drifting into the wall is
    // stood on it. Five tiles with a one-tile step before them: the step is
    // a row higher to jump from.
    std::vector<Edit> four, stepped;
    for (int r = 7; r <= 10; ++r) four.push_back({r, 5, '1'});
    for (int r = 6; r <= 10; ++r) stepped.push_back({r, 8, '1'});
    stepped.push_back({10, 4, '1'});
    for (const auto& wall : {four, stepped}) {
        std::string out = Check(StageBytes(StageRows(30, wall)), "--phases 1 --budget 200000");
        EXPECT_EQ(last.status, 0) << out;
        EXPECT_EQ(out.rfind("tiny.txt phase 0: ok, ", 0), 0u) << out;
    }
}

TEST_F(StagecheckTest, APitTooWideIsSearchedUntilEveryRouteIsBlocked) {
    // No wall rule covers a pit: the search tries every state there is.
    std::vector<Edit> pit;
    for (int c = 4; c < 14; ++c) pit.push_back({11, c, '0'});
    std::string out = Check(StageBytes(StageRows(30, pit)), "--phases 1 --budget 1000000");
    EXPECT_EQ(last.status, 1);
    EXPECT_NE(out.find("tiny.txt phase 0: FAIL every route is blocked: search exhausted after "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("FAIL: 1 of 1 checks failed"), std::string::npos) << out;
}

TEST_F(StagecheckTest, ABudgetTooSmallIsReportedAsSuch) {
    std::string out = Check(StageBytes(StageRows(60)), "--phases 1 --budget 50");
    EXPECT_EQ(last.status, 1);
    EXPECT_NE(out.find("tiny.txt phase 0: FAIL budget of 50 states spent"), std::string::npos) << out;
}

TEST_F(StagecheckTest, ReportCountsWhatTheStageHoldsAndTimesItsClear) {
    // 40 columns, so a straight dash takes 2000 px / 400 px/s = 5.0 s.
    // Busy columns: the walker (12), the pit (14-15) and the floor steps at
    // its edges (13, 16), the turret (20), and a block a jump above the floor
    // (row 6, column 5). The block in row 5 is out of reach and leaves its
    // column empty, so the longest empty run is 21-29 (the last column
    // before the goal line): 9.
    std::vector<std::string> rows = StageRows(
        40, {{10, 12, '5'}, {11, 14, '0'}, {11, 15, '0'}, {10, 20, '6'}, {6, 5, '3'}, {5, 25, '3'}});
    std::string out = Check(StageBytes(rows), "--phases 2 --report");
    EXPECT_EQ(last.status, 0) << out;
    EXPECT_NE(out.find("| stage | columns | walkers | turrets | walking turrets | blocks | shots | pits "
                       "| longest empty run | clear, phase 0 | clear, phase 150 | dash | best / dash |"),
              std::string::npos)
        << out;
    size_t at = out.find("| tiny | ");
    ASSERT_NE(at, std::string::npos) << out;
    std::string row = out.substr(at, out.find('\n', at) - at);
    const std::string figures = "| tiny | 40 | 1 | 1 | 0 | 0 | 0 | 1 | 9 | ";
    ASSERT_EQ(row.rfind(figures, 0), 0u) << row;
    double phase0 = 0, phase150 = 0, dash = 0, ratio = 0;
    ASSERT_EQ(sscanf(row.c_str() + figures.size(), "%lf s | %lf s | %lf s | %lf |", &phase0, &phase150, &dash, &ratio), 4)
        << row;
    EXPECT_DOUBLE_EQ(dash, 5.0);
    EXPECT_NEAR(ratio, std::min(phase0, phase150) / 5.0, 0.006) << row;
    // The table comes before the summary line, which still ends the output.
    EXPECT_LT(at, out.find("ok: 0 of 2 checks failed"));
}

TEST_F(StagecheckTest, ReportShowsAFailedProofAndNoRatio) {
    std::string out = Check(StageBytes(StageRows(60)), "--phases 1 --budget 50 --report");
    EXPECT_EQ(last.status, 1);
    EXPECT_NE(out.find("| tiny | 60 | 0 | 0 | 0 | 0 | 0 | 0 | "), std::string::npos) << out;
    EXPECT_NE(out.find(" | FAIL | 7.5 s | - |"), std::string::npos) << out;
}

TEST_F(StagecheckTest, LintNamesTheFault) {
    const std::vector<std::string> good = StageRows(30);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    auto edited = [&](int row, int column, char tile) {
        std::vector<std::string> rows = good;
        rows[row][column] = tile;
        return StageBytes(rows);
    };
    std::string loneLf = StageBytes(good);
    loneLf.erase(loneLf.find("\r\n", 4 * 32), 1);  // the CR ending line 5
    std::vector<std::string> eleven(good.begin(), good.begin() + 11);
    std::vector<std::string> shortRow = good;
    shortRow[3].pop_back();
    const Case cases[] = {
        {"lone LF", loneLf, "tiny.txt: FAIL line 5: lone LF"},
        {"no final CR LF", StageBytes(good).substr(0, 32 * 12 - 2), "line 12: does not end with CR LF"},
        {"eleven lines", StageBytes(eleven), "tiny.txt: FAIL 11 lines, not 12"},
        {"short row", StageBytes(shortRow), "line 4: 29 columns, line 1 has 30"},
        {"too long", StageBytes(StageRows(256)), "line 1: 256 columns, more than 255"},
        {"too short", StageBytes(StageRows(12)), "line 1: 12 columns, fewer than 13"},
        {"space", edited(3, 7, ' '), "line 4, column 8: byte 0x20 is not a tile"},
        {"goal too early", edited(10, 20, '2'), "line 11, column 21: goal tile before the goal line"},
        {"start blocked", edited(10, 2, '1'), "line 11, column 3: the start tile is not empty"},
        {"no ground", edited(11, 2, '0'), "line 12, column 3: no ground under the start"},
    };
    for (const Case& c : cases) {
        std::string out = Check(c.bytes);
        EXPECT_EQ(last.status, 1) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(out.find("phase"), std::string::npos) << c.name << ": a bad file is not played";
    }
    std::vector<std::string> noGoal = good;
    for (std::string& row : noGoal)
        for (char& tile : row)
            if (tile == '2') tile = '0';
    EXPECT_NE(Check(StageBytes(noGoal)).find("no goal tile"), std::string::npos);
}

TEST_F(StagecheckTest, BadCommandLinesExitWithTwo) {
    for (const char* args : {"--phases 0", "--phases 301", "--budget x", "--jobs", "--fast 1"}) {
        RunResult r = RunCommand(Tool("stagecheck") + " " + args, true);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("usage: stagecheck"), std::string::npos) << args;
    }
}

}  // namespace
