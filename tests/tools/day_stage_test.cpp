// The stage of a seed is shown only once proven: a candidate the prover
// refuses is dropped for the seed's next one, the stage written is the
// one proven, and the machine's clear is a run file tovak-sim replays.
#include <gtest/gtest.h>

#include <string>

#include "app/game_main.h"
#include "common/key_script.h"
#include "common/sim_session.h"
#include "modes/runs.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "profile/run_file.h"
#include "profile/sha256.h"
#include "stagecheck/daily.h"
#include "stagecheck/solution.h"
#include "stagecheck/verdict.h"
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

const uint64_t kSeed = 12345;

// The stage of kSeed with its first candidate sealed, made once for the
// tests that play it: making it is the slow part.
const DayStageResult& SealedFirstDay() {
    static DayStageResult day;
    static bool made = false;
    if (!made) {
        DayOptions options;
        options.dataDir = TOVAK_SOURCE_DIR;
        options.sealBelow = 1;
        day = MakeProvenStage(kSeed, options);
        ClearAloneStage();
        made = true;
    }
    return day;
}

TEST(DayStage, ASealedFirstCandidateIsDroppedAndTheNextProvenOneIsTheStage) {
    const uint64_t seed = kSeed;
    const DayStageResult& day = SealedFirstDay();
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

// A player's clear of the made stage, played on the fake platform with the
// machine's keys, is kept under the stage file's SHA-256 (not under stage
// 1, whose place it takes), and the kept best replays in tovak-sim from
// the stage file.
TEST(DayStage, APlayersClearIsKeptUnderTheStagesShaAndReplays) {
    const DayStageResult& day = SealedFirstDay();
    ASSERT_TRUE(day.ok) << day.why;
    const std::string sha = Sha(day.bytes);
    const std::string dir = TempFolder();
    ASSERT_EQ(SetAloneStage(day.bytes.data(), static_cast<int>(day.bytes.size())), "");
    SimOptions sim;
    sim.dataDir = TOVAK_SOURCE_DIR;
    sim.stage = 1;
    sim.frameCounter = 0;
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(SolutionScript(sim, day.machineKeys, "FILE"), "clear", &script, &error)) << error;
    ASSERT_EQ(SimStart(sim, &script), 0);
    SetPlayerFolders((dir + "/config").c_str(), (dir + "/data").c_str());
    KeepPlayersRuns();
    while (SimPass()) {
    }
    SetRunEndedHook(nullptr);
    const int bestMs = StageBestMs(sha.c_str());
    SimFinish();
    ClearAloneStage();
    EXPECT_GT(bestMs, 0) << "no record under the stage's SHA-256";

    std::string best = ReadFile(dir + "/data/best-" + sha + "-a.run");
    ASSERT_NE(best, "") << "the best run is not kept under the stage's SHA-256";
    EXPECT_NE(best.find("stage: " + sha), std::string::npos);
    EXPECT_NE(best.find("outcome: clear"), std::string::npos);
    EXPECT_NE(ReadFile(dir + "/data/records.txt").find(sha), std::string::npos);

    WriteFile(dir + "/day.txt", day.bytes);
    RunResult r = RunCommand(Tool("tovak-sim") + " --data " + TOVAK_SOURCE_DIR + " --stage-file " + dir +
                             "/day.txt --replay " + dir + "/data/best-" + sha + "-a.run");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("as recorded"), std::string::npos) << r.output;
    RunCommand("rm -rf " + dir);
}

// A flat stage `columns` wide: a straight dash along it takes columns / 8 s.
std::string FlatStage(int columns) {
    std::string bytes;
    for (int r = 0; r < 12; ++r) bytes += std::string(static_cast<size_t>(columns), r == 11 ? '1' : '0') + "\r\n";
    return bytes;
}

// A proven candidate is kept only when its quickest phase's clear is 25 to
// 90 s and at least 1.5 times a dash along it (30 passes a second).
TEST(DayStage, AProvenStageTooQuickOrTooSlowForADayIsFaulted) {
    struct Case {
        int columns;
        long long passes[DAY_PHASES];
        bool fault;
    };
    const Case cases[] = {
        {120, {750, 750, 750}, false},     // 25.0 s, 1.67 times a 15 s dash
        {120, {760, 749, 760}, true},      // under 25 s at one phase
        {160, {900, 900, 900}, false},     // 30.0 s: just 1.5 times a 20 s dash
        {160, {900, 899, 950}, true},      // the quickest phase is under 1.5 times
        {160, {2700, 2700, 2700}, false},  // 90 s
        {160, {2701, 2701, 2701}, true},   // over 90 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.passes[1]) + " passes");
        EXPECT_EQ(!DayPaceFault(FlatStage(c.columns), c.passes).empty(), c.fault);
    }
}

// A stage with no turret of either kind plays alike at every turret phase:
// it is proven once, and each phase gets what its own proof would give,
// line and all. One turret of either kind and each phase is proven.
TEST(DayStage, AStageWithoutTurretsIsProvenOnceForEveryPhase) {
    std::string bytes = FlatStage(40);
    const int width = 42;  // a row and its CR LF
    bytes[10 * width + 18] = '5';                              // a walker
    bytes[9 * width + 22] = bytes[10 * width + 22] = '1';      // a step
    bytes[9 * width + 26] = '9';                               // a placed shot
    bytes[10 * width + 12] = '8';                              // a block
    for (int r = 2; r <= 10; ++r) bytes[r * width + 31] = '2';  // the goal
    ASSERT_TRUE(PhasesPlayAlike(bytes.data(), static_cast<int>(bytes.size())));
    for (char turret : {'6', '7'}) {
        std::string armed = bytes;
        armed[10 * width + 30] = turret;
        EXPECT_FALSE(PhasesPlayAlike(armed.data(), static_cast<int>(armed.size()))) << turret;
    }

    ASSERT_EQ(SetAloneStage(bytes.data(), static_cast<int>(bytes.size())), "");
    SimOptions sim;
    sim.dataDir = TOVAK_SOURCE_DIR;
    sim.stage = 1;
    DayOptions options;
    options.dataDir = TOVAK_SOURCE_DIR;
    PhaseOutcome once[DAY_PHASES];
    ASSERT_TRUE(ProveOnePhaseForAll(sim, options, 7, once));
    ProofLimits limits;
    limits.budget = options.budget;
    limits.progressWeight = options.progressWeight;
    for (int k = 0; k < DAY_PHASES; ++k) {
        SCOPED_TRACE("phase " + std::to_string(DayPhase(k)));
        PhaseVerdict own = JudgePhase("candidate 7", sim, DayPhase(k), limits, "", nullptr);
        ASSERT_TRUE(own.ok) << own.line;
        EXPECT_EQ(once[k].passes, own.passes);
        EXPECT_EQ(once[k].explored, own.proof.explored);
        EXPECT_EQ(once[k].keys, own.proof.keys);
        EXPECT_EQ(once[k].line, own.line);
        EXPECT_EQ(once[k].copied, k > 0);
    }
    ClearAloneStage();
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
