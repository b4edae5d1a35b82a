// Every text of both tables, measured with the game's real fonts, fits the
// box it is drawn in: English runs longer than Japanese, and a text that
// leaves its box is cut off by the next column or the picture's edge.
#include <SDL_ttf.h>

#include <string>

#include "core/fonts.h"
#include "core/texts.h"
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
    for (int name = 0; name < TEXT_COUNT; ++name)
        if (name != TEXT_WINDOW_TITLE) {
            EXPECT_TRUE(boxed[name]) << "text " << name << " has no box to fit";
        }
}

}  // namespace
