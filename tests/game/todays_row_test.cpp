// Today's stage on the records screen: the days made are remembered in
// days.txt, so the row shows your best and the machine's time without
// making the stage again; choosing the row makes it and starts time attack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "harness.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/seed_stage.h"
#include "modes/time_attack.h"
#include "platform/platform.h"
#include "profile/days.h"
#include "profile/records.h"
#include "profile/sha256.h"

namespace {

const int KEY_ENTER = 0x1C;
const std::string SHA_A(64, 'a');
const std::string SHA_B = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Noon UTC of a date, as the calendar's clock would give it.
long long Noon(int year, int month, int day) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return static_cast<long long>(timegm(&t));
}

const FakeDraw* DrawnText(const std::string& text) {
    for (int i = 0; i < FakePresentedDrawCount(); ++i)
        if (text == FakePresentedDraw(i)->text) return FakePresentedDraw(i);
    return nullptr;
}

// The player's folder in a fresh temporary place, the game's data the
// repository's own, the day chosen.
class TodaysRow : public ::testing::Test {
protected:
    std::string data;
    EnglishForTest english;
    void SetUp() override {
        char pattern[] = "/tmp/todays-row-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        data = pattern;
        ResetWorld(RepoDataFolder());
        FakeSetWallClock(Noon(2026, 3, 5));
        SetPlayerFolders((data + "/config").c_str(), (data + "/data").c_str());
        ResetDays();
    }
    void TearDown() override {
        FakeSetTickHook(nullptr, nullptr);
        SetPlayerFolders(nullptr, nullptr);
        EndSeedStage();
        EndTimeAttack();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    std::string File(const std::string& name) { return data + "/data/" + name; }
};

// What today's row shows right of its label, in the order drawn: yours,
// the machine's, then the assisted column (or why it is empty). The title,
// R, a look at the row, Escape, then Space starts a game and the pass ends.
struct RowLook {
    std::string label;
    std::vector<std::string> seen;
    int phase = 0;
    static void Hook(long long tick, void* self) {
        RowLook* l = static_cast<RowLook*>(self);
        FakeReleaseAllKeys();
        const FakeDraw* at = DrawnText(l->label);
        bool press = (tick / 2) % 2 == 0;
        if (at && l->phase == 0) {
            for (int i = 0; i < FakePresentedDrawCount(); ++i) {
                const FakeDraw* d = FakePresentedDraw(i);
                if (d->y == at->y && d->x > at->x && d->text[0]) l->seen.push_back(d->text);
            }
            l->phase = 1;
        }
        if (at && press) FakeSetKey(KEY_ESCAPE, 1);
        else if (l->phase == 0 && press) FakeSetKey(KEY_R, 1);
        else if (!at && l->phase == 1 && press) FakeSetKey(KEY_SPACE, 1);
    }
};

TEST_F(TodaysRow, ShowsWhatTheDaysAndRecordsFilesKnowOfToday) {
    const std::string days = "tovak-days 1\n";
    struct Case {
        const char* what;
        std::string daysFile, recordsFile;
        std::vector<std::string> shown;
    } cases[] = {
        {"no days file", "", "", {"--", "--", "not made yet"}},
        {"only yesterday made", days + "day 2026-03-04 " + SHA_A + " 41234\n", "", {"--", "--", "not made yet"}},
        {"made, no best", days + "day 2026-03-05 " + SHA_A + " 41234\n", "", {"--", "41.234 s", "--"}},
        {"made, a best slower than the machine",
         days + "day 2026-03-05 " + SHA_A + " 41234\n",
         "tovak-records 1\nstage " + SHA_A + " 52000 a\nstage " + SHA_B + " 30000 a\n",
         {"52.000 s", "41.234 s", "--"}},
        {"made, a best that beats the machine",
         days + "day 2026-03-04 " + SHA_B + " 39000\nday 2026-03-05 " + SHA_A + " 41234\n",
         "tovak-records 1\nstage " + SHA_A + " 38000 a\nstage " + SHA_B + " 30000 a\n",
         {"38.000 s", "41.234 s", "★", "--"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data + "/data");
        if (!c.daysFile.empty()) WriteAll(File("days.txt"), c.daysFile);
        if (!c.recordsFile.empty()) WriteAll(File("records.txt"), c.recordsFile);
        ResetWorld(RepoDataFolder());
        FakeSetWallClock(Noon(2026, 3, 5));
        SetPlayerFolders((data + "/config").c_str(), (data + "/data").c_str());
        ResetDays();
        ASSERT_EQ(GameStartUp(), 0);
        RowLook look;
        look.label = "Today 2026-03-05";
        FakeSetTickHook(RowLook::Hook, &look);
        ASSERT_EQ(GameFramePass(), 0);
        FakeSetTickHook(nullptr, nullptr);
        EXPECT_EQ(look.phase, 1) << "today's row was never drawn";
        EXPECT_EQ(look.seen, c.shown);
    }
}

// The stage maker the game runs, run here on its own for the day: the
// stage file's SHA-256 and the machine's clear time it proves.
struct Made {
    std::string sha;
    int machineMs = 0;
};
Made MakeDayWithStagecheck(const std::string& date, const std::string& folder) {
    char exe[1024];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    exe[n] = 0;
    std::string tool = std::filesystem::path(exe).parent_path().parent_path().string() + "/stagecheck";
    std::string cmd = tool + " --data " + RepoDataFolder() + " --generate " + date + " --out " + folder +
                      "/day.txt --run " + folder + "/day.run >/dev/null 2>&1";
    if (system(cmd.c_str()) != 0) return {};
    Made m;
    std::string stage = ReadAll(folder + "/day.txt");
    char hex[65];
    Sha256Hex(reinterpret_cast<const unsigned char*>(stage.data()), stage.size(), hex);
    m.sha = hex;
    std::istringstream run(ReadAll(folder + "/day.run"));
    for (std::string line; std::getline(run, line);)
        if (line.rfind("time-ms: ", 0) == 0) m.machineMs = std::stoi(line.substr(9));
    return m;
}

// The player on the records screen: the machine's ghost chosen, today's
// row clicked; on the making screen, Escape the first time (back to the
// records), then waiting until time attack begins.
struct ChooseToday {
    std::string label;
    int phase = 0;  // 0 title, 1 records, 2 making, 3 records again, 4 making again
    bool timeAttackBegan = false;
    static void Hook(long long tick, void* self) {
        ChooseToday* c = static_cast<ChooseToday*>(self);
        FakeReleaseAllKeys();
        FakeSetMouse(-1, -1, 0);
        bool press = (tick / 2) % 2 == 0;
        const FakeDraw* row = DrawnText(c->label);
        bool making = false;
        for (int i = 0; i < FakePresentedDrawCount(); ++i)
            if (strcmp(FakePresentedDraw(i)->text, Text(TEXT_SEED_MAKING)) == 0) making = true;
        // Back on the title: the records screen was left, and the test ends there.
        for (int i = 0; i < FakePresentedDrawCount() && c->phase > 0; ++i)
            if (strcmp(FakePresentedDraw(i)->text, Text(TEXT_MENU_NORMAL)) == 0) FakeCloseNow();
        if (making && (c->phase == 1 || c->phase == 3)) ++c->phase;
        if (row && (c->phase == 0 || c->phase == 2)) ++c->phase;
        if (c->phase == 0 && press) FakeSetKey(KEY_R, 1);
        if ((c->phase == 1 || c->phase == 3) && row && press) {
            bool machineGhost = false;
            for (int i = 0; i < FakePresentedDrawCount(); ++i)
                if (strstr(FakePresentedDraw(i)->text, "ghost (machine)")) machineGhost = true;
            if (!machineGhost) FakeSetKey(KEY_RIGHT, 1);
            else FakeSetMouse(row->x + 5, row->y + 5, 1);
        }
        if (c->phase == 2 && press) FakeSetKey(KEY_ESCAPE, 1);
        if (TimeAttack.active) c->timeAttackBegan = true;
    }
};

TEST_F(TodaysRow, ChoosingItMakesTodaysStageAndStartsTimeAttackWithTheMachinesGhost) {
    Made expected = MakeDayWithStagecheck("2026-03-05", data);
    ASSERT_FALSE(expected.sha.empty()) << "stagecheck could not make the day";
    ASSERT_GT(expected.machineMs, 0);
    ASSERT_EQ(GameStartUp(), 0);
    ChooseToday hands;
    hands.label = "Today 2026-03-05";
    FakeSetTickHook(ChooseToday::Hook, &hands);
    ASSERT_EQ(GameFramePass(), 0) << "the title came back in phase " << hands.phase;
    FakeSetTickHook(nullptr, nullptr);
    EXPECT_EQ(hands.phase, 4) << "records, making, Escape back to the records, making again";
    ASSERT_TRUE(TimeAttack.active);
    EXPECT_EQ(GameState.scene, SCENE_PLAY);
    EXPECT_EQ(TimeAttack.stageNumber, 1);
    EXPECT_EQ(std::string(StageHash(1)), expected.sha) << "time attack plays the day's stage";
    EXPECT_EQ(TimeAttack.ghostChoice, GHOST_MACHINE);
    EXPECT_GT(TimeAttack.ghostPasses, 0) << "the machine's ghost runs beside the player";

    // Remembered: the next start shows the row without making it again.
    ASSERT_EQ(FinishPlayerFiles(5000), 0);
    DaysRecord onDisk;
    char why[300];
    ASSERT_EQ(ParseDays(ReadAll(File("days.txt")).c_str(), &onDisk, why, sizeof why), 0) << why;
    ASSERT_EQ(onDisk.count, 1);
    EXPECT_STREQ(onDisk.days[0].date, "2026-03-05");
    EXPECT_EQ(std::string(onDisk.days[0].stage), expected.sha);
    EXPECT_EQ(onDisk.days[0].machineMs, expected.machineMs);
}

// The end panel of a replay shown: Enter, as the player would.
void EnterOnReplayEnd(long long tick, void*) {
    FakeReleaseAllKeys();
    if ((tick / 2) % 2 == 0 && DrawnText(Text(TEXT_REPLAY_QUIT))) FakeSetKey(KEY_ENTER, 1);
}

// --replay of a run of a day's stage: the run names the stage only by its
// SHA-256, so the stage is made again when days.txt names its day, and the
// run plays as recorded; else the refusal names the stage and what to do.
TEST_F(TodaysRow, ARunOfADaysStageReplaysOnceTheDayIsKnown) {
    Made expected = MakeDayWithStagecheck("2026-03-05", data);
    ASSERT_FALSE(expected.sha.empty()) << "stagecheck could not make the day";
    std::string run = ReadAll(data + "/day.run");
    char clear[80];
    snprintf(clear, sizeof clear, "stage 1: clear in %d.%03d s, as recorded\n", expected.machineMs / 1000,
             expected.machineMs % 1000);

    testing::internal::CaptureStderr();
    EXPECT_EQ(GameReplayMain(WINDOW_MODE_WINDOWED, "day.run", run.data(), static_cast<int>(run.size())), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("day.run: the run's stage (SHA-256 " + expected.sha.substr(0, 12) + "...) is none of the ten "
                        "stages here nor a day's stage made here"),
              std::string::npos)
        << said;

    WriteAll(File("days.txt"), "tovak-days 1\nday 2026-03-05 " + expected.sha + " " +
                                   std::to_string(expected.machineMs) + "\n");
    ResetWorld(RepoDataFolder());
    SetPlayerFolders((data + "/config").c_str(), (data + "/data").c_str());
    ResetDays();
    FakeSetTickHook(EnterOnReplayEnd, nullptr);
    testing::internal::CaptureStdout();
    int status = GameReplayMain(WINDOW_MODE_WINDOWED, "day.run", run.data(), static_cast<int>(run.size()));
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown, clear);
}

// Each kind of bad line is named with its line number; the good days
// around it are read all the same.
TEST(DaysFile, EachBadLineIsNamedByNumberAndTheGoodDaysKept) {
    const std::string good1 = "day 2026-03-04 " + SHA_B + " 39000\n";
    const std::string good2 = "# a note\n\nday 2026-03-05 " + SHA_A + " 41234\n";
    struct Case {
        std::string line;
        const char* says;
    } cases[] = {
        {"day 2026-02-29 " + SHA_A + " 1", "not a date"},
        {"day 2026-3-06 " + SHA_A + " 1", "not a date"},
        {"day 2026-03-06 " + SHA_A.substr(1) + "g 1", "SHA-256"},
        {"day 2026-03-06 " + std::string(64, 'A') + " 1", "SHA-256"},
        {"day 2026-03-06 " + SHA_A + " 200001", "machine's time"},
        {"day 2026-03-06 " + SHA_A + " -5", "machine's time"},
        {"day 2026-03-06 " + SHA_A, "4 fields"},
        {"day 2026-03-06 " + SHA_A + " 1 more", "4 fields"},
        {"stage " + SHA_A + " 1 a", "not an entry"},
        {"day " + std::string(300, '1'), "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        std::string text = "tovak-days 1\n" + good1 + c.line + "\n" + good2;
        DaysRecord d;
        char why[300];
        EXPECT_EQ(ParseDays(text.c_str(), &d, why, sizeof why), 1);
        EXPECT_EQ(std::string(why).rfind("line 3: ", 0), 0u) << why;
        EXPECT_NE(strstr(why, c.says), nullptr) << why;
        ASSERT_EQ(d.count, 2);
        EXPECT_STREQ(d.days[0].date, "2026-03-04");
        EXPECT_STREQ(d.days[1].stage, SHA_A.c_str());
        EXPECT_EQ(d.days[1].machineMs, 41234);
    }
    DaysRecord d;
    char why[300];
    EXPECT_EQ(ParseDays(("tovak-records 1\n" + good1).c_str(), &d, why, sizeof why), 2)
        << "another first line shuts the file out";
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(std::string(why).rfind("line 1: ", 0), 0u) << why;
}

// A damaged file at start-up: one stderr line naming it and the line,
// the good days shown; the next day made is saved beside them and the old
// file kept as days.txt.bad.
TEST_F(TodaysRow, ADamagedDaysFileLosesNothingWhenADayIsAdded) {
    const std::string bad = "tovak-days 1\nday 2026-03-04 " + SHA_B + " 39000\nday 2026-13-01 " + SHA_A + " 5\n";
    WriteAll(File("days.txt"), bad);
    testing::internal::CaptureStderr();
    LoadDays();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(File("days.txt") + ": line 3: '2026-13-01' is not a date"), std::string::npos) << said;
    ASSERT_NE(FindDay("2026-03-04"), nullptr);
    EXPECT_EQ(FindDay("2026-03-04")->machineMs, 39000);
    EXPECT_EQ(ReadAll(File("days.txt")), bad) << "nothing is written at load";

    char why[300] = "";
    ASSERT_EQ(NoteDayMade("2026-03-05", SHA_A.c_str(), 41234, why, sizeof why), 0) << why;
    ASSERT_EQ(FinishPlayerFiles(5000), 0);
    EXPECT_EQ(ReadAll(File("days.txt.bad")), bad);
    DaysRecord now;
    ASSERT_EQ(ParseDays(ReadAll(File("days.txt")).c_str(), &now, why, sizeof why), 0) << why;
    ASSERT_EQ(now.count, 2);
    EXPECT_STREQ(now.days[0].date, "2026-03-04");
    EXPECT_STREQ(now.days[1].date, "2026-03-05");
    EXPECT_STREQ(now.days[1].stage, SHA_A.c_str());
    EXPECT_EQ(now.days[1].machineMs, 41234);
}

// --daily makes its stage before the player's files are read: that day is
// kept, joins the file's days at the load, and is saved then.
TEST_F(TodaysRow, ADayMadeBeforeTheLoadJoinsTheFilesDays) {
    WriteAll(File("days.txt"), "tovak-days 1\nday 2026-03-04 " + SHA_B + " 39000\n");
    char why[300] = "";
    ASSERT_EQ(NoteDayMade("2026-03-05", SHA_A.c_str(), 41234, why, sizeof why), 0) << why;
    LoadDays();
    ASSERT_EQ(FinishPlayerFiles(5000), 0);
    ASSERT_NE(FindDay("2026-03-04"), nullptr);
    ASSERT_NE(FindDay("2026-03-05"), nullptr);
    DaysRecord now;
    ASSERT_EQ(ParseDays(ReadAll(File("days.txt")).c_str(), &now, why, sizeof why), 0) << why;
    EXPECT_EQ(now.count, 2);
}

// When the record is full, the oldest day makes room for the new one.
TEST(DaysFile, AFullRecordForgetsTheOldestDay) {
    ResetDays();
    char why[300], date[16];
    // Noted newest first, so the oldest is not simply the first entry.
    for (int i = DAYS_MAX; i >= 1; --i) {
        snprintf(date, sizeof date, "2026-%02d-%02d", 1 + (i - 1) / 28, 1 + (i - 1) % 28);
        ASSERT_EQ(NoteDayMade(date, SHA_A.c_str(), i, why, sizeof why), 0) << why;
    }
    ASSERT_EQ(Days.count, DAYS_MAX);
    ASSERT_EQ(NoteDayMade("2026-12-01", SHA_B.c_str(), 7, why, sizeof why), 0) << why;
    EXPECT_EQ(Days.count, DAYS_MAX);
    EXPECT_EQ(FindDay("2026-01-01"), nullptr) << "the oldest day is forgotten";
    EXPECT_NE(FindDay("2026-01-02"), nullptr);
    ASSERT_NE(FindDay("2026-12-01"), nullptr);
    EXPECT_EQ(FindDay("2026-12-01")->machineMs, 7);
    ResetDays();
}

}  // namespace
