// The text tables: every name in both languages, the same blanks to fill
// in each, the Japanese game's own texts as they always read, and the
// language chosen from the locale, the settings and the command line.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_main.h"
#include "core/texts.h"
#include "fixture_media.h"
#include "harness.h"
#include "modes/runs.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "profile/key_names.h"
#include "profile/run_file.h"
#include "profile/settings.h"

namespace {

// The printf conversions a text takes, in order ("%d%s").
std::string Conversions(const char* text) {
    // Flags, width and precision are stepped over up to the first letter, so "%05d" and "%d" both
    // give "%d": the two languages may format a value differently but must take the same kind of
    // argument.
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c != '%') continue;
        ++c;
        // A doubled percent sign prints one and takes no argument. The loop's own step then moves
        // past the second sign.
        if (*c == '%') continue;
        while (*c && !((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) ++c;
        out += '%';
        out += *c;
        // The text ended inside a conversion. Leaving here keeps the loop's step from moving past
        // the terminating zero.
        if (!*c) break;
    }
    return out;
}

TEST(Texts, EveryNameHasATextInEachLanguageOnce) {
    // Both arrays are indexed by the language number that is also passed to TextIn, so their
    // entries must stand in the order of the language constants.
    const TextRow* tables[LANGUAGE_COUNT] = {kTextsJa, kTextsEn};
    const int counts[LANGUAGE_COUNT] = {kTextsJaCount, kTextsEnCount};
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        int seen[TEXT_COUNT] = {};
        for (int i = 0; i < counts[lang]; ++i) {
            // Asserted, not just expected, because the name is used as an index into seen right
            // after.
            ASSERT_GE(tables[lang][i].name, 0);
            ASSERT_LT(tables[lang][i].name, TEXT_COUNT);
            ++seen[tables[lang][i].name];
        }
        for (int name = 0; name < TEXT_COUNT; ++name) {
            // A count of 0 is a name without a text, 2 or more a name entered twice.
            EXPECT_EQ(seen[name], 1) << "language " << lang << ", text " << name << ": entries";
            const char* text = TextIn(lang, static_cast<TextName>(name));
            EXPECT_TRUE(text && *text) << "language " << lang << ", text " << name << " is empty";
        }
    }
}

TEST(Texts, BothLanguagesFillTheSameBlanks) {
    for (int name = 0; name < TEXT_COUNT; ++name) {
        const char* ja = TextIn(LANGUAGE_JA, static_cast<TextName>(name));
        const char* en = TextIn(LANGUAGE_EN, static_cast<TextName>(name));
        // A caller passes the same arguments whatever the language, so kinds and order must match:
        // "%s%d" against "%d%s" would make printf read a number as a pointer.
        EXPECT_EQ(Conversions(ja), Conversions(en)) << "text " << name << ": \"" << ja << "\" / \"" << en << "\"";
    }
}

TEST(Texts, TheGamesOwnTextsReadAsTheyAlwaysDid) {
    // The Japanese column pins the spelling byte for byte, "Nomal" and "COUSE" included, so
    // correcting those in the table fails here. The English column has the usual spelling.
    const struct {
        TextName name;
        const char* ja;
        const char* en;
    } cases[] = {
        {TEXT_ASK_CAPTION, "起動オプション", "Start-up"},
        {TEXT_ASK_WINDOWED, "ウィンドウモードで起動しますか？", "Start in a window?"},
        {TEXT_QUIT_CAPTION, "終了方法", "How to quit"},
        {TEXT_QUIT_HOW, "Alt + F4で終了できます。", "Press Alt + F4 to quit."},
        {TEXT_MENU_NORMAL, "Nomal mode（普通）", "Normal mode"},
        {TEXT_COURSE_CLEAR, "COUSE CLEAR!", "COURSE CLEAR!"},
        {TEXT_HELP_MOVE, "←→ボタンで左右に移動、Cキーでダッシュ", "← → to move, C to dash"},
        {TEXT_TITLE_NEWS, "お知らせ：色々仕様変更しました。詳しくはHPにて。",
         "News: many things have changed. See the website."},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(TextIn(LANGUAGE_JA, c.name), c.ja);
        EXPECT_STREQ(TextIn(LANGUAGE_EN, c.name), c.en);
    }
}

