// Every text of both tables, measured with the game's real fonts, fits the
// box it is drawn in: English runs longer than Japanese, and a text that
// leaves its box is cut off by the next column or the picture's edge.
#include <SDL_ttf.h>

#include <string>

#include "core/fonts.h"
#include "core/text_rows.h"
#include "core/texts.h"
#include "profile/key_names.h"
#include "platform/sdl/sdl_internal.h"
#include "sdl_test_support.h"

namespace {

const int DEFAULT_FACE = 0;  // the default font (the HUD, the title's menu)
const int LARGE = 90, MEDIUM = 20, SMALL = 15, HEADLINE = 32;
const int PROMPT_TEXT = 20, PROMPT_CAPTION = 15;
const int PROMPT_W = 440, PROMPT_BUTTON_W = 110, PROMPT_MARGIN = 8;

// Where each text is drawn: its font, its left edge and the first pixel
// it must not reach. Blanks are filled with the widest the game draws:
// %d with `number`, %s with `word`.
struct Box {
    TextName name;
    int size;  // DEFAULT_FACE, or the game face's size
    int left, right;
    const char* number;
    const char* word;
};

const char* const KEY = "Keypad Enter";  // the longest key names
const Box kBoxes[] = {
    // The start-up question in the game's own window, centred.
    {TEXT_ASK_CAPTION, PROMPT_CAPTION, PROMPT_MARGIN, PROMPT_W - PROMPT_MARGIN, "", ""},
    {TEXT_ASK_WINDOWED, PROMPT_TEXT, PROMPT_MARGIN, PROMPT_W - PROMPT_MARGIN, "", ""},
    {TEXT_QUIT_CAPTION, PROMPT_CAPTION, PROMPT_MARGIN, PROMPT_W - PROMPT_MARGIN, "", ""},
    {TEXT_QUIT_HOW, PROMPT_TEXT, PROMPT_MARGIN, PROMPT_W - PROMPT_MARGIN, "", ""},
    {TEXT_YES, PROMPT_TEXT, 0, PROMPT_BUTTON_W - PROMPT_MARGIN, "", ""},
    {TEXT_NO, PROMPT_TEXT, 0, PROMPT_BUTTON_W - PROMPT_MARGIN, "", ""},
    {TEXT_OK, PROMPT_TEXT, 0, PROMPT_BUTTON_W - PROMPT_MARGIN, "", ""},
    // The title.
    {TEXT_TITLE_NEWS, MEDIUM, 10, 800, "", ""},
    {TEXT_TITLE_VERSION, MEDIUM, 10, 800, "", ""},
    {TEXT_MENU_EASY, DEFAULT_FACE, 300, 800, "", ""},
    {TEXT_MENU_NORMAL, DEFAULT_FACE, 300, 800, "", ""},
    {TEXT_MENU_HARD, DEFAULT_FACE, 300, 800, "", ""},
    {TEXT_MENU_VERY_HARD, DEFAULT_FACE, 300, 800, "", ""},
    {TEXT_HELP_MENU, SMALL, 30, 800, "", ""},
    {TEXT_HELP_MOVE, SMALL, 30, 800, "", ""},
    {TEXT_HELP_JUMP, SMALL, 30, 800, "", ""},
    {TEXT_HELP_MOVE_BOUND, SMALL, 30, 800, "", KEY},
    {TEXT_HELP_JUMP_BOUND, SMALL, 30, 800, "", KEY},
    // Play: the HUD's columns, and the headlines.
    {TEXT_HUD_TIME, DEFAULT_FACE, 20, 200, "200", ""},
    // The life icon at 115 sits over the label's end, as it always did.
    {TEXT_HUD_LIVES, DEFAULT_FACE, 20, 200, "", ""},
    {TEXT_HUD_SCORE, DEFAULT_FACE, 200, 440, "888888", ""},
    {TEXT_HUD_ATTACK, DEFAULT_FACE, 440, 800, "", "188.88"},
    {TEXT_HUD_BEST, DEFAULT_FACE, 440, 800, "", "188.88"},
    {TEXT_COURSE_CLEAR, LARGE, 80, 800, "", ""},
    {TEXT_GAME_OVER, LARGE, 130, 800, "", ""},
    // The pause menu: a panel from 240 to 560.
    {TEXT_PAUSE, HEADLINE, 264, 560, "", ""},
    {TEXT_PAUSE_RESUME, MEDIUM, 320, 560, "", ""},
    {TEXT_PAUSE_RESTART, MEDIUM, 320, 560, "", ""},
    {TEXT_PAUSE_SETTINGS, MEDIUM, 320, 560, "", ""},
    {TEXT_PAUSE_RECORDS, MEDIUM, 320, 560, "", ""},
    {TEXT_PAUSE_TITLE, MEDIUM, 320, 560, "", ""},
    {TEXT_PAUSE_QUIT, MEDIUM, 320, 560, "", ""},
    {TEXT_CONFIRM_QUIT, HEADLINE, 264, 560, "", ""},
    {TEXT_CONFIRM_TITLE, HEADLINE, 264, 560, "", ""},
    {TEXT_PROGRESS_LOST, SMALL, 264, 560, "", ""},
    {TEXT_MENU_NO, MEDIUM, 320, 520, "", ""},
    {TEXT_MENU_YES, MEDIUM, 320, 520, "", ""},
    // The settings: labels from 110 up to the keys' column at 330, values
    // from there to the panel's edge at 760.
    {TEXT_SETTINGS, HEADLINE, 64, 760, "", ""},
    {TEXT_INPUT_LEFT, MEDIUM, 110, 330, "", ""},
    {TEXT_INPUT_RIGHT, MEDIUM, 110, 330, "", ""},
    {TEXT_INPUT_JUMP, MEDIUM, 110, 330, "", ""},
    {TEXT_INPUT_DASH, MEDIUM, 110, 330, "", ""},
    {TEXT_INPUT_FIRE, MEDIUM, 110, 330, "", ""},
    {TEXT_INPUT_RESTART, MEDIUM, 110, 330, "", ""},
    {TEXT_INPUT_RETRY, MEDIUM, 110, 330, "", ""},
    {TEXT_INPUT_PAUSE, MEDIUM, 110, 330, "", ""},
    {TEXT_ROW_MUSIC, MEDIUM, 110, 330, "", ""},
    {TEXT_ROW_EFFECTS, MEDIUM, 110, 330, "", ""},
    {TEXT_ROW_START, MEDIUM, 110, 330, "", ""},
    {TEXT_ROW_PICTURE, MEDIUM, 110, 330, "", ""},
    {TEXT_ROW_LANGUAGE, MEDIUM, 110, 330, "", ""},
    {TEXT_ROW_RESET, MEDIUM, 110, 330, "", ""},
    {TEXT_ROW_BACK, MEDIUM, 110, 330, "", ""},
    {TEXT_START_ASK, MEDIUM, 330 + 40, 760 - 40, "", ""},  // inside "<  ...  >"
    {TEXT_START_WINDOW, MEDIUM, 330 + 40, 760 - 40, "", ""},
    {TEXT_START_FULL_SCREEN, MEDIUM, 330 + 40, 760 - 40, "", ""},
    {TEXT_PICTURE_FILL, MEDIUM, 330 + 40, 760 - 40, "", ""},
    {TEXT_PICTURE_WHOLE, MEDIUM, 330 + 40, 760 - 40, "", ""},
    {TEXT_LANGUAGE_NAME, MEDIUM, 330 + 40, 760 - 40, "", ""},
    {TEXT_KEYBOARD, SMALL, 330, 520, "", ""},
    {TEXT_PAD, SMALL, 520, 760, "", ""},
    {TEXT_NONE, MEDIUM, 330, 520, "", ""},
    {TEXT_NOT_SAVED, SMALL, 80, 760, "", "the disk is full"},
    {TEXT_BOUND_SWAPPED, SMALL, 80, 760, "", KEY},
    {TEXT_BOUND, SMALL, 80, 760, "", KEY},
    {TEXT_THAT_KEY, SMALL, 80, 760, "", ""},
    {TEXT_LEFT_AS_IT_WAS, SMALL, 80, 760, "", ""},
    {TEXT_NOTHING_PRESSED, SMALL, 80, 760, "", ""},
    {TEXT_PRESS_KEY, SMALL, 80, 760, "", "Restart"},
    {TEXT_PRESS_PAD, SMALL, 80, 760, "", "Restart"},
    {TEXT_ALL_DEFAULT, SMALL, 80, 760, "", ""},
    {TEXT_SETTINGS_HELP, SMALL, 80, 760, "", ""},
    // The records: labels up to "Yours" at 290, "Machine" at 440, the mark
    // at 590; notes across the panel from 70 to 760.
    {TEXT_RECORDS, HEADLINE, 64, 760, "", ""},
    {TEXT_YOURS, MEDIUM, 290, 440, "", ""},
    {TEXT_MACHINE, MEDIUM, 440, 590, "", ""},
    {TEXT_WHOLE_GAME, MEDIUM, 110, 290, "", ""},
    {TEXT_STAGE_N, MEDIUM, 110, 290, "10", ""},
    {TEXT_DIFFICULTY_EASY, MEDIUM, 110, 290, "", ""},
    {TEXT_DIFFICULTY_NORMAL, MEDIUM, 110, 290, "", ""},
    {TEXT_DIFFICULTY_HARD, MEDIUM, 110, 290, "", ""},
    {TEXT_DIFFICULTY_VERY_HARD, MEDIUM, 110, 290, "", ""},
    {TEXT_BEAT_IT, MEDIUM, 392, 440, "", ""},
    {TEXT_ASK_TIME_ATTACK, HEADLINE, 224, 600, "", ""},
    {TEXT_STAGE_PROGRESS_LOST, SMALL, 224, 600, "10", ""},
    {TEXT_NO_WHOLE_GAME, SMALL, 70, 760, "", "Very Hard"},
    {TEXT_NO_RECORD_YET, SMALL, 70, 760, "", ""},
    {TEXT_RECORDS_STAGE_HELP, SMALL, 70, 760, "", "machine"},
    {TEXT_RECORDS_GAME_HELP, SMALL, 70, 760, "", ""},
    {TEXT_RECORDS_PAD_HELP, SMALL, 70, 760, "", ""},
    {TEXT_GHOST_YOURS, DEFAULT_FACE, 440, 800, "", ""},
    {TEXT_GHOST_MACHINE, DEFAULT_FACE, 440, 800, "", ""},
    {TEXT_GHOST_NONE, DEFAULT_FACE, 440, 800, "", ""},
    // Time attack's end: a panel from 200 to 600.
    {TEXT_ATTACK_CLEAR, HEADLINE, 224, 600, "", ""},
    {TEXT_ATTACK_MISS, HEADLINE, 224, 600, "", ""},
    {TEXT_ATTACK_TIME_UP, HEADLINE, 224, 600, "", ""},
    {TEXT_ATTACK_STAGE_TIME, MEDIUM, 230, 600, "10", "188.88"},
    {TEXT_NEW_RECORD, MEDIUM, 230, 600, "", ""},
    {TEXT_YOUR_BEST, MEDIUM, 230, 600, "", "188.88"},
    {TEXT_FRESH_ATTEMPT, MEDIUM, 230, 600, "10", ""},
    {TEXT_ATTACK_END_HELP, SMALL, 230, 600, "", ""},
    // Watching a run: the caption along the foot, the panel's keys line.
    {TEXT_REPLAY_PAUSED, SMALL, 8, 800, "", ""},
    {TEXT_REPLAY_CAPTION, SMALL, 8, 800, "8888", ""},
    {TEXT_REPLAY_BACK, SMALL, 46, 770, "", ""},
    // The assists: the settings' row and part, the HUD's mark right of the
    // HUD bar, the records' column and the selected row's line.
    {TEXT_ASSIST_PART, MEDIUM, 110, 330, "", ""},
    {TEXT_ASSIST_HEADLINE, HEADLINE, 64, 760, "", ""},
    {TEXT_ASSIST_SPEED, MEDIUM, 110, 450, "", ""},
    {TEXT_ASSIST_NO_ENEMY_MISS, MEDIUM, 110, 450, "", ""},
    {TEXT_ASSIST_NO_TIME_LIMIT, MEDIUM, 110, 450, "", ""},
    {TEXT_ASSIST_OFF, MEDIUM, 450, 760, "", ""},
    {TEXT_ASSIST_ON, MEDIUM, 450, 760, "", ""},
    {TEXT_ASSIST_NONE, MEDIUM, 330, 760, "", ""},
    {TEXT_ASSIST_NEXT_ATTEMPT, SMALL, 80, 760, "", ""},
    {TEXT_ASSIST_HELP, SMALL, 80, 760, "", ""},
    {TEXT_ASSIST_MARK, DEFAULT_FACE, 350, 800, "", ""},
    {TEXT_ASSIST_ASSISTED, MEDIUM, 590, 760, "", ""},
    {TEXT_ASSIST_SPEED_SHORT, MEDIUM, 330, 760, "50", ""},
    {TEXT_ASSIST_NO_MISS_SHORT, MEDIUM, 330, 760, "", ""},
    {TEXT_ASSIST_NO_LIMIT_SHORT, MEDIUM, 330, 760, "", ""},
    {TEXT_ASSIST_HUD_SPEED, DEFAULT_FACE, 350, 800, "50", ""},
    {TEXT_ASSIST_HUD_NO_MISS, DEFAULT_FACE, 350, 800, "", ""},
    {TEXT_ASSIST_HUD_NO_LIMIT, DEFAULT_FACE, 350, 800, "", ""},
    {TEXT_ASSIST_WATCH, SMALL, 230, 760, "", ""},
    {TEXT_GHOST_WITHOUT_ASSISTS, DEFAULT_FACE, 440, 800, "", ""},
    // A stage made from a seed: the HUD's caption, the records' row label,
    // the making screen's headline and notes.
    {TEXT_HUD_DAY, DEFAULT_FACE, 640, 800, "", "2026-12-18"},
    {TEXT_HUD_SEED, DEFAULT_FACE, 640, 800, "", "4294967295"},
    {TEXT_HUD_DAY, MEDIUM, 110, 290, "", "2026-12-18"},
    {TEXT_HUD_SEED, MEDIUM, 110, 290, "", "4294967295"},
    {TEXT_HUD_DAY, HEADLINE, 84, 740, "", "2026-12-18"},
    {TEXT_SEED_MAKING, SMALL, 90, 740, "", ""},
    {TEXT_SEED_FAILED, SMALL, 90, 740, "", ""},
    {TEXT_SEED_WAIT_HELP, SMALL, 90, 740, "", ""},
    {TEXT_SEED_FAILED_HELP, SMALL, 90, 740, "", ""},
    {TEXT_SEED_WAIT_HELP_RECORDS, SMALL, 90, 740, "", ""},
    {TEXT_SEED_FAILED_HELP_RECORDS, SMALL, 90, 740, "", ""},
    // Today's row on the records screen: the note in the assisted column,
    // the help under the rows, the question before leaving a game.
    {TEXT_TODAY_NOT_MADE, MEDIUM, 590, 760, "", ""},
    {TEXT_RECORDS_TODAY_HELP, SMALL, 70, 760, "", "machine"},
    {TEXT_TODAY_PROGRESS_LOST, SMALL, 224, 600, "", ""},
    // The settings' pad column.
    {TEXT_PAD_BUTTON, MEDIUM, 520, 760, "15", ""},
    {TEXT_PAD_UP, MEDIUM, 520, 760, "", ""},
    {TEXT_PAD_DOWN, MEDIUM, 520, 760, "", ""},
    {TEXT_PAD_LEFT, MEDIUM, 520, 760, "", ""},
    {TEXT_PAD_RIGHT, MEDIUM, 520, 760, "", ""},
    // The end of a watched run: its keys line, and the outcomes its line
    // names (the lines themselves are cut into rows: below).
    {TEXT_REPLAY_QUIT, SMALL, 46, 770, "", ""},
    {TEXT_OUTCOME_UNFINISHED, SMALL, 46, 770, "", ""},
    {TEXT_OUTCOME_CLEAR, SMALL, 46, 770, "", ""},
    {TEXT_OUTCOME_MISS, SMALL, 46, 770, "", ""},
    {TEXT_OUTCOME_TIME_UP, SMALL, 46, 770, "", ""},
    {TEXT_OUTCOME_RESTART, SMALL, 46, 770, "", ""},
    {TEXT_OUTCOME_QUIT, SMALL, 46, 770, "", ""},
};

// The texts a panel cuts into rows (core/text_rows.h), filled with the
// longest the game writes into them, in the language asked for.
const char* const LONG_RUN_NAME = "best-0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef-a.run";
const char* const LONG_PARSE_WHY = "'0123456789012345678901234567890123456789' is not a \"key: value\" line";

struct CutText {
    const char* what;
    TextName name;
    int columns, maxRows, left, right;
    void (*fill)(int language, char* out, int size);
};

// A pass where the game parted from the run: the pass's line around each why.
template <TextName Why>
void PartedLine(int l, char* out, int size) {
    char why[200];
    if (Why == TEXT_RUN_PART_READS) snprintf(why, sizeof why, TextIn(l, Why), 12, 12, 12, 12);
    else if (Why == TEXT_RUN_PART_AT) snprintf(why, sizeof why, TextIn(l, Why), -12750, -12750, -12750, -12750);
    else if (Why == TEXT_RUN_PART_STATE) snprintf(why, sizeof why, TextIn(l, Why), 0xdeadbeefu, 0xdeadbeefu);
    else if (Why == TEXT_RUN_PART_ENDED) snprintf(why, sizeof why, TextIn(l, Why), TextIn(l, TEXT_OUTCOME_UNFINISHED), 36000);
    else if (Why == TEXT_RUN_PART_CLEAR_MS) snprintf(why, sizeof why, TextIn(l, Why), 1200000, 1200000);
    else snprintf(why, sizeof why, "%s", TextIn(l, Why));
    snprintf(out, size, TextIn(l, TEXT_RUN_PARTED), 10, 36000, why);
}

const CutText kCutTexts[] = {
    {"parted: reads", TEXT_RUN_PART_READS, REPLAY_END_COLUMNS, 4, 46, 770, PartedLine<TEXT_RUN_PART_READS>},
    {"parted: where", TEXT_RUN_PART_AT, REPLAY_END_COLUMNS, 4, 46, 770, PartedLine<TEXT_RUN_PART_AT>},
    {"parted: state", TEXT_RUN_PART_STATE, REPLAY_END_COLUMNS, 4, 46, 770, PartedLine<TEXT_RUN_PART_STATE>},
    {"parted: ended", TEXT_RUN_PART_ENDED, REPLAY_END_COLUMNS, 4, 46, 770, PartedLine<TEXT_RUN_PART_ENDED>},
    {"parted: goes on", TEXT_RUN_PART_GOES_ON, REPLAY_END_COLUMNS, 4, 46, 770, PartedLine<TEXT_RUN_PART_GOES_ON>},
    {"parted: clear", TEXT_RUN_PART_CLEAR_MS, REPLAY_END_COLUMNS, 4, 46, 770, PartedLine<TEXT_RUN_PART_CLEAR_MS>},
    {"clear as recorded", TEXT_RUN_CLEAR_AS_RECORDED, REPLAY_END_COLUMNS, 4, 46, 770,
     [](int l, char* out, int size) { snprintf(out, size, TextIn(l, TEXT_RUN_CLEAR_AS_RECORDED), 10, 1200, 0); }},
    {"ended as recorded", TEXT_RUN_ENDED_AS_RECORDED, REPLAY_END_COLUMNS, 4, 46, 770,
     [](int l, char* out, int size) {
         snprintf(out, size, TextIn(l, TEXT_RUN_ENDED_AS_RECORDED), 10, TextIn(l, TEXT_OUTCOME_UNFINISHED), 36000);
     }},
    {"another version", TEXT_RUN_OTHER_VERSION, REPLAY_END_COLUMNS, 4, 46, 770,
     [](int l, char* out, int size) { snprintf(out, size, TextIn(l, TEXT_RUN_OTHER_VERSION), "10.10.10", "10.10.10"); }},
    {"another stage", TEXT_RUN_OTHER_STAGE, REPLAY_END_COLUMNS, 4, 46, 770,
     [](int l, char* out, int size) { snprintf(out, size, TextIn(l, TEXT_RUN_OTHER_STAGE), LONG_RUN_NAME + 5); }},
    {"another start", TEXT_RUN_OTHER_START, REPLAY_END_COLUMNS, 4, 46, 770,
     [](int l, char* out, int size) {
         snprintf(out, size, TextIn(l, TEXT_RUN_OTHER_START), -12750, -12750, -12750, -12750);
     }},
    {"run not found", TEXT_FILE_NOT_FOUND, RECORDS_NOTE_COLUMNS, 2, 70, 760,
     [](int l, char* out, int size) { snprintf(out, size, TextIn(l, TEXT_FILE_NOT_FOUND), LONG_RUN_NAME); }},
    {"run unreadable", TEXT_FILE_UNREADABLE, RECORDS_NOTE_COLUMNS, 2, 70, 760,
     [](int l, char* out, int size) {
         snprintf(out, size, TextIn(l, TEXT_FILE_UNREADABLE), LONG_RUN_NAME, "Inappropriate ioctl for device");
     }},
    {"run damaged", TEXT_RUN_FILE_BAD, RECORDS_NOTE_COLUMNS, 2, 70, 760,
     [](int l, char* out, int size) { snprintf(out, size, TextIn(l, TEXT_RUN_FILE_BAD), LONG_RUN_NAME, LONG_PARSE_WHY); }},
    {"today in a game", TEXT_TODAY_NOT_IN_GAME, RECORDS_NOTE_COLUMNS, 2, 70, 760,
     [](int l, char* out, int size) { snprintf(out, size, "%s", TextIn(l, TEXT_TODAY_NOT_IN_GAME)); }},
    {"run of another stage", TEXT_RUN_OF_ANOTHER_STAGE, RECORDS_NOTE_COLUMNS, 2, 70, 760,
     [](int l, char* out, int size) { snprintf(out, size, TextIn(l, TEXT_RUN_OF_ANOTHER_STAGE), LONG_RUN_NAME, 10); }},
};

// The text with its blanks filled.
std::string Filled(const Box& b, const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c != '%') {
            out += *c;
            continue;
        }
        ++c;
        while (*c && !((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) ++c;
        if (*c == 'd') out += b.number;
        else if (*c == 's') out += b.word;
        if (!*c) break;
    }
    return out;
}

class TextFit : public SdlTest {
protected:
    TTF_Font* faces[128] = {};
    TTF_Font* defaultFace = nullptr;
    void TearDown() override {
        for (TTF_Font*& f : faces)
            if (f) TTF_CloseFont(f);
        if (defaultFace) TTF_CloseFont(defaultFace);
        SdlTest::TearDown();
    }
    TTF_Font* Face(int size) {
        if (size == DEFAULT_FACE) {
            if (!defaultFace) {
                // Opened as the platform opens it: a line MENU_AND_HUD_FONT_SIZE high.
                SetDefaultFontSize(MENU_AND_HUD_FONT_SIZE);
                defaultFace = TTF_OpenFont(SdlFontFile(-1), MENU_AND_HUD_FONT_SIZE);
                if (defaultFace && TTF_FontHeight(defaultFace) > MENU_AND_HUD_FONT_SIZE)
                    TTF_SetFontSize(defaultFace, MENU_AND_HUD_FONT_SIZE * MENU_AND_HUD_FONT_SIZE /
                                                     TTF_FontHeight(defaultFace));
            }
            return defaultFace;
        }
        if (!faces[size]) faces[size] = SdlOpenGameFace(size);
        return faces[size];
    }
};

TEST_F(TextFit, EveryTextOfBothLanguagesFitsItsBox) {
    bool boxed[TEXT_COUNT] = {};
    for (const Box& b : kBoxes) {
        boxed[b.name] = true;
        TTF_Font* font = Face(b.size);
        ASSERT_NE(font, nullptr) << "size " << b.size << ": " << TTF_GetError();
        for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
            std::string text = Filled(b, TextIn(lang, b.name));
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0) << text;
            EXPECT_LE(b.left + w, b.right) << "\"" << text << "\" is " << w << " px wide from x " << b.left
                                           << ": it passes " << b.right << " by " << b.left + w - b.right;
        }
    }
    for (const CutText& c : kCutTexts) boxed[c.name] = true;
    boxed[TEXT_RUN_PARTED] = true;  // around each of the whys
    boxed[TEXT_RECORDS_TODAY] = true;  // a whole date: below
    for (int name = 0; name < TEXT_COUNT; ++name)
        if (name != TEXT_WINDOW_TITLE) {
            EXPECT_TRUE(boxed[name]) << "text " << name << " has no box to fit";
        }
}

