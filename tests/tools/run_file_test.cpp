// Run files: what is written reads back the same; a file that is not a run,
// or not a whole one, is refused naming its line; tovak-sim records an
// attempt and replays it, and says where a run parts from the game.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "profile/run_file.h"
#include "tool_fixture.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Shared by the tests below and kept out of the stack, as a run has room for thousands of passes.
// Each test fills run before reading it, so nothing may rely on what an earlier one left there.
RunRecord run, back;

TEST(RunFile, WhatIsWrittenReadsBackTheSame) {
    // Clears the padding between fields as well as the fields: the comparisons below are memcmp
    // over whole structs.
    memset(&run, 0, sizeof run);
    RunStart& s = run.start;
    snprintf(s.game, sizeof s.game, "1.8.0");
    // 64 lower-case hex digits, the form of a SHA-256 that the parser takes; the BadHash case
    // below shows capitals refused.
    memset(s.stage, 'a', 64);
    s.stageNumber = 7;
    s.difficulty = 2;
    s.lives = 3;
    s.score = 12;
    s.stageStartScore = 10;
    s.retryPenalty = 2;
    s.restartApplied = 0;
    s.jumpLatch = 1;
    s.fireLatch = 1;
    s.countdown[3] = 5;
    s.frameCounter = 123;
    s.startTick = 1000;
    s.startX = 100;
    s.startY = 500;
    run.outcome = OUTCOME_TIME_UP;
    run.passCount = 50;
    int tick = s.startTick;
    for (int i = 0; i < run.passCount; ++i) {
        PassReads& r = run.passes[i].reads;
        r.clockReads = 2;
        r.padReads = 1;
        r.keyReads = 1;
        // Passes 0 to 29 step 33, 33, 34 ms, which is 100 ms in three passes; from pass 30 on the
        // steps run 16, 17, 18, 19, 20 and round again.
        tick += i < 30 ? (i % 3 == 2 ? 34 : 33) : 16 + i % 5;  // a cycle, then a ragged real clock
        if (i == 40) tick += 150000;  // the process stopped for 150 s (Ctrl+Z)
        r.clock[0] = tick;
        // Pass 17 lies inside the steady stretch, and its late second read must not break the
        // single clock row of 30 passes looked for below.
        r.clock[1] = tick + (i == 17 ? 1 : 0);  // a second read a millisecond late
        r.pad = i < 10 ? PAD_RIGHT : PAD_RIGHT | PAD_UP | 0x400;
        r.escape = i == 49;
        run.passes[i].x = 100 + 7 * i;
        // Passes 21 to 29 climb 3 a pass, from 497 to 473, and pass 30 is back at 500.
        run.passes[i].y = 500 - (i > 20 && i < 30 ? 3 * (i - 20) : 0);
    }
    // The stop's long step drops the player far below, a longer one to where
    // the coordinate saturates, then a restart puts it back: steps no int holds.
    run.passes[40].y = 500 + 2000000;
    run.passes[41].y = INT_MAX;
    run.passes[42].y = 500;
    // From x 394 at pass 42 down to INT_MIN is a step of -2147484042, and back up to 408 at pass
    // 44 one of 2147484056. Both lie outside an int, so steps kept in 32 bits would not read back
    // the same.
    run.passes[43].x = INT_MIN;
    static char text[1 << 20];
    int n = FormatRun(run, text, sizeof text);
    ASSERT_GT(n, 0);
    char why[300];
    ASSERT_EQ(ParseRun(text, n, &back, why, sizeof why), 0) << why << "\n" << text;
    EXPECT_EQ(memcmp(&run.start, &back.start, sizeof run.start), 0);
    EXPECT_EQ(back.outcome, OUTCOME_TIME_UP);
    ASSERT_EQ(back.passCount, run.passCount);
    for (int i = 0; i < run.passCount; ++i)
        ASSERT_EQ(memcmp(&run.passes[i], &back.passes[i], sizeof run.passes[i]), 0) << "pass " << i;
    EXPECT_NE(strstr(text, "\nclock:\n30 33 33 34\n"), nullptr) << "a 60 Hz clock's steps in one line: " << text;
    // This call writes into the same text, so it must stay after the checks that read it.
    EXPECT_LT(FormatRun(run, text, 200), 0) << "a short buffer is refused, not overrun";
}

// One way to spoil a good run: make returns an edited copy of its text, and problem is a part of
// the message that must come back. The name becomes part of the test's name, so it may hold only
// letters and digits.
struct BadRun {
    const char* name;
    std::string (*make)(const std::string& good);
    const char* problem;
};

