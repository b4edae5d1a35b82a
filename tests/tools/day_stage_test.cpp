// The stage of a seed is shown only once proven: a candidate the prover
// refuses is dropped for the seed's next one, the stage written is the
// one proven, and the machine's clear is a run file tovak-sim replays.
#include <gtest/gtest.h>

#include <string>

#include "profile/run_file.h"
#include "profile/sha256.h"
#include "stagecheck/daily.h"
#include "tool_fixture.h"
#include "world/stage_alone.h"
#include "world/stage_gen.h"

using namespace toolfix;

namespace {

std::string Made(uint64_t seed, int candidate) {
    char out[GENERATED_STAGE_BYTES];
    int n = GenerateStage(seed, candidate, out);
    return std::string(out, static_cast<size_t>(n));
}

std::string Sha(const std::string& bytes) {
    char hex[65];
    Sha256Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hex);
    return hex;
}

RunRecord machineRun;  // large: kept off the stack

TEST(DayStage, ASealedFirstCandidateIsDroppedAndTheNextProvenOneIsTheStage) {
    const uint64_t seed = 12345;
    DayOptions options;
    options.dataDir = TOVAK_SOURCE_DIR;
    options.sealBelow = 1;
    DayStageResult day = MakeProvenStage(seed, options);
    ClearAloneStage();
    ASSERT_TRUE(day.ok) << day.why;
    // The sealed candidate is refused; the stage is a later candidate of
    // the same seed (the prover may refuse more on its budget).
    EXPECT_GE(day.candidate, 1);
    EXPECT_EQ(day.bytes, Made(seed, day.candidate));
    for (long long passes : day.passes) EXPECT_GT(passes, 0);

    // The machine's run names this stage, clears it at phase 0, and
    // tovak-sim replays it from the stage file alone.
    char why[300];
    ASSERT_EQ(ParseRun(day.machineRun.data(), static_cast<int>(day.machineRun.size()), &machineRun, why, sizeof why), 0)
        << why;
    EXPECT_EQ(std::string(machineRun.start.stage), Sha(day.bytes));
    EXPECT_EQ(machineRun.outcome, OUTCOME_CLEAR);
    std::string dir = TempFolder();
    WriteFile(dir + "/day.txt", day.bytes);
    WriteFile(dir + "/machine.run", day.machineRun);
    RunResult r = RunCommand(Tool("tovak-sim") + " --data " + TOVAK_SOURCE_DIR + " --stage-file " + dir +
                             "/day.txt --replay " + dir + "/machine.run");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("clear in"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("as recorded"), std::string::npos) << r.output;
    // Without the stage file the run names no stage here.
    r = RunCommand(Tool("tovak-sim") + " --data " + TOVAK_SOURCE_DIR + " --replay " + dir + "/machine.run");
    EXPECT_EQ(r.status, 1) << r.output;
    // And stagecheck proves the written file again, at every phase.
    r = RunCommand(Tool("stagecheck") + " --data " + TOVAK_SOURCE_DIR + " " + dir + "/day.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    RunCommand("rm -rf " + dir);
}

TEST(DayStage, GenerateWritesTheSameBytesForADateAsForItsSeed) {
    std::string dir = TempFolder();
    RunResult r = RunCommand(Tool("stagecheck") + " --data " + TOVAK_SOURCE_DIR +
                             " --generate 2026-12-18 --out " + dir + "/a.txt --run " + dir + "/a.run");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string stage = ReadFile(dir + "/a.txt");
    bool someCandidate = false;
    for (int c = 0; c < DAY_CANDIDATES; ++c) someCandidate = someCandidate || stage == Made(DaySeed(2026, 12, 18), c);
    EXPECT_TRUE(someCandidate) << "the file is not a candidate of the day's seed";
    EXPECT_NE(r.output.find("2026-12-18: candidate"), std::string::npos) << r.output;
    RunCommand("rm -rf " + dir);
}

TEST(DayStage, BadGenerateCommandLinesExitWithTwo) {
    const char* bad[] = {"--generate 2026-02-30 --out /tmp/x", "--generate 4294967296 --out /tmp/x",
                         "--generate 12", "--out /tmp/x", "--daily-report 2026-12-18",
                         "--daily-report 2026-12-18 2026-12-01"};
    for (const char* args : bad) {
        RunResult r = RunCommand(Tool("stagecheck") + " " + args, true);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    }
}

}  // namespace
