// records.txt: what is written reads back the same; a bad line costs only
// itself and is named; a best is replaced only by a faster time, whose run
// goes to the other slot; a damaged file is left alone at load and kept
// aside, not overwritten, when the records are next saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "profile/records.h"

namespace {

// Stage n's key: 64 lowercase hex digits.
std::string Sha(int n) {
    // 64 digits and the terminator. The width pads with zeros, so Sha(10) is 63 zeros and an 'a';
    // a key made this way starts with zeros and so cannot equal SHA_A or SHA_B.
    char s[65];
    snprintf(s, sizeof s, "%064x", n);
    return s;
}
const std::string SHA_A = "3f" + std::string(60, '0') + "9e";
const std::string SHA_B = std::string(64, 'b');

// Compares every byte, also padding, unused stages and what follows a key's terminator. Two sets
// with equal entries therefore match only if both were zeroed before they were filled.
bool Same(const RecordsRecord& a, const RecordsRecord& b) { return memcmp(&a, &b, sizeof a) == 0; }

// Writes straight into the table, past the rules of OfferStageTime, so a test can choose any slot
// and time. Nothing checks for a full table: the caller must stop at RECORD_STAGES_MAX.
void AddStage(RecordsRecord* r, const std::string& sha, int ms, char slot) {
    StageRecord& s = r->stages[r->stageCount++];
    snprintf(s.stage, sizeof s.stage, "%s", sha.c_str());
    s.timeMs = ms;
    s.slot = slot;
}

// memset rather than member initialisers, because Same also looks at the padding.
RecordsRecord Empty() {
    RecordsRecord r;
    memset(&r, 0, sizeof r);
    return r;
}

// Binary, so that carriage returns and zero bytes arrive as they are in the file. A missing file
// gives an empty string, the same as an empty one.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RecordsFile, WhatIsWrittenReadsBackTheSameInTheSameOrder) {
    RecordsRecord r = Empty();
    // SHA_B goes in before SHA_A although it sorts after it, so a writer or reader that sorted by
    // key would fail the comparison below.
    AddStage(&r, SHA_B, 1, 'b');  // the shortest and the longest times there are
    AddStage(&r, SHA_A, RECORD_STAGE_MS_MAX, 'a');
    // Starts at 2 because two stages are in already; this fills the table to its last place. Even
    // numbers get slot b, odd ones slot a.
    for (int i = 2; i < RECORD_STAGES_MAX; ++i) AddStage(&r, Sha(i), 1000 + i, i % 2 ? 'a' : 'b');
    r.gameMs[0] = 1;
    r.gameSlot[0] = 'b';
    // 86400000, the longest game time; it fits an int. Difficulties 1 and 2 stay at 0, which means
    // no time.
    r.gameMs[3] = 24 * 60 * 60 * 1000;
    r.gameSlot[3] = 'a';
    static char text[65536];
    int n = FormatRecords(r, text, sizeof text);
    ASSERT_GT(n, 0);
    EXPECT_EQ(strncmp(text, "tovak-records 1\n", 16), 0) << text;
    // The line ends on both sides make this match a whole line, not a piece of a longer one.
    EXPECT_NE(strstr(text, ("\nstage " + SHA_A + " 200000 a\n").c_str()), nullptr) << text;
    EXPECT_NE(strstr(text, "\ngame 3 86400000 a\n"), nullptr) << text;
    EXPECT_EQ(strstr(text, "game 1"), nullptr) << "no line for a difficulty without a time";
    // Not initialised, so the comparison after the parse also shows that ParseRecords sets the
    // whole record and not just the entries it finds.
    RecordsRecord back;
    char why[200];
    EXPECT_EQ(ParseRecords(text, &back, why, sizeof why), 0) << why;
    EXPECT_TRUE(Same(r, back)) << text;

    // Too small a buffer is refused, not cut.
    EXPECT_EQ(FormatRecords(r, text, n), -1);
    // The returned length leaves out the terminator: n bytes are one too few, n + 1 are just
    // enough.
    EXPECT_EQ(FormatRecords(r, text, n + 1), n);
    n = FormatRecords(Empty(), text, sizeof text);
    EXPECT_EQ(n, static_cast<int>(strlen(text)));
    EXPECT_EQ(ParseRecords(text, &back, why, sizeof why), 0) << why;
    EXPECT_TRUE(Same(back, Empty()));
}

