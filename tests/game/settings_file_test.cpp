// settings.ini: what the settings screen writes reads back the same; a bad
// line costs only its own value, is named in one line, and the file is
// kept aside, not overwritten, when the player next saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "app/game_main.h"
#include "core/assets.h"
#include "fixture_media.h"
#include "harness.h"
#include "platform/platform.h"
#include "profile/settings.h"

namespace {

const int KEY_J = 0x24;

// The comparison is by bytes, padding included, so it holds only while both records get the same
// bytes between their fields. A new member that opens a gap in SettingsRecord could make equal
// settings compare as different.
bool Same(const SettingsRecord& a, const SettingsRecord& b) { return memcmp(&a, &b, sizeof a) == 0; }

// Binary mode hands the bytes back unchanged, line ends included, so the result can be compared
// with the exact text a test wrote. A file that can't be opened gives an empty string, so a match
// with non-empty text also proves that the file is there.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// True for a folder as well as a file. Any failure of stat counts as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
    SettingsRecord s;
    DefaultSettings(&s);
    char text[8192];
    ASSERT_GT(FormatSettings(s, text, sizeof text), 0);
    SettingsRecord back;
    char why[200];
    EXPECT_EQ(ParseSettings(text, &back, why, sizeof why), 0) << why;
    EXPECT_TRUE(Same(s, back));

    // Next come values away from the defaults. The parser fills in the default for a setting the
    // text leaves out, so a field the writer forgot would pass the round trip above and shows only
    // here.
    BindKey(&s, INPUT_JUMP, KEY_SPACE);
    BindKey(&s, INPUT_FIRE, KEY_J);
    BindKey(&s, INPUT_LEFT, KEY_NUMPAD4);
    BindPad(&s, INPUT_JUMP, 0);  // A jumps; retry takes the stick's up
    BindPad(&s, INPUT_RESTART, 4);
    // The two unbound states are written straight into the arrays, as PAD_CONTROL_NONE and key 0,
    // and must survive the round trip too: they may not come back as the default binding.
    s.bindings.pad[INPUT_PAUSE] = PAD_CONTROL_NONE;
    s.bindings.keys[INPUT_RESTART] = 0;  // left without a key
    s.musicVolume = 30;
    s.effectsVolume = 0;
    s.startMode = START_FULL_SCREEN;
    s.wholePixels = 1;
    ASSERT_GT(FormatSettings(s, text, sizeof text), 0);
    EXPECT_EQ(ParseSettings(text, &back, why, sizeof why), 0) << why;
    EXPECT_TRUE(Same(s, back)) << text;
    // The round trip would accept any spelling the parser understands, so these three checks pin
    // the text itself. The line end in each pattern makes sure that the whole value matches.
    EXPECT_NE(strstr(text, "key.jump = Space\n"), nullptr) << "keys are written by name";
    EXPECT_NE(strstr(text, "key.restart = none\n"), nullptr);
    EXPECT_NE(strstr(text, "version = 1\n"), nullptr);
}

// The first parse gets an uninitialised record, so the match with the defaults shows that the
// parser fills the record itself and needs no call of DefaultSettings before it.
TEST(SettingsFile, AFileWithNothingButCommentsGivesTheDefaults) {
    SettingsRecord s, defaults;
    DefaultSettings(&defaults);
    char why[200];
    EXPECT_EQ(ParseSettings("# only a comment\n\n   \r\n", &s, why, sizeof why), 0);
    EXPECT_TRUE(Same(s, defaults));
    // Hand-edited: any case, spaces, CR LF, a comment after a value.
    EXPECT_EQ(ParseSettings("KEY.JUMP=space\r\n  volume.music = 40   # quieter\n", &s, why, sizeof why), 1)
        << "setting names are lower case";
    // The same text with only the setting name in lower case. The key name may still be in any
    // case, and the spaces around the equals sign are optional.
    EXPECT_EQ(ParseSettings("key.jump=space\r\n  volume.music = 40   # quieter\n", &s, why, sizeof why), 0) << why;
    EXPECT_EQ(s.bindings.keys[INPUT_JUMP], KEY_SPACE);
    EXPECT_EQ(s.musicVolume, 40);
}

