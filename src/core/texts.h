// Every text the player sees, one table per language, asked for by name.
// The Japanese table holds the game's first texts exactly as they always
// read; the English one says the same for players who read no Japanese.
#pragma once

enum Language { LANGUAGE_JA, LANGUAGE_EN, LANGUAGE_COUNT };

enum TextName {
    // The start-up question and notice, and the window.
    TEXT_WINDOW_TITLE,
    TEXT_ASK_CAPTION,
    TEXT_ASK_WINDOWED,
    TEXT_YES,
    TEXT_NO,
    TEXT_QUIT_CAPTION,
    TEXT_QUIT_HOW,
    TEXT_OK,
    // The title.
    TEXT_TITLE_NEWS,
    TEXT_TITLE_VERSION,
    TEXT_MENU_EASY,
    TEXT_MENU_NORMAL,
    TEXT_MENU_HARD,
    TEXT_MENU_VERY_HARD,
    TEXT_HELP_MENU,
    TEXT_HELP_MOVE,
    TEXT_HELP_JUMP,
    TEXT_HELP_MOVE_BOUND,  // the same lines naming the keys the player bound: %s %s %s
    TEXT_HELP_JUMP_BOUND,  // %s %s
    // Play and its outcomes.
    TEXT_HUD_TIME,
    TEXT_HUD_LIVES,
    TEXT_HUD_SCORE,
    TEXT_COURSE_CLEAR,
    TEXT_GAME_OVER,
    // The pause menu.
    TEXT_PAUSE,
    TEXT_PAUSE_RESUME,
    TEXT_PAUSE_RESTART,
    TEXT_PAUSE_SETTINGS,
    TEXT_PAUSE_RECORDS,
    TEXT_PAUSE_TITLE,
    TEXT_PAUSE_QUIT,
    TEXT_CONFIRM_QUIT,
    TEXT_CONFIRM_TITLE,
    TEXT_PROGRESS_LOST,
    TEXT_MENU_NO,
    TEXT_MENU_YES,
    // The settings.
    TEXT_SETTINGS,
    TEXT_INPUT_LEFT,
    TEXT_INPUT_RIGHT,
    TEXT_INPUT_JUMP,
    TEXT_INPUT_DASH,
    TEXT_INPUT_FIRE,
    TEXT_INPUT_RESTART,
    TEXT_INPUT_RETRY,
    TEXT_INPUT_PAUSE,
    TEXT_START_ASK,
    TEXT_START_WINDOW,
    TEXT_START_FULL_SCREEN,
    TEXT_PICTURE_FILL,
    TEXT_PICTURE_WHOLE,
    TEXT_ROW_MUSIC,
    TEXT_ROW_EFFECTS,
    TEXT_ROW_START,
    TEXT_ROW_PICTURE,
    TEXT_ROW_LANGUAGE,
    TEXT_ROW_RESET,
    TEXT_ROW_BACK,
    TEXT_LANGUAGE_NAME,  // this table's language, in itself
    TEXT_KEYBOARD,
    TEXT_PAD,
    TEXT_NOT_SAVED,      // %s why
    TEXT_BOUND_SWAPPED,  // %s key, %s the input that had it
    TEXT_BOUND,          // %s input, %s key
    TEXT_THAT_KEY,
    TEXT_LEFT_AS_IT_WAS,
    TEXT_NOTHING_PRESSED,
    TEXT_PRESS_KEY,  // %s input
    TEXT_PRESS_PAD,  // %s input
    TEXT_ALL_DEFAULT,
    TEXT_SETTINGS_HELP,
    TEXT_NONE,
    // The records and time attack.
    TEXT_RECORDS,
    TEXT_YOURS,
    TEXT_MACHINE,
    TEXT_WHOLE_GAME,
    TEXT_STAGE_N,  // %d
    TEXT_DIFFICULTY_EASY,
    TEXT_DIFFICULTY_NORMAL,
    TEXT_DIFFICULTY_HARD,
    TEXT_DIFFICULTY_VERY_HARD,
    TEXT_BEAT_IT,
    TEXT_ASK_TIME_ATTACK,
    TEXT_STAGE_PROGRESS_LOST,  // %d
    TEXT_NO_WHOLE_GAME,        // %s difficulty
    TEXT_NO_RECORD_YET,
    TEXT_RECORDS_STAGE_HELP,  // %s ghost
    TEXT_RECORDS_GAME_HELP,
    TEXT_RECORDS_PAD_HELP,
    TEXT_GHOST_YOURS,
    TEXT_GHOST_MACHINE,
    TEXT_GHOST_NONE,
    TEXT_ATTACK_CLEAR,
    TEXT_ATTACK_MISS,
    TEXT_ATTACK_TIME_UP,
    TEXT_ATTACK_STAGE_TIME,  // %d stage, %s seconds
    TEXT_NEW_RECORD,
    TEXT_YOUR_BEST,       // %s seconds
    TEXT_FRESH_ATTEMPT,   // %d stage
    TEXT_ATTACK_END_HELP,
    TEXT_HUD_ATTACK,  // %s seconds
    TEXT_HUD_BEST,    // %s best, %s ghost
    // Watching a run.
    TEXT_REPLAY_PAUSED,
    TEXT_REPLAY_CAPTION,  // %d stage, %d pass, %d passes
    TEXT_REPLAY_BACK,
    // The assists: the settings' Assist part, the HUD's mark, the records'
    // assisted column.
    TEXT_ASSIST_PART,
    TEXT_ASSIST_HEADLINE,
    TEXT_ASSIST_SPEED,
    TEXT_ASSIST_NO_ENEMY_MISS,
    TEXT_ASSIST_NO_TIME_LIMIT,
    TEXT_ASSIST_OFF,
    TEXT_ASSIST_ON,
    TEXT_ASSIST_NONE,
    TEXT_ASSIST_NEXT_ATTEMPT,
    TEXT_ASSIST_HELP,
    TEXT_ASSIST_MARK,
    TEXT_ASSIST_ASSISTED,
    TEXT_ASSIST_SPEED_SHORT,
    TEXT_ASSIST_NO_MISS_SHORT,
    TEXT_ASSIST_NO_LIMIT_SHORT,
    TEXT_ASSIST_HUD_SPEED,
    TEXT_ASSIST_HUD_NO_MISS,
    TEXT_ASSIST_HUD_NO_LIMIT,
    TEXT_ASSIST_WATCH,
    TEXT_GHOST_WITHOUT_ASSISTS,
    // Pad controls as the settings show them (keys: profile/key_names).
    TEXT_PAD_BUTTON,  // %d
    TEXT_PAD_UP,
    TEXT_PAD_DOWN,
    TEXT_PAD_LEFT,
    TEXT_PAD_RIGHT,
    // A run checked as it is watched, and the run files that cannot be.
    TEXT_RUN_PARTED,              // %d stage, %d pass, %s why
    TEXT_RUN_PART_READS,          // %d clock, %d pad, %d keys, %d scene
    TEXT_RUN_PART_AT,             // %d %d where, %d %d the run's
    TEXT_RUN_PART_STATE,          // %08x digest, %08x the run's
    TEXT_RUN_PART_ENDED,          // %s outcome, %d passes
    TEXT_RUN_PART_GOES_ON,
    TEXT_RUN_PART_CLEAR_MS,       // %d ms, %d the run's
    TEXT_RUN_CLEAR_AS_RECORDED,   // %d stage, %d.%03d seconds
    TEXT_RUN_ENDED_AS_RECORDED,   // %d stage, %s outcome, %d passes
    TEXT_RUN_OTHER_VERSION,       // %s the run's, %s this
    TEXT_RUN_OTHER_STAGE,         // %.12s hash
    TEXT_RUN_OTHER_START,         // %d %d the stage's, %d %d the run's
    TEXT_OUTCOME_UNFINISHED,
    TEXT_OUTCOME_CLEAR,
    TEXT_OUTCOME_MISS,
    TEXT_OUTCOME_TIME_UP,
    TEXT_OUTCOME_RESTART,
    TEXT_OUTCOME_QUIT,
    TEXT_REPLAY_QUIT,
    TEXT_FILE_NOT_FOUND,          // %s file
    TEXT_FILE_UNREADABLE,         // %s file, %s the system's why
    TEXT_RUN_FILE_BAD,            // %s file, %s what is wrong
    TEXT_RUN_OF_ANOTHER_STAGE,    // %s file, %d stage
    // Stages made from a seed or a day.
    TEXT_SEED_MAKING,
    TEXT_SEED_FAILED,
    TEXT_SEED_WAIT_HELP,
    TEXT_SEED_FAILED_HELP,
    TEXT_HUD_DAY,
    TEXT_HUD_SEED,
    // Today's stage on the records screen.
    TEXT_RECORDS_TODAY,          // %04d year, %02d month, %02d day (UTC)
    TEXT_TODAY_NOT_MADE,
    TEXT_RECORDS_TODAY_HELP,     // %s ghost
    TEXT_TODAY_PROGRESS_LOST,
    TEXT_TODAY_NOT_IN_GAME,
    TEXT_SEED_WAIT_HELP_RECORDS,
    TEXT_SEED_FAILED_HELP_RECORDS,
    TEXT_COUNT
};

// One row of a language's table.
struct TextRow {
    TextName name;
    const char* text;
};
extern const TextRow kTextsJa[];
extern const int kTextsJaCount;
extern const TextRow kTextsEn[];
extern const int kTextsEnCount;

// The text in the language chosen; "" for a name its table lacks (a test
// over both tables forbids that).
const char* Text(TextName name);
const char* TextIn(int language, TextName name);

// The language the game speaks now; a change shows on the next frame.
int CurrentLanguage(void);
void SetLanguage(int language);
// The language for a locale or a browser's language tag: Japanese for
// Japanese, for the C and POSIX locales and for none given (so a bare
// machine sees the game as it always was), English for any other.
int LanguageForLocale(const char* tag);