TEST(RecordsFile, AHandEditedFileReadsAndRepeatsKeepTheFaster) {
    // Each line differs in some way from what FormatRecords writes: a trailing space, CR LF, blank
    // and comment lines, a tab or several spaces between fields, repeats, a leading zero, no last
    // line end. None may count as bad.
    const std::string text = "tovak-records 1 \r\n"
                             "\n"
                             "# my times\r\n"
                             "   # indented comment\n"
                             "stage\t" + SHA_A + "   5000 a\r\n"
                             "stage " + SHA_B + " 7000 a\n"
                             "stage " + SHA_A + " 4000 b\n"   // faster: replaces the first, in its place
                             "stage " + SHA_B + " 7000 b\n"   // equal: the first stands
                             "game 2 90000 b\n"
                             "game 2 95000 a\n"
                             "game 1 0100 a";                  // no end of line
    RecordsRecord r;
    char why[200];
    ASSERT_EQ(ParseRecords(text.c_str(), &r, why, sizeof why), 0) << why;
    // Four stage lines but two keys: a repeat goes to the entry its key already has.
    ASSERT_EQ(r.stageCount, 2);
    EXPECT_EQ(std::string(r.stages[0].stage), SHA_A);
    // 4000 beats 5000, so time and slot are both taken from the later line, while the entry keeps
    // its place ahead of SHA_B.
    EXPECT_EQ(r.stages[0].timeMs, 4000);
    EXPECT_EQ(r.stages[0].slot, 'b');
    EXPECT_EQ(std::string(r.stages[1].stage), SHA_B);
    EXPECT_EQ(r.stages[1].timeMs, 7000);
    // The second 7000 is not faster, so its slot b is dropped along with it.
    EXPECT_EQ(r.stages[1].slot, 'a');
    EXPECT_EQ(r.gameMs[2], 90000);
    EXPECT_EQ(r.gameSlot[2], 'b');
    // "0100" is read as decimal 100; read as octal it would be 64.
    EXPECT_EQ(r.gameMs[1], 100);
    EXPECT_EQ(r.gameMs[0], 0);
    EXPECT_EQ(r.gameSlot[0], 0);
    EXPECT_EQ(r.gameMs[3], 0);

    // Parsed over an empty set: nothing of an earlier read stays.
    EXPECT_EQ(ParseRecords("tovak-records 1\n", &r, why, sizeof why), 0) << why;
    EXPECT_TRUE(Same(r, Empty()));
    // No text at all is fine, unlike a text whose first line is blank, which counts as a bad first
    // line.
    EXPECT_EQ(ParseRecords("", &r, why, sizeof why), 0) << "an empty file holds no records yet";
}

// The text has no line end of its own; the loop that uses it adds one.
struct BadLine {
    std::string text;
    const char* problem;  // part of the message
};

