// The player's own files: where they go (the XDG rules), what a read
// refuses, that a save replaces a file whole or not at all, even when the
// process is killed in the middle of it, and the names the game may use.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "profile/records.h"

namespace {

// Reads past ReadPlayerFile, so a check sees the bytes on the disk themselves. A file that cannot
// be opened gives "", the same as an empty one.
std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that dies at the end of the statement, so the file is flushed and
// closed before this returns. It makes no folder: the one in the path has to exist already.
void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Hidden names are listed too, so a save's leftover temporary shows whatever it is called. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Looks for a piece of the last error text, so ask it right after the call that failed.
bool Says(const char* what) { return std::string(PlatformError()).find(what) != std::string::npos; }

int Write(int place, const char* name, const std::string& bytes) {
    return WritePlayerFile(place, name, bytes.data(), static_cast<int>(bytes.size()));
}

// Lines of one letter: a save cut short, or two saves mixed, shows.
std::string Lines(char letter, int bytes) {
    // The number at the end of each line makes a lost or repeated stretch show even within one
    // letter.
    std::string s;
    for (int line = 0; static_cast<int>(s.size()) < bytes; ++line)
        s += std::string(60, letter) + " " + std::to_string(line) + "\n";
    // The loop stops at or past the size, so the last line is cut to fit. For 3000 bytes, 47 lines
    // give 2998, a 48th makes 3062, and 62 bytes are dropped.
    s.resize(bytes);
    return s;
}

// savedEnv holds the old values in this same order; TearDown pairs the two by index.
const char* const ENV_NAMES[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

class PlayerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/player_files_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // Neither this folder nor its parent exists yet, so the first save has two levels to make.
        config = root + "/config/tovak-action";
        data = root + "/data/tovak-action";
        for (const char* name : ENV_NAMES) {
            const char* v = getenv(name);
            // "\x01" stands for a variable that was not set. An empty string could not, since a
            // variable may be set and empty, and TearDown has to put back the right one of the
            // two.
            savedEnv.push_back(v ? std::string(v) : std::string("\x01"));
        }
        SetPlayerFolders(config.c_str(), data.c_str());
    }
    void TearDown() override {
        // Counts what was saved, not the names: if SetUp stopped at mkdtemp, TearDown still runs,
        // and nothing may then be unset or overwritten.
        for (size_t i = 0; i < savedEnv.size(); ++i) {
            if (savedEnv[i] == "\x01") unsetenv(ENV_NAMES[i]);
            else setenv(ENV_NAMES[i], savedEnv[i].c_str(), 1);
        }
        SetPlayerFolders(nullptr, nullptr);
        std::error_code ignored;
        // The error_code form reports instead of throwing, so a failed clean-up does not fail the
        // test.
        std::filesystem::remove_all(root, ignored);
    }
    // The buffer is filled with 0x7f first, so text or a closing zero found in it was put there by
    // this read. The size counts the zero: a size of 11 has room for 10 bytes.
    int Read(int place, const char* name, int size = 4096) {
        buffer.assign(size, '\x7f');
        return ReadPlayerFile(place, name, buffer.data(), size);
    }
    // Stops at the first zero, so it relies on ReadPlayerFile ending the buffer even when it
    // refuses. The tests expect "" after a refusal or a missing file.
    std::string Got() const { return std::string(buffer.data()); }

    std::string root, config, data;
    std::vector<std::string> savedEnv;
    std::vector<char> buffer;
};