TEST(Texts, LanguageFollowsTheLocale) {
    // A missing or empty tag, C and POSIX name no language and give Japanese, while a named
    // language other than Japanese gives English. "Cyrl" makes sure that a leading C alone is not
    // taken for the C locale.
    const struct {
        const char* tag;
        int language;
    } cases[] = {
        {"", LANGUAGE_JA},         {nullptr, LANGUAGE_JA},     {"C", LANGUAGE_JA},
        {"C.UTF-8", LANGUAGE_JA},  {"POSIX", LANGUAGE_JA},     {"ja_JP.UTF-8", LANGUAGE_JA},
        {"ja", LANGUAGE_JA},       {"en_US.UTF-8", LANGUAGE_EN}, {"en-US", LANGUAGE_EN},
        {"de_DE", LANGUAGE_EN},    {"fr", LANGUAGE_EN},        {"Cyrl", LANGUAGE_EN},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(c.tag), c.language) << (c.tag ? c.tag : "(null)");
}

// The command line over the settings over the system's locale.
TEST(Texts, RunOverSettingsOverLocale) {
    FakeReset();
    // Settings is a global shared with the other tests, so it is copied here and put back at the
    // end.
    SettingsRecord saved = Settings;
    DefaultSettings(&Settings);
    // The default settings leave the language on auto, so the locale decides.
    FakeSetSystemLanguage("en_GB.UTF-8");
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_EN);
    Settings.language = LANGUAGE_JA;
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_JA);
    // The choice for the run outranks the saved Japanese and also changes the language in use,
    // without a separate SetLanguage.
    SetLanguageForRun(LANGUAGE_EN);
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_EN);
    EXPECT_EQ(CurrentLanguage(), LANGUAGE_EN) << "at once";
    // Auto takes the run's choice away, and the saved Japanese counts again.
    SetLanguageForRun(LANGUAGE_AUTO);
    EXPECT_EQ(CurrentLanguage(), LANGUAGE_JA);
    // With auto in both places only the locale is left, and an empty one gives Japanese.
    Settings.language = LANGUAGE_AUTO;
    FakeSetSystemLanguage("");
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_JA);
    Settings = saved;
    SetLanguage(LANGUAGE_JA);
}

TEST(Texts, SettingsFileKeepsTheLanguage) {
    // The last number is what ParseSettings must return: 0 for a good text, 1 for the one line it
    // cannot use. Upper case is accepted, and an unknown language leaves auto.
    const struct {
        const char* line;
        int language;
        int bad;
    } cases[] = {
        {"language = en\n", LANGUAGE_EN, 0}, {"language = JA\n", LANGUAGE_JA, 0},
        {"language = auto\n", LANGUAGE_AUTO, 0}, {"language = fr\n", LANGUAGE_AUTO, 1},
        {"", LANGUAGE_AUTO, 0},
    };
    for (const auto& c : cases) {
        // Nothing is filled in here, so for the empty text and for 'fr' the value auto has to come
        // from ParseSettings itself.
        SettingsRecord s;
        char why[200];
        EXPECT_EQ(ParseSettings(c.line, &s, why, sizeof why), c.bad) << c.line;
        EXPECT_EQ(s.language, c.language) << c.line;
        if (c.bad) {
            EXPECT_NE(std::string(why).find("language: 'fr'"), std::string::npos) << why;
        }
        // The round trip covers auto as well: it must be written in a form that reads back without
        // a complaint.
        char text[8192];
        ASSERT_GT(FormatSettings(s, text, sizeof text), 0);
        SettingsRecord back;
        EXPECT_EQ(ParseSettings(text, &back, why, sizeof why), 0) << why;
        EXPECT_EQ(back.language, c.language) << "written and read back";
    }
}