TEST(RecordsFile, EachBadLineIsNamedAndSkippedAndTheGoodOnesKept) {
    // A valid start of a stage line, so that only what is appended can be at fault.
    const std::string s = "stage " + SHA_B + " ";
    // The twenty-digit time does not fit in 64 bits, yet must be reported as out of range, not as
    // no number. The last stage line has 6 + 64 + 1 + 6 + 200 = 277 bytes, over the limit of 255.
    const BadLine bad[] = {
        {s + "abc a", "the time 'abc' is not a number of milliseconds"},
        {s + "-5 a", "the time '-5' is not a number of milliseconds"},
        {s + "1.5 a", "the time '1.5' is not a number of milliseconds"},
        {s + "0 a", "the time 0 ms is not from 1 to 200000 ms"},
        {s + "200001 a", "the time 200001 ms is not from 1 to 200000 ms"},
        {s + "99999999999999999999 a", "not from 1 to 200000 ms"},
        {s + "100 c", "the slot 'c' is not a or b"},
        {s + "100 A", "the slot 'A' is not a or b"},
        {s + "100", "a stage line has 4 fields (stage <sha-256> <time-ms> <a|b>), not 3"},
        {s + "100 a b", "not 5"},
        {"stage " + std::string(64, 'B') + " 100 a", "is not a stage's SHA-256 (64 lowercase hex digits)"},
        {"stage " + std::string(63, 'b') + " 100 a", "is not a stage's SHA-256"},
        {"stage " + std::string(65, 'b') + " 100 a", "is not a stage's SHA-256"},
        {"stage " + std::string(63, 'b') + "g 100 a", "is not a stage's SHA-256"},
        {"game 4 100 a", "the difficulty '4' is not 0, 1, 2 or 3"},
        {"game -1 100 a", "the difficulty '-1' is not 0, 1, 2 or 3"},
        {"game 1 86400001 a", "the time 86400001 ms is not from 1 to 86400000 ms"},
        {"game 1 100", "a game line has 4 fields"},
        {"best " + SHA_B + " 100 a", "'best' is not an entry (stage or game)"},
        {"Stage " + SHA_B + " 100 a", "'Stage' is not an entry"},
        {"tovak-records 1", "'tovak-records' is not an entry"},
        {s + "100 a " + std::string(200, 'x'), "the line is longer than 255 bytes"},
    };
    for (const BadLine& b : bad) {
        SCOPED_TRACE(b.text);
        // The bad line is the third, with a good entry on either side: the one after it shows that
        // reading goes on.
        std::string text = "tovak-records 1\nstage " + SHA_A + " 5000 b\n" + b.text + "\ngame 1 60000 a\n";
        RecordsRecord r;
        char why[300];
        // The result is the number of bad lines; the message names the first, counting lines from
        // 1.
        EXPECT_EQ(ParseRecords(text.c_str(), &r, why, sizeof why), 1);
        EXPECT_EQ(strncmp(why, "line 3: ", 8), 0) << why;
        EXPECT_NE(strstr(why, b.problem), nullptr) << why;
        ASSERT_EQ(r.stageCount, 1) << "the bad line adds nothing";
        EXPECT_EQ(std::string(r.stages[0].stage), SHA_A);
        EXPECT_EQ(r.stages[0].timeMs, 5000);
        EXPECT_EQ(r.stages[0].slot, 'b');
        // Two of the bad lines are for difficulty 1 as well. Had "game 1 100" been taken, its 100
        // ms would have stood against the 60000 that follows.
        EXPECT_EQ(r.gameMs[1], 60000);
        EXPECT_EQ(r.gameSlot[1], 'a');
        EXPECT_EQ(r.gameMs[0] + r.gameMs[2] + r.gameMs[3], 0);
    }

    // Several: all counted, the first named; a 65th stage does not fit.
    std::string text = "tovak-records 1\n";
    for (int i = 0; i < RECORD_STAGES_MAX + 1; ++i) text += "stage " + Sha(i) + " 100 a\n";
    text += "game 9 1 a\nstage " + Sha(0) + " 50 b\n";
    RecordsRecord r;
    char why[300];
    EXPECT_EQ(ParseRecords(text.c_str(), &r, why, sizeof why), 2);
    EXPECT_NE(strstr(why, "line 66: more than 64 stages"), nullptr) << why;
    EXPECT_EQ(r.stageCount, RECORD_STAGES_MAX);
    EXPECT_EQ(std::string(r.stages[RECORD_STAGES_MAX - 1].stage), Sha(RECORD_STAGES_MAX - 1));
    EXPECT_EQ(r.stages[0].timeMs, 50) << "a known stage still takes a faster time when the table is full";
}

TEST(RecordsFile, AnotherFirstLineMakesEveryEntryBad) {
    // The blank line and the note are not entries and are not counted as bad, even under a wrong
    // first line.
    const std::string entries = "stage " + SHA_A + " 5000 a\n\n# note\ngame 0 9000 a\n";  // two entries
    const struct {
        std::string first;
        std::string problem;
        // The first line and the two entries make 3. Without a header the stage line is itself the
        // first line and is counted once, which leaves 2.
        int bad;
    } cases[] = {
        {"tovak-records 2\n", "line 1: the first line 'tovak-records 2' is not \"tovak-records 1\"", 3},
        {"tovak-records\n", "the first line 'tovak-records' is not", 3},
        {"tovak-records 1 x\r\n", "the first line 'tovak-records 1 x' is not", 3},
        {"# records\n", "the first line '# records' is not", 3},
        {"\n", "line 1: the first line is empty", 3},
        {"", "line 1: the first line 'stage " + SHA_A.substr(0, 10), 2},  // no header at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        RecordsRecord r;
        char why[300];
        EXPECT_EQ(ParseRecords((c.first + entries).c_str(), &r, why, sizeof why), c.bad);
        EXPECT_NE(strstr(why, c.problem.c_str()), nullptr) << why;
        EXPECT_TRUE(Same(r, Empty())) << "nothing is read";
    }
}