struct BadLine {
    const char* text;
    const char* problem;  // part of the message
};

// Each bad line, after a good one and before another: only its own value
// is lost.
const BadLine kBadLines[] = {
    {"colour = red", "unknown setting 'colour'"},
    {"key.jump = Hyperspace", "'Hyperspace' is not a key name"},
    {"key.teleport = T", "unknown setting 'key.teleport'"},
    {"pad.fire = button 20", "'button 20' is not a pad control"},
    {"pad.fire = trigger", "'trigger' is not a pad control"},
    {"volume.effects = 101", "not a whole number from 0 to 100"},
    {"volume.effects = -1", "not a whole number from 0 to 100"},
    {"volume.effects = 5O", "not a whole number from 0 to 100"},
    {"start = maybe", "'maybe' is not ask, window or fullscreen"},
    {"picture = blurry", "'blurry' is not fill or whole-pixels"},
    {"volume.effects 50", "is not a \"key = value\" line"},
    {"version = 2", "version 2 is newer than this game's"},
    {"version = one", "'one' is not a version"},
    {"key.fire = C", "key.fire: C is already bound to another input"},
};

TEST(SettingsFile, EachBadLineIsNamedAndCostsOnlyItsOwnValue) {
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.text);
        std::string text = std::string("volume.music = 10\n") + bad.text + "\nstart = window\n";
        SettingsRecord s;
        char why[300];
        EXPECT_EQ(ParseSettings(text.c_str(), &s, why, sizeof why), 1);
        EXPECT_EQ(strncmp(why, "line 2: ", 8), 0) << why;
        EXPECT_NE(strstr(why, bad.problem), nullptr) << why;
        EXPECT_EQ(s.musicVolume, 10);
        EXPECT_EQ(s.startMode, START_WINDOW);
        EXPECT_EQ(s.effectsVolume, 100);
        // The row that binds fire to C matters here: dash holds C by default though the text never
        // names it, so fire falls back to X and dash is left alone.
        EXPECT_EQ(s.bindings.keys[INPUT_FIRE], KEY_X) << "a key that was taken keeps its default";
        EXPECT_EQ(s.bindings.keys[INPUT_DASH], KEY_C);
    }
    SettingsRecord s;
    char why[300];
    // The line has 311 characters, 11 before the value and 300 in it. It must be reported for its
    // length, not for the unknown key name, and count as one bad line, not as several pieces.
    std::string longLine = "key.jump = " + std::string(300, 'x') + "\n";
    EXPECT_EQ(ParseSettings(longLine.c_str(), &s, why, sizeof why), 1);
    EXPECT_NE(strstr(why, "line 1: line longer than"), nullptr) << why;
}