TEST_F(PlayerFilesTest, RoundTripsEachPlaceInAPrivateFolderMadeOnTheFirstSave) {
    // A missing file is 0, not -1: on a first start there is nothing to read, and that is no
    // error.
    EXPECT_EQ(Read(PLAYER_CONFIG, "settings.ini"), 0) << "no file yet";
    EXPECT_EQ(Got(), "");
    EXPECT_FALSE(std::filesystem::exists(root + "/config")) << "a read makes no folder";

    ASSERT_EQ(Write(PLAYER_CONFIG, "settings.ini", "volume.music = 40\n"), 0) << PlatformError();
    struct stat st;
    ASSERT_EQ(stat(config.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Read(PLAYER_CONFIG, "settings.ini"), 18);
    EXPECT_EQ(Got(), "volume.music = 40\n");
    EXPECT_EQ(Read(PLAYER_DATA, "settings.ini"), 0) << "the data place is another folder";

    // Longer, then shorter: each save is the whole file, nothing of the last.
    std::string text = Lines('r', 3000);
    ASSERT_EQ(Write(PLAYER_DATA, "records.txt", text), 0) << PlatformError();
    // Written over the old bytes without cutting the file, these 6 bytes would leave 2994 of the
    // earlier save behind them.
    ASSERT_EQ(Write(PLAYER_DATA, "records.txt", "short\n"), 0) << PlatformError();
    EXPECT_EQ(ReadRaw(data + "/records.txt"), "short\n");
    ASSERT_EQ(Write(PLAYER_DATA, "records.txt", text), 0) << PlatformError();
    EXPECT_EQ(Read(PLAYER_DATA, "records.txt"), 3000);
    EXPECT_EQ(Got(), text);
    EXPECT_EQ(Entries(data), std::vector<std::string>{"records.txt"}) << "no temporary is left";
    EXPECT_EQ(std::string(PlayerFilePath(PLAYER_DATA, "records.txt")), data + "/records.txt");
}

TEST_F(PlayerFilesTest, ReadsRefuseWhatCannotBeReadWhole) {
    ASSERT_EQ(Write(PLAYER_CONFIG, "settings.ini", "0123456789"), 0);
    // Exactly room for ten bytes and the zero.
    EXPECT_EQ(Read(PLAYER_CONFIG, "settings.ini", 11), 10);
    EXPECT_EQ(Got(), "0123456789");
    // Ten bytes need eleven with the zero; a size of 10 leaves room for 9, the number the message
    // gives.
    EXPECT_EQ(Read(PLAYER_CONFIG, "settings.ini", 10), -1) << "refused, not cut";
    EXPECT_TRUE(Says("settings.ini: longer than the 9 bytes")) << PlatformError();
    EXPECT_EQ(Got(), "");

    // mkdir makes one level only; the config folder is there because of the save above.
    ASSERT_EQ(mkdir((config + "/keys.ini").c_str(), 0755), 0);
    EXPECT_EQ(Read(PLAYER_CONFIG, "keys.ini"), -1);
    EXPECT_TRUE(Says((config + "/keys.ini: is a folder").c_str())) << PlatformError();

    // A folder path through a plain file: not "no file", an error.
    WriteRaw(root + "/plain", "x");
    // The system's answer here is "Not a directory" rather than "No such file". Only the second
    // may count as a file not yet written.
    SetPlayerFolders((root + "/plain/config").c_str(), nullptr);
    EXPECT_EQ(Read(PLAYER_CONFIG, "settings.ini"), -1);
    EXPECT_TRUE(Says("plain/config/settings.ini: cannot read it (Not a directory)")) << PlatformError();
}

TEST_F(PlayerFilesTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_EQ(Write(PLAYER_DATA, "records.txt", "old records\n"), 0);

    // The write itself fails part-way: files may not grow past 4 kB.
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    struct rlimit small = limit;
    // Only the soft limit goes down. A process may raise that again up to the hard limit, but
    // without privileges it could not undo a lowered hard limit.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
    // "File too large", which the save can report.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal are back, so no early
    // return leaves them changed for later tests, and the test's own output is not held to 4 kB.
    int rc = Write(PLAYER_DATA, "records.txt", Lines('n', 10000));
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(Says((data + "/records.txt: not saved: cannot write (File too large)").c_str())) << PlatformError();
    EXPECT_EQ(ReadRaw(data + "/records.txt"), "old records\n");
    EXPECT_EQ(Entries(data), std::vector<std::string>{"records.txt"});

    // A folder in the file's place: the rename fails, the folder stays.
    ASSERT_EQ(mkdir((data + "/runs.txt").c_str(), 0755), 0);
    // A file inside shows that the folder was not emptied to make way for the save.
    WriteRaw(data + "/runs.txt/keep", "k");
    EXPECT_EQ(Write(PLAYER_DATA, "runs.txt", "run\n"), -1);
    EXPECT_TRUE(Says("runs.txt: not saved: cannot replace the old file")) << PlatformError();
    EXPECT_EQ(ReadRaw(data + "/runs.txt/keep"), "k");
    // The rename is the last step, so a finished temporary existed when it failed; it has to be
    // gone as well.
    EXPECT_EQ(Entries(data), (std::vector<std::string>{"records.txt", "runs.txt"}));

    // A folder that cannot be made (root ignores permissions, not this).
    WriteRaw(root + "/plain", "x");
    SetPlayerFolders((root + "/plain/config").c_str(), nullptr);
    EXPECT_EQ(Write(PLAYER_CONFIG, "settings.ini", "x"), -1);
    EXPECT_TRUE(Says("plain/config/settings.ini: not saved: cannot make the folder")) << PlatformError();
    EXPECT_TRUE(Says("(Not a directory)")) << PlatformError();
    EXPECT_EQ(ReadRaw(root + "/plain"), "x");
}

TEST_F(PlayerFilesTest, OnlyPlainNamesAreTaken) {
    struct Case {
        std::string name;
        const char* why;
    };
    const Case refused[] = {
        {"", "no file name"},
        {".settings.ini", "may not start with '.'"},
        {"..", "may not start with '.'"},
        {"../settings.ini", "may not start with '.'"},
        {"runs/1.txt", "not a path"},
        {"/etc/passwd", "not a path"},
        {std::string(101, 'n'), "too long"},
    };
    // Writing, reading and setting aside each take a name from the caller, so each has to refuse
    // it by itself.
    for (const Case& c : refused) {
        EXPECT_EQ(Write(PLAYER_CONFIG, c.name.c_str(), "x"), -1) << c.name;
        EXPECT_TRUE(Says(c.why)) << c.name << ": " << PlatformError();
        EXPECT_EQ(Read(PLAYER_CONFIG, c.name.c_str()), -1) << c.name;
        EXPECT_EQ(KeepBadPlayerFile(PLAYER_CONFIG, c.name.c_str()), -1) << c.name;
    }
    // The config folder is made by the first save that gets past the name check, so its absence
    // shows that the names were refused before the disk was touched.
    EXPECT_FALSE(std::filesystem::exists(root + "/config")) << "nothing was written anywhere";
    EXPECT_EQ(Write(7, "settings.ini", "x"), -1);
    // The longest name allowed; 101 letters were refused above.
    EXPECT_EQ(Write(PLAYER_CONFIG, std::string(100, 'n').c_str(), "x"), 0) << PlatformError();
    // Two dots inside a name are harmless: the rule looks at the first character and at slashes,
    // not for "..".
    EXPECT_EQ(Write(PLAYER_CONFIG, "run..1.txt", "x"), 0) << PlatformError();
}

TEST_F(PlayerFilesTest, NoFolderUntilOneIsPicked) {
    // HOME points at an empty folder, so a save that fell back on the home folder would show up
    // there, and the real home is left alone.
    setenv("HOME", (root + "/home").c_str(), 1);
    ASSERT_EQ(mkdir((root + "/home").c_str(), 0755), 0);
    SetPlayerFolders(nullptr, nullptr);
    // With no folder a read finds no file, which is 0, but a save would be lost, so that one is an
    // error.
    EXPECT_EQ(Read(PLAYER_CONFIG, "settings.ini"), 0);
    EXPECT_EQ(Write(PLAYER_DATA, "records.txt", "x"), -1);
    EXPECT_TRUE(Says("records.txt: not saved: no folder is chosen")) << PlatformError();
    EXPECT_EQ(KeepBadPlayerFile(PLAYER_CONFIG, "settings.ini"), -1);
    EXPECT_EQ(std::string(PlayerFilePath(PLAYER_CONFIG, "settings.ini")), "settings.ini");
    EXPECT_TRUE(Entries(root + "/home").empty());
}

TEST_F(PlayerFilesTest, FoldersFollowTheXdgRules) {
    const std::string t = root;
    const std::string home = t + "/home";
    // Null means the variable is removed and "" means it is set to nothing. The rules treat both
    // alike, but both have to be tried.
    const char* const UNSET = nullptr;
    struct Case {
        const char* what;
        const char* homeVar;  // "" for HOME=<t>/home
        const char* configHome;
        const char* dataHome;
        std::string config, data;
    };
    // The cases keep c_str() pointers into these two strings, so the strings have to be named and
    // outlive the table.
    const std::string cfg = t + "/cfg", share = t + "/share";
    const Case cases[] = {
        {"both set", "", cfg.c_str(), share.c_str(), cfg + "/tovak-action", share + "/tovak-action"},
        {"unset", "", UNSET, UNSET, home + "/.config/tovak-action", home + "/.local/share/tovak-action"},
        {"empty", "", "", "", home + "/.config/tovak-action", home + "/.local/share/tovak-action"},
        {"relative", "", "cfg", "share", home + "/.config/tovak-action", home + "/.local/share/tovak-action"},
        {"one of each", "", cfg.c_str(), "", cfg + "/tovak-action", home + "/.local/share/tovak-action"},
        {"no HOME, both set", UNSET, cfg.c_str(), share.c_str(), cfg + "/tovak-action", share + "/tovak-action"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Several cases expect the same paths. Without clearing, a file from an earlier case could
        // pass for one this case failed to write.
        std::filesystem::remove_all(home, ignored);
        std::filesystem::remove_all(cfg, ignored);
        std::filesystem::remove_all(share, ignored);
        if (c.homeVar) setenv("HOME", home.c_str(), 1);
        else unsetenv("HOME");
        if (c.configHome) setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (c.dataHome) setenv("XDG_DATA_HOME", c.dataHome, 1);
        else unsetenv("XDG_DATA_HOME");
        // Reads the variables just set and replaces the folders SetUp picked, so it has to come
        // after them and before the saves.
        FindPlayerFolders();
        ASSERT_EQ(Write(PLAYER_CONFIG, "settings.ini", "c"), 0) << c.what << ": " << PlatformError();
        ASSERT_EQ(Write(PLAYER_DATA, "records.txt", "d"), 0) << c.what << ": " << PlatformError();
        // Checked by full path: PlayerFilePath shortens the home folder to "~", which is for
        // messages and cannot be opened.
        EXPECT_EQ(ReadRaw(c.config + "/settings.ini"), "c") << c.what;
        EXPECT_EQ(ReadRaw(c.data + "/records.txt"), "d") << c.what;
    }
    // Messages name a file under the home folder from "~".
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    FindPlayerFolders();
    EXPECT_EQ(std::string(PlayerFilePath(PLAYER_CONFIG, "settings.ini")), "~/.config/tovak-action/settings.ini");
}

TEST_F(PlayerFilesTest, ABadFileIsKeptAsideReplacingTheOlderOne) {
    ASSERT_EQ(Write(PLAYER_CONFIG, "settings.ini", "first bad\n"), 0);
    ASSERT_EQ(KeepBadPlayerFile(PLAYER_CONFIG, "settings.ini"), 0) << PlatformError();
    // Once moved aside, the bad file's name is free again and reads as not yet written.
    EXPECT_EQ(Read(PLAYER_CONFIG, "settings.ini"), 0);
    EXPECT_EQ(ReadRaw(config + "/settings.ini.bad"), "first bad\n");
    ASSERT_EQ(Write(PLAYER_CONFIG, "settings.ini", "second bad\n"), 0);
    ASSERT_EQ(KeepBadPlayerFile(PLAYER_CONFIG, "settings.ini"), 0) << PlatformError();
    EXPECT_EQ(ReadRaw(config + "/settings.ini.bad"), "second bad\n");
    EXPECT_EQ(Entries(config), std::vector<std::string>{"settings.ini.bad"});
    // Nothing is left to move by now. That is an error here, unlike a read of a missing file.
    EXPECT_EQ(KeepBadPlayerFile(PLAYER_CONFIG, "settings.ini"), -1);
    EXPECT_TRUE(Says("settings.ini: cannot move it aside to settings.ini.bad (file not found)")) << PlatformError();
}

// The kills' random moments: TOVAK_KILL_SEED replays a failing run's.
unsigned KillSeed(const char* test) {
    const char* given = getenv("TOVAK_KILL_SEED");
    // An empty variable counts as not given. Text that is not a number becomes seed 0.
    unsigned seed = given && *given ? static_cast<unsigned>(strtoul(given, nullptr, 10)) : std::random_device()();
    printf("%s: seed %u (TOVAK_KILL_SEED=%u replays it)\n", test, seed, seed);
    // Flushed at once, so the seed is known even if the run hangs or dies before it ends.
    fflush(stdout);
    return seed;
}

// A child saves A and B in turn until it is killed, at a random moment;
// after every kill the file is exactly A or B. A kill in the middle of a
// save leaves its temporary file; the next save clears such leftovers.
// The kills go on past the first 200 until some have landed in the middle
// of a save, which is what the test is about.
TEST_F(PlayerFilesTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    // The two differ in letter and in length, so a cut B, or an A with B's tail, equals neither.
    const std::string a = Lines('A', 6000), b = Lines('B', 9000);
    // The first child may be killed before it has saved anything, and the file has to be A or B
    // even then.
    ASSERT_EQ(Write(PLAYER_DATA, "records.txt", a), 0) << PlatformError();
    const int KILLS = 200, MAX_KILLS = 5000, MID_SAVE = 10;
    unsigned seed = KillSeed("ASaveKilledAtAnyMoment");
    // The seed fixes the delays, not the scheduling, so a replay kills after the same waits but
    // may land elsewhere in a save.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int leftovers = 0, k = 0;
    // 200 kills are made in any case. With, say, 4 leftovers by then, it goes on until there are
    // 10 or 5000 kills have been made.
    for (; k < KILLS || (leftovers < MID_SAVE && k < MAX_KILLS); ++k) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never gets back into the test code. It starts with
            // B (i = 0), then A, and so on.
            for (int i = 0;; ++i) Write(PLAYER_DATA, "records.txt", i % 2 ? a : b);
        }
        usleep(delayUs(random));
        kill(child, SIGKILL);
        int status;
        // kill only sends the signal. Until the child is gone it could still rename a file under
        // the reads below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::string now = ReadRaw(data + "/records.txt");
        ASSERT_TRUE(now == a || now == b) << "kill " << k << " (seed " << seed << "): " << now.size()
                                          << " bytes, starting " << now.substr(0, 20);
        // Anything beside records.txt is a temporary whose save never reached its rename.
        leftovers += Entries(data).size() > 1 ? 1 : 0;
    }
    // One save left to finish clears whatever the last kill left behind, which the next line
    // checks.
    ASSERT_EQ(Write(PLAYER_DATA, "records.txt", b), 0) << PlatformError();
    EXPECT_EQ(Entries(data), std::vector<std::string>{"records.txt"});
    EXPECT_EQ(ReadRaw(data + "/records.txt"), b);
    printf("%d of %d kills came in the middle of a save (seed %u)\n", leftovers, k, seed);
    EXPECT_GE(leftovers, MID_SAVE) << "too few kills landed in the middle of a save to prove anything";
}

