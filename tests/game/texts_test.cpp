// The text tables: every name in both languages, the same blanks to fill
// in each, the Japanese game's own texts as they always read, and the
// language chosen from the locale, the settings and the command line.
#include <gtest/gtest.h>

#include <string>

#include "core/texts.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "profile/settings.h"

namespace {

// The printf conversions a text takes, in order ("%d%s").
std::string Conversions(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c != '%') continue;
        ++c;
        if (*c == '%') continue;
        while (*c && !((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) ++c;
        out += '%';
        out += *c;
        if (!*c) break;
    }
    return out;
}

TEST(Texts, EveryNameHasATextInEachLanguageOnce) {
    const TextRow* tables[LANGUAGE_COUNT] = {kTextsJa, kTextsEn};
    const int counts[LANGUAGE_COUNT] = {kTextsJaCount, kTextsEnCount};
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        int seen[TEXT_COUNT] = {};
        for (int i = 0; i < counts[lang]; ++i) {
            ASSERT_GE(tables[lang][i].name, 0);
            ASSERT_LT(tables[lang][i].name, TEXT_COUNT);
            ++seen[tables[lang][i].name];
        }
        for (int name = 0; name < TEXT_COUNT; ++name) {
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
        EXPECT_EQ(Conversions(ja), Conversions(en)) << "text " << name << ": \"" << ja << "\" / \"" << en << "\"";
    }
}

TEST(Texts, TheGamesOwnTextsReadAsTheyAlwaysDid) {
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
    SettingsRecord saved = Settings;
    DefaultSettings(&Settings);
    FakeSetSystemLanguage("en_GB.UTF-8");
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_EN);
    Settings.language = LANGUAGE_JA;
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_JA);
    SetLanguageForRun(LANGUAGE_EN);
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_EN);
    EXPECT_EQ(CurrentLanguage(), LANGUAGE_EN) << "at once";
    SetLanguageForRun(LANGUAGE_AUTO);
    EXPECT_EQ(CurrentLanguage(), LANGUAGE_JA);
    Settings.language = LANGUAGE_AUTO;
    FakeSetSystemLanguage("");
    EXPECT_EQ(ChosenLanguage(), LANGUAGE_JA);
    Settings = saved;
    SetLanguage(LANGUAGE_JA);
}

TEST(Texts, SettingsFileKeepsTheLanguage) {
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
        SettingsRecord s;
        char why[200];
        EXPECT_EQ(ParseSettings(c.line, &s, why, sizeof why), c.bad) << c.line;
        EXPECT_EQ(s.language, c.language) << c.line;
        if (c.bad) EXPECT_NE(std::string(why).find("language: 'fr'"), std::string::npos) << why;
        char text[8192];
        ASSERT_GT(FormatSettings(s, text, sizeof text), 0);
        SettingsRecord back;
        EXPECT_EQ(ParseSettings(text, &back, why, sizeof why), 0) << why;
        EXPECT_EQ(back.language, c.language) << "written and read back";
    }
}

}  // namespace