// Today's row label, with the widest date, ends before the times begin.
TEST_F(TextFit, TodaysRowLabelFitsBeforeTheTimesInBothLanguages) {
    TTF_Font* font = Face(MEDIUM);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        char label[64];
        snprintf(label, sizeof label, TextIn(lang, TEXT_RECORDS_TODAY), 8888, 8, 28);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, label, &w, &h), 0) << label;
        EXPECT_LE(110 + w, 290) << "\"" << label << "\" is " << w << " px wide";
    }
}

// A line its panel cuts into rows loses nothing, and each row fits.
TEST_F(TextFit, LinesCutIntoRowsFitTheirPanelsInBothLanguages) {
    TTF_Font* font = Face(SMALL);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const CutText& c : kCutTexts) {
        for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
            char line[600], rows[8][300];
            c.fill(lang, line, sizeof line);
            int count = CutTextRows(line, c.columns, rows[0], sizeof rows[0], 8);
            EXPECT_LE(count, c.maxRows) << c.what << ": \"" << line << "\" needs " << count << " rows";
            for (int i = 0; i < count && i < 8; ++i) {
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(font, rows[i], &w, &h), 0) << rows[i];
                EXPECT_LE(c.left + w, c.right) << c.what << ": row \"" << rows[i] << "\" is " << w << " px wide";
            }
        }
    }
}

// Every key the settings can show, by its name in each language, fits the
// keys' column.
TEST_F(TextFit, EveryKeyNameFitsTheKeysColumnInBothLanguages) {
    TTF_Font* font = Face(MEDIUM);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int named = 0;
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        SetLanguage(lang);
        for (int code = 0; code < 256; ++code) {
            const char* name = KeyShownName(code);
            if (!name) continue;
            ++named;
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, name, &w, &h), 0) << name;
            EXPECT_LE(330 + w, 520) << "key \"" << name << "\" is " << w << " px wide";
        }
    }
    SetLanguage(LANGUAGE_JA);
    EXPECT_GT(named, 0) << "no key named at all";
}

}  // namespace