// Changes the first match only, and returns the text as it was when there is none. The tests
// compare the result with the original, so an edit that no longer matches fails there rather than
// passing unnoticed.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The edits match text in runs/stage1.run, so recording that file anew means updating them.
// CutInALine keeps 14 characters from "positions:": the 10 of the heading, the newline and "1 0",
// which is two numbers of the three. 4294967295 is the greatest distance between two ints, so it
// passes as a number and is refused for where it lands; 4294967296 is already refused as a number.
const BadRun kBadRuns[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "line 1: an empty file"},
    {"NotARun", [](const std::string&) { return std::string("# a stage?\n0000\n"); }, "line 1: not a run file"},
    {"NewerFormat", [](const std::string& g) { return Replace(g, "tovak-run 1", "tovak-run 2"); },
     "line 1: run format 2"},
    {"UnknownHeader", [](const std::string& g) { return Replace(g, "lives:", "lifes:"); }, "unknown header 'lifes'"},
    {"MissingHeader", [](const std::string& g) { return Replace(g, "outcome: clear\n", ""); },
     "the header has no 'outcome' line"},
    {"BadHash", [](const std::string& g) { return Replace(g, "stage: de51", "stage: DE51"); }, "not a SHA-256"},
    {"LongerThanTheBuffer", [](const std::string& g) { return Replace(g, "passes: 770", "passes: 9000"); },
     "passes: 9000 is more than the 8192 a run can hold"},
    {"HugeCount", [](const std::string& g) { return Replace(g, "passes: 770", "passes: 99999999999999"); },
     "out of range"},
    {"HugeInputCount", [](const std::string& g) { return Replace(g, "inputs:\n1 0 0\n", "inputs:\n99999999999 0 0\n"); },
     "out of range"},
    {"CountsShort", [](const std::string& g) { return Replace(g, "passes: 770", "passes: 771"); },
     "770 passes here, the header says 771"},
    {"CountsLong", [](const std::string& g) { return Replace(g, "passes: 770", "passes: 700"); },
     "more passes than the header's 700"},
    {"NotANumber", [](const std::string& g) { return Replace(g, "lives: 100", "lives: many"); }, "'many' is not a number"},
    {"LivesOutOfRange", [](const std::string& g) { return Replace(g, "lives: 100", "lives: 0"); }, "out of range"},
    {"PadNotHex", [](const std::string& g) { return Replace(g, "inputs:\n1 0 0\n", "inputs:\n1 zz 0\n"); },
     "'zz 0' is not a number"},
    {"CutOff", [](const std::string& g) { return g.substr(0, g.rfind("end\n")); }, "the file ends before 'end'"},
    {"CutInALine", [](const std::string& g) { return g.substr(0, g.find("positions:") + 14); },
     "3 numbers expected, found 2"},
    {"CutInTheHeader", [](const std::string& g) { return g.substr(0, 300); }, "line 16:"},
    {"LongLine", [](const std::string& g) { return Replace(g, "game: 1.8.0", "game: " + std::string(400, '1')); },
     "line 2: line longer than 255 bytes"},
    {"PositionPastAnInt",
     [](const std::string& g) { return Replace(g, "positions:\n1 0 0\n2 13 0\n", "positions:\n1 0 0\n2 4294967295 0\n"); },
     "positions: pass 2 lands outside any coordinate"},
    {"PositionStepPastAnyInt",
     [](const std::string& g) { return Replace(g, "positions:\n1 0 0\n", "positions:\n1 0 4294967296\n"); },
     "out of range"},
    {"AfterTheEnd", [](const std::string& g) { return g + "1 0 0\n"; }, "something after 'end'"},
};

class RunFileRefuses : public ::testing::TestWithParam<BadRun> {};

TEST_P(RunFileRefuses, NamingTheLineAndWhat) {
    std::string good = ReadText(std::string(TOVAK_SOURCE_DIR) + "/runs/stage1.run");
    ASSERT_NE(good.find("passes: 770\n"), std::string::npos) << "the fixture is the machine's stage 1 run";
    char why[300];
    // The untouched run must parse first, so that the refusal below can only come from the edit.
    ASSERT_EQ(ParseRun(good.data(), static_cast<int>(good.size()), &run, why, sizeof why), 0) << why;
    std::string bad = GetParam().make(good);
    ASSERT_NE(bad, good);
    EXPECT_EQ(ParseRun(bad.data(), static_cast<int>(bad.size()), &run, why, sizeof why), -1);
    EXPECT_EQ(strncmp(why, "line ", 5), 0) << why;
    EXPECT_NE(strstr(why, GetParam().problem), nullptr) << why;
}