// Two inputs on one key or button: the later line loses, back to its own
// default, or to nothing when an earlier line took that default too.
TEST(SettingsFile, ASharedKeyOrButtonCostsTheLaterLine) {
    // In the first row fire loses Z to retry and goes back to X, which is free. In the second,
    // dash has taken X and retry holds Z by default, so fire is left with 0. The last two rows do
    // the same with pad buttons: fire returns to button 1 when it is free, and gets
    // PAD_CONTROL_NONE when dash has it.
    const struct {
        const char* text;
        const char* problem;  // line 2's
        // Both arrays are in the order of the INPUT_ constants and list every input, so a change
        // to a binding that the text doesn't mention fails the row as well.
        int keys[INPUT_COUNT];
        int pad[INPUT_COUNT];
    } cases[] = {
        {"key.retry = Z\nkey.fire = Z\n", "line 2: key.fire: Z is already bound to another input",
         {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_C, KEY_X, KEY_ESCAPE, KEY_Z, 0x19},
         {PAD_CONTROL_LEFT, PAD_CONTROL_RIGHT, PAD_CONTROL_UP, 2, 1, PAD_CONTROL_NONE, 0, 6}},
        {"key.dash = X\nkey.fire = Z\n", "line 2: key.fire: Z is already bound to another input",
         {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_X, 0, KEY_ESCAPE, KEY_Z, 0x19},
         {PAD_CONTROL_LEFT, PAD_CONTROL_RIGHT, PAD_CONTROL_UP, 2, 1, PAD_CONTROL_NONE, 0, 6}},
        {"pad.retry = button 0\npad.fire = button 2\n", "line 2: pad.fire: button 2 is already bound to another input",
         {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_C, KEY_X, KEY_ESCAPE, KEY_Z, 0x19},
         {PAD_CONTROL_LEFT, PAD_CONTROL_RIGHT, PAD_CONTROL_UP, 2, 1, PAD_CONTROL_NONE, 0, 6}},
        {"pad.dash = button 1\npad.fire = button 0\n", "line 2: pad.fire: button 0 is already bound to another input",
         {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_C, KEY_X, KEY_ESCAPE, KEY_Z, 0x19},
         {PAD_CONTROL_LEFT, PAD_CONTROL_RIGHT, PAD_CONTROL_UP, 1, PAD_CONTROL_NONE, PAD_CONTROL_NONE, 0, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsRecord s;
        char why[300];
        EXPECT_EQ(ParseSettings(c.text, &s, why, sizeof why), 1);
        EXPECT_STREQ(why, c.problem);
        for (int i = 0; i < INPUT_COUNT; ++i) {
            EXPECT_EQ(s.bindings.keys[i], c.keys[i]) << "key of input " << i;
            EXPECT_EQ(s.bindings.pad[i], c.pad[i]) << "pad of input " << i;
        }
    }
}

// Gives each test an empty settings folder of its own. SetUp doesn't start the game, since the
// settings are read during GameStartUp: a test has to put its file in place first and call
// GameStartUp itself.
class SettingsOnDisk : public FixtureGame {
protected:
    std::string config;
    void SetUp() override {
        FixtureGame::SetUp();
        config = folder + "/settings-test-config";
        // The folder is removed first because a settings.ini or settings.ini.bad left by an
        // earlier test or run would change the result.
        std::string cmd = "rm -rf '" + config + "' && mkdir -p '" + config + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        SetPlayerFolders(config.c_str(), (config + "-data").c_str());
    }
    void TearDown() override { SetPlayerFolders(nullptr, nullptr); }
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before the next call reads it. An existing file is replaced.
    void Write(const std::string& text) {
        std::ofstream(config + "/settings.ini", std::ios::binary) << text;
    }
};

TEST_F(SettingsOnDisk, NoFileMeansTheDefaultsAndNothingWritten) {
    ASSERT_EQ(GameStartUp(), 0);
    SettingsRecord defaults;
    DefaultSettings(&defaults);
    EXPECT_TRUE(Same(Settings, defaults));
    EXPECT_FALSE(Exists(config + "/settings.ini")) << "written only when the player changes something";
    EXPECT_EQ(FakePromptCount(), 1) << "the question is asked, as always";
}

TEST_F(SettingsOnDisk, TheFileDecidesTheStartAndTheBindingsAtStartUp) {
    Write("version = 1\nstart = window\nkey.jump = Space\nvolume.music = 20\n");
    ASSERT_EQ(GameStartUp(), 0);
    EXPECT_EQ(FakePromptCount(), 0) << "answered by the settings";
    EXPECT_EQ(FakeWindowedMode(), 1);
    HoldKeys({KEY_SPACE});
    // Jump is bound to Space in the file, so holding Space must give the PAD_UP bit: the game
    // reads the input, not the key.
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_UP | 0x2000);
    // Only the music volume is in the file; the effects keep their default of 100.
    EXPECT_EQ(FakeSoundVolume(Assets.musicSound), 20);
    EXPECT_EQ(FakeSoundVolume(Assets.jumpSound), 100);
}

TEST_F(SettingsOnDisk, ABadFileIsNamedKeptAsideOnTheFirstSaveAndNotBefore) {
    const std::string bad = "version = 1\nvolume.music = 50\nkey.jump = Hyperspace\nnonsense\n";
    Write(bad);
    // Capture has to begin before GameStartUp, which is what prints the message.
    testing::internal::CaptureStderr();
    ASSERT_EQ(GameStartUp(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(config + "/settings.ini: line 3: key.jump: 'Hyperspace' is not a key name"),
              std::string::npos) << err;
    EXPECT_NE(err.find("1 more"), std::string::npos) << err;
    EXPECT_EQ(Settings.musicVolume, 50) << "the good lines are kept";
    EXPECT_EQ(ReadAll(config + "/settings.ini"), bad) << "not overwritten at start";

    Settings.effectsVolume = 70;
    char why[300];
    ASSERT_EQ(SaveSettings(why, sizeof why), 0) << why;
    EXPECT_EQ(ReadAll(config + "/settings.ini.bad"), bad);
    SettingsRecord back;
    // A result of 0 shows that the bad lines were not carried over into the new file.
    EXPECT_EQ(ParseSettings(ReadAll(config + "/settings.ini").c_str(), &back, why, sizeof why), 0) << why;
    EXPECT_EQ(back.musicVolume, 50);
    EXPECT_EQ(back.effectsVolume, 70);

    // A second save replaces the new file; the kept one stays as it was.
    Settings.effectsVolume = 60;
    // The file on disk is now a good one, so this save must not move it aside; that would replace
    // the player's original in settings.ini.bad.
    ASSERT_EQ(SaveSettings(why, sizeof why), 0) << why;
    EXPECT_EQ(ReadAll(config + "/settings.ini.bad"), bad);
}

TEST_F(SettingsOnDisk, AnUnreadableFileGivesTheDefaultsAndOneLine) {
    // A folder can't be read as a file whoever runs the test, whereas taking away read permission
    // would not stop root.
    ASSERT_EQ(mkdir((config + "/settings.ini").c_str(), 0700), 0);  // a folder in its place
    testing::internal::CaptureStderr();
    ASSERT_EQ(GameStartUp(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("settings.ini"), std::string::npos) << err;
    EXPECT_NE(err.find("default settings"), std::string::npos) << err;
    SettingsRecord defaults;
    DefaultSettings(&defaults);
    EXPECT_TRUE(Same(Settings, defaults));
}

// A file longer than the reader takes is not cut and half read: the
// defaults, one line naming it, and it is kept aside at the first save.
TEST_F(SettingsOnDisk, AFileTooLongForTheReaderGivesTheDefaultsAndIsKeptAside) {
    // Every line here is valid, so a reader that cut the text would report nothing and take volume
    // 10. The loop adds lines of 35 bytes to the first 30 and stops at 8220, just over the limit.
    std::string big = "version = 1\nvolume.music = 10\n";
    while (big.size() <= 8192) big += "# a comment that pads the file out\n";
    Write(big);
    testing::internal::CaptureStderr();
    ASSERT_EQ(GameStartUp(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(config + "/settings.ini: longer than the 8192 bytes it may hold"), std::string::npos) << err;
    EXPECT_EQ(Settings.musicVolume, 100) << "no part of it is taken";
    EXPECT_EQ(ReadAll(config + "/settings.ini"), big);
    Settings.effectsVolume = 70;
    char why[300];
    ASSERT_EQ(SaveSettings(why, sizeof why), 0) << why;
    // The kept copy must be complete, including the part past the limit.
    EXPECT_EQ(ReadAll(config + "/settings.ini.bad"), big);
}

}  // namespace