class RecordsOffers : public ::testing::Test {
protected:
    // Records is a global that outlives each test, so entries from an earlier one would change the
    // answers here.
    void SetUp() override { memset(&Records, 0, sizeof Records); }
    // A test must copy Records here just before the offers it passes through Unchanged, and again
    // after each offer that is accepted.
    RecordsRecord before;
    // The offer's answer, and whether it left the table as it was.
    int Unchanged(int answer) {
        // The offer is the argument, so it has already run by the time this body compares the
        // table.
        EXPECT_TRUE(Same(Records, before));
        return answer;
    }
};

TEST_F(RecordsOffers, OnlyAFasterStageTimeReplacesTheBestAndFlipsTheSlot) {
    const char* a = SHA_A.c_str();
    EXPECT_EQ(StageBestMs(a), 0);
    EXPECT_EQ(FindStageRecord(a), nullptr);
    // The answers are 1 for a new best, 0 for a valid time that is not faster, and -1 for an offer
    // that is refused.
    ASSERT_EQ(OfferStageTime(a, 5000), 1);
    ASSERT_NE(FindStageRecord(a), nullptr);
    EXPECT_EQ(FindStageRecord(a)->slot, 'a') << "the first record goes to slot a";
    EXPECT_EQ(StageBestMs(a), 5000);

    before = Records;
    EXPECT_EQ(Unchanged(OfferStageTime(a, 5000)), 0) << "equal";
    EXPECT_EQ(Unchanged(OfferStageTime(a, 5001)), 0) << "slower";
    // Zero, a negative time and one past the longest. SHA_B has no record yet, so the -1 comes
    // from the range and not from a comparison with a best.
    const int refused[] = {0, -1, RECORD_STAGE_MS_MAX + 1};
    for (int ms : refused) EXPECT_EQ(Unchanged(OfferStageTime(SHA_B.c_str(), ms)), -1) << ms;
    EXPECT_EQ(Unchanged(OfferStageTime(std::string(64, 'A').c_str(), 100)), -1) << "not a key the file can hold";
    EXPECT_EQ(Unchanged(OfferStageTime(nullptr, 100)), -1);

    // One millisecond faster is enough. The slots go a, b, a over 5000, 4999 and 3000, so a new
    // run never lands on that of the best it replaces.
    ASSERT_EQ(OfferStageTime(a, 4999), 1);
    EXPECT_EQ(FindStageRecord(a)->slot, 'b');
    EXPECT_EQ(StageBestMs(a), 4999);
    ASSERT_EQ(OfferStageTime(a, 3000), 1);
    EXPECT_EQ(FindStageRecord(a)->slot, 'a');
    EXPECT_EQ(StageBestMs(a), 3000);
    EXPECT_EQ(StageBestMs(SHA_B.c_str()), 0) << "other stages are their own";

    // A full table takes no new stage but still improves the ones it has.
    for (int i = 1; i < RECORD_STAGES_MAX; ++i) ASSERT_EQ(OfferStageTime(Sha(i).c_str(), 9000), 1) << i;
    // SHA_A and stages 1 to 63 now fill all 64 places; SHA_B would be the 65th.
    before = Records;
    EXPECT_EQ(Unchanged(OfferStageTime(SHA_B.c_str(), 100)), -1);
    EXPECT_EQ(OfferStageTime(Sha(5).c_str(), 8000), 1);
    EXPECT_EQ(FindStageRecord(Sha(5).c_str())->slot, 'b');

    char name[128];
    // The name is built from the slot passed in, not the one on record: the best of this stage is
    // in slot a at this point.
    StageRunName(a, 'b', name, sizeof name);
    EXPECT_EQ(std::string(name), "best-" + SHA_A + "-b.run");
}