INSTANTIATE_TEST_SUITE_P(Bad, RunFileRefuses, ::testing::ValuesIn(kBadRuns),
                         [](const ::testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

// The machine's run one pass short: the last row of each run-length
// section loses a pass, and the last pass's state goes.
std::string OnePassShort(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& l = lines[i];
        if (l == "passes: 770") l = "passes: 769";
        // A line that ends in a colon opens a section. Header lines have their value after the
        // colon, so they do not count.
        if (!l.empty() && l.back() == ':') section = l;
        // A section's last row is known by the heading on the next line. The states are not cut
        // this way; their row is taken out by its pass number below.
        bool lastRow = i + 1 < lines.size() && !lines[i + 1].empty() && lines[i + 1].back() == ':';
        if (lastRow && (section == "inputs:" || section == "clock:" || section == "positions:")) {
            int count = atoi(l.c_str());
            // The row's first number is how many passes it covers: "12 33 33 34" becomes "11 33 33
            // 34". A row of one pass is emptied instead, and the loop that joins the lines leaves
            // empty ones out.
            l = count > 1 ? std::to_string(count - 1) + l.substr(l.find(' ')) : "";
        }
        // Passes are numbered from 0 here, so the last of 770 is 769. rfind with position 0
        // matches only at the start of the line.
        if (section == "states:" && l.rfind("769 ", 0) == 0) l = "";
    }
    std::string out;
    for (const std::string& l : lines)
        if (!l.empty()) out += l + "\n";
    return out;
}

// Each way a run parts from the game, on an edit of the machine's clear
// of stage 1: the exit status 1 and a line naming what differs, and where
// it is at a pass, which pass.
struct Parting {
    const char* name;
    std::string (*edit)(const std::string&);
    const char* line;  // the whole line tovak-sim prints (the file's name first, for a run refused at its start)
};

// Each edit leaves a run that still parses, so it is the replay that must find the difference. The
// passes in the messages count from 0: the clear comes at pass 769, the last of 770, and the run
// one pass short ends at 768.
const Parting kPartings[] = {
    {"AnotherVersion", [](const std::string& g) { return Replace(g, "game: 1.8.0", "game: 1.7.9"); },
     ": the run was recorded by version 1.7.9; this is version 1.8.0"},
    {"AnotherStartPosition", [](const std::string& g) { return Replace(g, "start-position: 100 500", "start-position: 100 499"); },
     ": the stage starts the player at 100, 500; the run at 100, 499"},
    {"AStateDigest", [](const std::string& g) { return Replace(g, "\n209 253c08e2\n", "\n209 253c08e3\n"); },
     "stage 1: pass 209: the game state is not the run's (digest 253c08e2; the run has 253c08e3)"},
    {"TheClearTime", [](const std::string& g) { return Replace(g, "time-ms: 25634", "time-ms: 25667"); },
     "stage 1: pass 769: the clear takes 25634 ms; the run says 25667 ms"},
    {"TheOutcome", [](const std::string& g) { return Replace(g, "outcome: clear", "outcome: miss"); },
     "stage 1: pass 769: the attempt ended here (clear); the run goes on to pass 770"},
    {"ARunEndingBeforeTheAttempt", OnePassShort, "stage 1: pass 768: the run ends here, but the attempt goes on"},
};

class ReplayParts : public ::testing::TestWithParam<Parting> {
protected:
    // GoogleTest builds a new fixture for each test, so each gets a folder of its own.
    std::string dir = toolfix::TempFolder();
};

TEST_P(ReplayParts, AtThePassNamedAndWhy) {
    std::string good = ReadText(std::string(TOVAK_SOURCE_DIR) + "/runs/stage1.run");
    std::string edited = GetParam().edit(good);
    ASSERT_NE(edited, good) << "the edit found nothing to change";
    char why[300];
    // An edit that broke the format would be refused as a bad file, with status 2, and never reach
    // the comparison with the game.
    ASSERT_EQ(ParseRun(edited.data(), static_cast<int>(edited.size()), &run, why, sizeof why), 0)
        << "an edit that still reads as a run: " << why;
    std::string file = dir + "/edited.run";
    std::ofstream(file, std::ios::binary) << edited;
    toolfix::RunResult r = toolfix::RunCommand(toolfix::Tool("tovak-sim") + " --data " TOVAK_SOURCE_DIR " --replay " + file, true);
    EXPECT_EQ(r.status, 1) << r.output;
    std::string want = GetParam().line;
    // A line that starts with a colon follows the file's name, which is known only now that the
    // folder exists.
    if (want[0] == ':') want = file + want;
    // The whole output is compared, so a second message or a stray line fails the test too.
    EXPECT_EQ(r.output, want + "\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplayParts, ::testing::ValuesIn(kPartings),
                         [](const ::testing::TestParamInfo<Parting>& info) { return std::string(info.param.name); });

class SimRuns : public ::testing::Test {
protected:
    std::string dir = toolfix::TempFolder();
    // Only builds the command line; the caller runs it, with or without stderr.
    std::string Sim(const std::string& args) { return toolfix::Tool("tovak-sim") + " --data " TOVAK_SOURCE_DIR " " + args; }
    void Script(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
};

TEST_F(SimRuns, AnAttemptRecordedReplaysAsRecordedAndAChangedOneParts) {
    // Walk, then give the attempt up with Escape.
    Script("walk.txt", "3 space\n3\n60 right\n4 esc\n20\n");
    // Each script line holds its keys for that many ticks, and a bare number holds none. The walk
    // is 90 ticks: 3 + 3 + 60 + 4 + 20.
    toolfix::RunResult r = toolfix::RunCommand(Sim("--input " + dir + "/walk.txt --record " + dir + "/walk.run"));
    ASSERT_EQ(r.status, 0) << r.output;
    std::string text = ReadText(dir + "/walk.run");
    ASSERT_NE(text.find("outcome: restart\n"), std::string::npos) << text;
    r = toolfix::RunCommand(Sim("--replay " + dir + "/walk.run"), true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("stage 1: restart after"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("as recorded"), std::string::npos) << r.output;

    // The same run with the player standing still for the first passes
    // that held Right.
    std::string changed = text;
    // Searching from the inputs heading keeps an equal piece of text in the header from matching.
    // The 4 is the pad with Right held.
    size_t at = changed.find(" 4 0\n", changed.find("inputs:\n"));
    ASSERT_NE(at, std::string::npos) << text;
    // Steps back from the match to the start of its row, where the number of passes stands.
    size_t start = changed.rfind('\n', at) + 1;
    int count = atoi(changed.c_str() + start);
    // Five passes are taken from this row, so it must have more than five for the rest to be a
    // valid count.
    ASSERT_GT(count, 5) << text;
    // Splits the row without changing the total: "28 4 0" becomes "5 0 0" and "23 4 0". The passes
    // line in the header therefore stays true, and the file still parses.
    changed.replace(start, at + 4 - start, "5 0 0\n" + std::to_string(count - 5) + " 4 0");
    std::ofstream(dir + "/changed.run") << changed;
    r = toolfix::RunCommand(Sim("--replay " + dir + "/changed.run"), true);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("stage 1: pass 1: the player is at"), std::string::npos) << r.output;

    // Still a well-formed hash, so the file reads as a run, but it belongs to no stage: status 1,
    // as for a run that parts from the game.
    std::ofstream(dir + "/other.run") << Replace(text, "stage: de51", "stage: 0051");
    r = toolfix::RunCommand(Sim("--replay " + dir + "/other.run"), true);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("none of the ten stages here"), std::string::npos) << r.output;

    // A file that cannot be read as a run gives status 2, which sets it apart from a run that
    // parts.
    std::ofstream(dir + "/bad.run") << "tovak-run 1\nnonsense\n";
    r = toolfix::RunCommand(Sim("--replay " + dir + "/bad.run"), true);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("bad.run: line 2:"), std::string::npos) << r.output;
}

TEST_F(SimRuns, AnAttemptEndedFromThePauseMenuReplaysToo) {
    // P, Down to Restart stage, Enter: the attempt ends between two passes.
    Script("menu.txt", "3 space\n3\n60 right\n2 p\n4\n2 down\n4\n2 enter\n40\n");
    // The bare 4s between the keys release them, so P, Down and Enter each arrive as a press of
    // their own.
    toolfix::RunResult r = toolfix::RunCommand(Sim("--input " + dir + "/menu.txt --record " + dir + "/menu.run"));
    ASSERT_EQ(r.status, 0) << r.output;
    std::string text = ReadText(dir + "/menu.run");
    // Leaving through the menu is recorded with the same outcome as leaving with Escape.
    ASSERT_NE(text.find("outcome: restart\n"), std::string::npos) << text;
    r = toolfix::RunCommand(Sim("--replay " + dir + "/menu.run"), true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("as recorded"), std::string::npos) << r.output;
}

TEST_F(SimRuns, EveryToolAnswersHelp) {
    for (const char* tool : {"tovak-sim", "stagecheck"}) {
        toolfix::RunResult r = toolfix::RunCommand(toolfix::Tool(tool) + " --help");
        EXPECT_EQ(r.status, 0) << tool;
        EXPECT_NE(r.output.find("usage: "), std::string::npos) << tool << ": " << r.output;
    }
}

}  // namespace