// The settings show keys and pad controls in the game's language; the file
// spells them one way whatever the game speaks, so it reads the same on
// every machine.
TEST(Texts, KeyAndPadNamesShowInTheLanguageAndAreKeptAsEver) {
    // The English name serves twice: it is shown when the game speaks English, and it is the name
    // the file uses in both languages.
    const struct {
        int code;
        const char* ja;
        const char* en;
    } keys[] = {
        {0xCB, "←", "Left"}, {0xD0, "↓", "Down"}, {0x39, "スペース", "Space"}, {0x4B, "テンキー4", "Keypad 4"},
        {0x2A, "左Shift", "Left Shift"}, {0x79, "変換", "Henkan"}, {0x2C, "Z", "Z"}, {0x3B, "F1", "F1"},
    };
    const struct {
        int control;
        const char* ja;
        const char* en;
    } pads[] = {
        {0, "ボタン0", "button 0"}, {11, "ボタン11", "button 11"}, {PAD_CONTROL_UP, "上", "up"},
        {PAD_CONTROL_RIGHT, "右", "right"}, {PAD_CONTROL_NONE, "なし", "none"},
    };
    SettingsRecord s;
    DefaultSettings(&s);
    // Both bindings have names that differ between the languages, so a shown name that slipped
    // into the file would change its text.
    BindKey(&s, INPUT_JUMP, 0x4B);
    BindPad(&s, INPUT_FIRE, PAD_CONTROL_UP);
    char english[8192];
    // The text written under English is the reference that the file must match under each
    // language.
    SetLanguage(LANGUAGE_EN);
    ASSERT_GT(FormatSettings(s, english, sizeof english), 0);
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        SetLanguage(lang);
        for (const auto& k : keys) {
            EXPECT_STREQ(KeyShownName(k.code), lang == LANGUAGE_JA ? k.ja : k.en);
            EXPECT_STREQ(KeyName(k.code), k.en) << "the file's name";
            // The file's name must lead back to the same code even while the game speaks Japanese,
            // or a saved binding would be lost on reading.
            EXPECT_EQ(KeyByName(k.en), k.code);
        }
        for (const auto& p : pads) {
            // Two buffers, so that the shown and the kept name of one control can be compared side
            // by side. The longest shown name here, "ボタン11", needs 12 bytes in UTF-8 with its
            // zero.
            char shown[24], kept[24];
            PadControlShownName(p.control, shown, sizeof shown);
            PadControlName(p.control, kept, sizeof kept);
            EXPECT_STREQ(shown, lang == LANGUAGE_JA ? p.ja : p.en);
            EXPECT_STREQ(kept, p.en) << "the file's name";
        }
        char text[8192];
        ASSERT_GT(FormatSettings(s, text, sizeof text), 0);
        EXPECT_STREQ(text, english) << "the file in language " << lang;
        EXPECT_NE(std::string(text).find("key.jump = Keypad 4\n"), std::string::npos) << text;
        EXPECT_NE(std::string(text).find("pad.fire = up\n"), std::string::npos) << text;
    }
    SetLanguage(LANGUAGE_JA);
}

// A run watched to its end, or refused at its start, is told on screen in
// the game's language; the line scripts read from tovak-sim and --replay
// stays English whatever the game speaks.
TEST(Texts, AReplaysEndShowsInTheLanguageAndStaysEnglishForScripts) {
    std::ifstream in(RepoDataFolder() + "/runs/stage1.run", std::ios::binary);
    std::stringstream t;
    t << in.rdbuf();
    const std::string good = t.str();
    std::string other = good;
    // The version line is searched by its exact text, so a stage1.run recorded under another
    // version stops the test here. The replacement makes a run that differs from the good one in
    // its version alone.
    size_t at = other.find("game: 1.8.0");
    ASSERT_NE(at, std::string::npos);
    other.replace(at, 11, "game: 1.7.9");
    // For each case, english is the line scripts read and shown is the one for the screen. The
    // second case has them equal, the Japanese ones do not.
    const struct {
        int language;
        const std::string* run;
        const char* english;
        const char* shown;
    } cases[] = {
        {LANGUAGE_JA, &good, "stage 1: clear in 25.634 s, as recorded", "ステージ1：25.634秒でクリア、記録どおり"},
        {LANGUAGE_EN, &good, "stage 1: clear in 25.634 s, as recorded", "stage 1: clear in 25.634 s, as recorded"},
        {LANGUAGE_JA, &other, "the run was recorded by version 1.7.9; this is version 1.8.0",
         "この記録はバージョン1.7.9のものです（このゲームは1.8.0）"},
    };
    // One record serves all cases, each ParseRun filling it anew. Static storage keeps its array
    // of passes off the stack and the record alive while a replay has its address.
    static RunRecord run;
    for (const auto& c : cases) {
        char why[300] = "";
        // The run with the older version has to parse too: it is BeginReplay that refuses it, not
        // the parser.
        ASSERT_EQ(ParseRun(c.run->data(), static_cast<int>(c.run->size()), &run, why, sizeof why), 0) << why;
        ResetWorld(RepoDataFolder());
        ASSERT_EQ(GameStartUp(WINDOW_MODE_WINDOWED), 0);
        // Set after start-up, so that the case's language is the one in force when the replay
        // begins.
        SetLanguage(c.language);
        // A refused run leaves its reason in why, which line already points to. For a run that
        // plays, ReplayStatus points line at the closing text instead.
        const char* line = why;
        if (BeginReplay(&run, why, sizeof why) == 0) {
            // The passes go on until the replay is over or a pass asks to stop. The check that
            // follows tells the two apart, since only a finished replay is REPLAY_DONE.
            while (ReplayStatus(nullptr) == REPLAY_RUNNING && GameFramePass() == 0) {
            }
            EXPECT_EQ(ReplayStatus(&line), REPLAY_DONE);
        }
        EXPECT_STREQ(line, c.english);
        EXPECT_STREQ(ReplayShownLine(), c.shown);
        // Comes after both lines have been read and before the next case starts the game again, so
        // no replay is carried over.
        EndReplay();
    }
    SetLanguage(LANGUAGE_JA);
}

}  // namespace