TEST_F(RecordsOffers, OnlyAFasterGameTimeReplacesTheBestAndFlipsTheSlot) {
    ASSERT_EQ(OfferGameTime(2, 600000), 1);
    EXPECT_EQ(Records.gameMs[2], 600000);
    EXPECT_EQ(Records.gameSlot[2], 'a');
    before = Records;
    EXPECT_EQ(Unchanged(OfferGameTime(2, 600000)), 0);
    EXPECT_EQ(Unchanged(OfferGameTime(2, 600001)), 0);
    EXPECT_EQ(Unchanged(OfferGameTime(-1, 100)), -1);
    // The number of difficulties is one past the last valid index.
    EXPECT_EQ(Unchanged(OfferGameTime(RECORD_DIFFICULTIES, 100)), -1);
    EXPECT_EQ(Unchanged(OfferGameTime(1, 0)), -1);
    EXPECT_EQ(Unchanged(OfferGameTime(1, RECORD_GAME_MS_MAX + 1)), -1);
    ASSERT_EQ(OfferGameTime(2, 599999), 1);
    EXPECT_EQ(Records.gameSlot[2], 'b');
    ASSERT_EQ(OfferGameTime(2, 500000), 1);
    EXPECT_EQ(Records.gameSlot[2], 'a');
    // Slot a again, although difficulty 2 has already flipped twice: the first time of a
    // difficulty does not depend on the others.
    ASSERT_EQ(OfferGameTime(3, 700000), 1) << "each difficulty is its own";
    EXPECT_EQ(Records.gameSlot[3], 'a');
    EXPECT_EQ(Records.gameMs[2], 500000);

    char name[128];
    GameRunName(3, 'b', 10, name, sizeof name);
    EXPECT_EQ(std::string(name), "game-3-b-stage10.run");
}

// Gives each test a temporary folder of its own for the player's files. Records itself is not
// cleared here, so a test starts from a known state only once it has called Load.
class RecordsOnDisk : public ::testing::Test {
protected:
    std::string root, data;
    void SetUp() override {
        char pattern[] = "/tmp/records-test-XXXXXX";
        // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // Only the name is set here; Write creates the folder when a test needs a file in it.
        data = root + "/data";
        SetPlayerFolders((root + "/config").c_str(), data.c_str());
    }
    void TearDown() override {
        SetPlayerFolders(nullptr, nullptr);
        // With an error code remove_all reports a failure instead of throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Write(const std::string& text) {
        std::filesystem::create_directories(data);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when Write returns. An older file is replaced.
        std::ofstream(data + "/records.txt", std::ios::binary) << text;
    }
    // LoadRecords, and what it said on stderr.
    std::string Load() {
        testing::internal::CaptureStderr();
        LoadRecords();
        return testing::internal::GetCapturedStderr();
    }
    void Save() {
        char why[300] = "";
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(SaveRecords(why, sizeof why), 0) << why;
    }
    // The file now, read as the game reads it: no bad line allowed.
    RecordsRecord OnDisk() {
        RecordsRecord r;
        char why[300];
        EXPECT_EQ(ParseRecords(ReadAll(data + "/records.txt").c_str(), &r, why, sizeof why), 0) << why;
        return r;
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(data + "/" + name); }
};

TEST_F(RecordsOnDisk, NoFileMeansNoRecordsAndTheFirstSaveWritesOne) {
    EXPECT_EQ(Load(), "");
    // The fixture does not clear Records, so this asks LoadRecords to empty the set when there is
    // no file.
    EXPECT_TRUE(Same(Records, Empty()));
    EXPECT_FALSE(Exists("records.txt")) << "nothing is written at load";
    ASSERT_EQ(OfferStageTime(SHA_A.c_str(), 25700), 1);
    ASSERT_EQ(OfferGameTime(1, 400000), 1);
    Save();
    RecordsRecord saved = Records;
    EXPECT_TRUE(Same(OnDisk(), saved));
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(Same(Records, saved)) << "the next start reads them back";
    EXPECT_FALSE(Exists("records.txt.bad"));
}