// The game's records, bettered and saved again and again by children
// killed at random moments, each going on from what the last one left:
// after every kill the file reads without a bad line, and each best seen
// before is still there, as fast or faster.
TEST_F(PlayerFilesTest, RecordsSavedUnderKillsLoseNothingRecordedBefore) {
    const int KILLS = 200;
    unsigned seed = KillSeed("RecordsSavedUnderKills");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    // Starts with no stages and no times, so the first round has nothing to compare and only fills
    // it.
    RecordsRecord seen = {};
    int betterings = 0;
    for (int k = 0; k < KILLS; ++k) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Loaded in the child, so it goes on from what the disk holds; the parent's own
            // Records stay untouched.
            LoadRecords();
            for (int i = 0;; ++i) {
                char sha[65];
                // 64 hex digits and the zero fill the 65 bytes; i = 10 gives 63 characters of
                // padding and then "a". The remainder keeps the different stages within
                // RECORD_STAGES_MAX.
                snprintf(sha, sizeof sha, "%064x", i % RECORD_STAGES_MAX);
                int best = StageBestMs(sha);
                // 0 means no best yet, so the slowest time allowed is offered first. After that
                // each offer is 1 ms faster than the best, so there is something new to save.
                OfferStageTime(sha, best ? best - 1 : RECORD_STAGE_MS_MAX);
                int d = i % RECORD_DIFFICULTIES;
                OfferGameTime(d, Records.gameMs[d] ? Records.gameMs[d] - 1 : RECORD_GAME_MS_MAX);
                char why[300];
                // _exit leaves at once, without running the test program's exit handlers in the
                // child.
                if (SaveRecords(why, sizeof why) != 0) _exit(2);
            }
        }
        usleep(delayUs(random));
        kill(child, SIGKILL);
        int status;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that left through _exit(2) was not ended by a signal, so a failed save is caught
        // here and not taken for a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "a save failed";
        RecordsRecord now;
        char why[300];
        // Parsed from the raw text into a fresh record. If the first child dies before its first
        // save the text is empty, and that has to parse too.
        ASSERT_EQ(ParseRecords(ReadRaw(data + "/records.txt").c_str(), &now, why, sizeof why), 0)
            << "kill " << k << " (seed " << seed << "): " << why;
        // Compared by position: a stage once recorded keeps its place, and new ones come after it.
        for (int s = 0; s < seen.stageCount; ++s) {
            const StageRecord& was = seen.stages[s];
            // Has to stop the test before the next line reads an entry past the count.
            ASSERT_LT(s, now.stageCount) << "kill " << k << " (seed " << seed << "): stage " << s << " lost";
            ASSERT_STREQ(now.stages[s].stage, was.stage);
            ASSERT_LE(now.stages[s].timeMs, was.timeMs) << "kill " << k << " (seed " << seed << ")";
            // Counts stages that got faster since the last kill, not the steps: from 900 to 897 ms
            // is one.
            betterings += now.stages[s].timeMs < was.timeMs;
        }
        for (int d = 0; d < RECORD_DIFFICULTIES; ++d) {
            // 0 means no time recorded. The new time has to be checked for it as well, or a lost
            // time would pass as a faster one.
            if (seen.gameMs[d]) {
                ASSERT_TRUE(now.gameMs[d] && now.gameMs[d] <= seen.gameMs[d]) << "kill " << k;
            }
        }
        // Checking against the last state is enough: times may only fall from one kill to the
        // next, so nothing earlier can be lost unseen.
        seen = now;
    }
    // If the children had saved nothing, every check above would pass on empty records.
    EXPECT_GT(betterings, 0) << "the children saved nothing to check";
    EXPECT_FALSE(std::filesystem::exists(data + "/records.txt.bad")) << "no save was seen as damaged";
    printf("%d stages bettered across %d kills (seed %u)\n", betterings, KILLS, seed);
}

}  // namespace