TEST_F(RecordsOnDisk, ADamagedFileIsLeftAtLoadKeptAsideAtTheFirstSaveAndItsGoodEntriesLive) {
    const std::string bad = "tovak-records 1\n"
                            "stage " + SHA_A + " 5000 b\n"
                            "stage " + SHA_B + " fast a\n"
                            "game 2 90000 a\n"
                            "game 9 1 a\n";
    Write(bad);
    std::string err = Load();
    // One line end means one message, however many lines are bad.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("tovak-action: " + data + "/records.txt: line 3: the time 'fast' is not a number of milliseconds"),
              std::string::npos) << err;
    EXPECT_NE(err.find("(and 1 more bad lines); the good entries are kept"), std::string::npos) << err;
    EXPECT_EQ(StageBestMs(SHA_A.c_str()), 5000);
    EXPECT_EQ(Records.gameMs[2], 90000);
    EXPECT_EQ(ReadAll(data + "/records.txt"), bad) << "not overwritten at load";
    EXPECT_FALSE(Exists("records.txt.bad"));

    // The damaged line left no entry for SHA_B, so 8000 is its first time and is added after
    // SHA_A.
    ASSERT_EQ(OfferStageTime(SHA_B.c_str(), 8000), 1);
    Save();
    EXPECT_EQ(ReadAll(data + "/records.txt.bad"), bad);
    RecordsRecord now = OnDisk();
    ASSERT_EQ(now.stageCount, 2);
    EXPECT_EQ(std::string(now.stages[0].stage), SHA_A);
    EXPECT_EQ(now.stages[0].timeMs, 5000);
    EXPECT_EQ(now.stages[0].slot, 'b');
    EXPECT_EQ(now.stages[1].timeMs, 8000);
    EXPECT_EQ(now.gameMs[2], 90000);
    EXPECT_EQ(now.gameSlot[2], 'a');

    // Later saves replace the new file; the kept one stays as it was.
    ASSERT_EQ(OfferStageTime(SHA_A.c_str(), 4000), 1);
    Save();
    // The first save left a good file in place, so the second has nothing to set aside and must
    // not put that file over the kept one.
    EXPECT_EQ(ReadAll(data + "/records.txt.bad"), bad);
    EXPECT_EQ(OnDisk().stages[0].timeMs, 4000);
}

TEST_F(RecordsOnDisk, AFileThatCannotBeUsedWholeIsKeptAsideToo) {
    const std::string header = "tovak-records 1\nstage " + SHA_A + " 5000 a\n";
    // In the middle case the good entry before the long line is lost too, as the file is refused
    // for its size. In the last one only the stage before the zero byte is kept.
    const struct {
        const char* what;
        std::string text;
        const char* said;
        int kept;  // stages read and saved again
    } cases[] = {
        {"another first line", "tovak-records 2\nstage " + SHA_A + " 5000 a\n",
         "line 1: the first line 'tovak-records 2' is not \"tovak-records 1\" (and 1 more bad lines); "
         "none of its entries is read", 0},
        {"too long to read", header + std::string(70000, '#') + "\n", "records.txt: longer than", 0},
        {"a zero byte", header + std::string(1, '\0') + "stage " + SHA_B + " 7000 a\n",
         "records.txt: line 3: a zero byte; the rest of the file is not read; the good entries are kept", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the records.txt.bad of the case before, which could otherwise pass for this
        // one's.
        std::filesystem::remove_all(data);
        Write(c.text);
        std::string err = Load();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        // No new time has been offered: a save alone must set the damaged file aside.
        Save();
        EXPECT_EQ(ReadAll(data + "/records.txt.bad"), c.text);
        EXPECT_EQ(OnDisk().stageCount, c.kept);
    }
}

TEST_F(RecordsOnDisk, NothingIsSavedBeforeTheFileIsRead) {
    // Its own process: this one may have loaded the records already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child runs the test program again up to this point, with its own
    // SetUp and so its own folder. exit skips TearDown, so the block removes that folder itself.
    // The child exits with 0 only if the save was refused and the file still holds its old text;
    // the pattern is matched against what it printed on stderr.
    EXPECT_EXIT(
        {
            Write("tovak-records 1\nstage " + SHA_A + " 5000 a\n");
            ASSERT_EQ(OfferStageTime(SHA_B.c_str(), 100), 1);
            char why[300] = "";
            int rc = SaveRecords(why, sizeof why);
            fprintf(stderr, "%d %s\n", rc, why);
            bool kept = ReadAll(data + "/records.txt") == "tovak-records 1\nstage " + SHA_A + " 5000 a\n";
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
            exit(rc == -1 && kept ? 0 : 1);
        },
        testing::ExitedWithCode(0), "-1 .*records.txt: the records were not read yet");
}

}  // namespace
