/*
 * Keeps the player's settings: reads them from a text file, writes them back, and passes them on
 * to input, picture, sound, language and game speed. LoadSettings starts from the defaults and
 * lays the file's good lines over them, so a bad line costs only its own value. SaveSettings
 * formats the Settings record and sets a bad file aside before replacing it. The shared fileState
 * links the two: it holds the text buffer, the marks for a bad file, and the command line's
 * choices, which take precedence over Settings without being written into it.
 */
#include "profile/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/assets.h"
#include "core/input_limits.h"
#include "core/texts.h"
#include "profile/key_names.h"

SettingsRecord Settings;

namespace {

const int FILE_BYTES = SETTINGS_FILE_MAX_BYTES + 1;  // and the zero byte after it
// 255 characters and the zero byte; the message for an overlong line in ParseSettings spells out
// that 255 by itself.
const int LINE_BYTES = 256;

// What became of the file read at start: a bad one is kept aside before
// the first save replaces it.
struct SettingsFileState {
    // Set when the file could not be read or had at least one bad line; SaveSettings looks at it
    // before writing.
    int loadedBad;
    // Set once the bad file has been put aside, so that this happens at most once after a load.
    int badKept;
    char text[FILE_BYTES];  // the file, read or about to be written
    // What PadNameOf returns points here, so a name lasts only until its next call.
    char padName[24];
    int runLanguage;  // --lang, or LANGUAGE_AUTO
    int assistsOverridden;
    AssistRecord assistsOverride;
};
// The language starts as auto, not zero: zero would be the first entry of kLanguageNames.
SettingsFileState fileState = {0, 0, {}, {}, LANGUAGE_AUTO, 0, {}};

// The position is the input's number, the index into the key and pad bindings. In the lists below,
// too, the position of a name is the value stored for it, so reordering one changes what is saved
// and read.
const char* const kInputNames[INPUT_COUNT] = {"left", "right", "jump", "dash", "fire", "restart", "retry", "pause"};
const char* const kStartNames[] = {"ask", "window", "fullscreen"};
const char* const kPictureNames[] = {"fill", "whole-pixels"};
const char* const kOnOffNames[] = {"off", "on"};
const char* const kLanguageNames[LANGUAGE_COUNT] = {"ja", "en"};

// Counts the bad lines but keeps the text of the first only.
struct Problems {
    int count;
    char* why;
    int whySize;
};

// Takes two strings whatever the message needs; callers with one to show pass "" and end the
// format with a spare %s.
void Note(Problems* p, int line, const char* format, const char* a, const char* b) {
    // The count goes up before the early return, so it is right even with no buffer for the text.
    if (p->count++ > 0 || !p->why) return;
    char what[200];
    snprintf(what, sizeof what, format, a, b);
    snprintf(p->why, p->whySize, "line %d: %s", line, what);
}

// Cuts the end of the string in place and returns a pointer into it, past the leading spaces. This
// also drops the CR of a CR LF line.
char* Trim(char* s) {
    while (isspace(static_cast<unsigned char>(*s))) ++s;
    char* end = s + strlen(s);
    while (end > s && isspace(static_cast<unsigned char>(end[-1]))) *--end = 0;
    return s;
}

// Ignores case, so "Fullscreen" in the file is found as fullscreen.
int IndexOf(const char* const* names, int count, const char* value) {
    for (int i = 0; i < count; ++i)
        if (strcasecmp(names[i], value) == 0) return i;
    return -1;
}

// A whole number 0..100, or -1.
int Percent(const char* value) {
    char* end = nullptr;
    long n = strtol(value, &end, 10);
    // Refuses text without digits and anything after the number, such as "80%".
    if (end == value || *end != 0 || n < 0 || n > 100) return -1;
    return static_cast<int>(n);
}

// key.<input> and pad.<input>: the input, or -1.
int InputOf(const char* key, const char* prefix) {
    size_t n = strlen(prefix);
    // A known prefix with an unknown input gives -1 as well, so "key.fly" ends up as an unknown
    // setting.
    if (strncmp(key, prefix, n) != 0) return -1;
    return IndexOf(kInputNames, INPUT_COUNT, key + n);
}

// Puts one line's value in the record. A refused value leaves the field as it was, at its default
// or at what an earlier line set, and is noted. The line numbers of accepted bindings are kept for
// SettleShared.
void ParseLine(int lineNo, const char* key, const char* value, SettingsRecord* s, Problems* p,
               int* keyLine, int* padLine) {
    int input;
    if (strcmp(key, "version") == 0) {
        char* end = nullptr;
        long v = strtol(value, &end, 10);
        // The version is only checked, not stored. A newer one counts as a problem, but the other
        // lines are still read.
        if (end == value || *end != 0 || v < 1) Note(p, lineNo, "version: '%s' is not a version%s", value, "");
        else if (v > SETTINGS_VERSION) Note(p, lineNo, "version %s is newer than this game's%s", value, "");
    } else if ((input = InputOf(key, "key.")) >= 0) {
        // "none" is what the screen writes for an input left without a key.
        int code = strcasecmp(value, "none") == 0 ? 0 : KeyByName(value);
        // Code 0 stands for both "no key" and "unknown name", so the value is compared with "none"
        // again to tell them apart.
        if (!code && strcasecmp(value, "none") != 0) Note(p, lineNo, "%s: '%s' is not a key name", key, value);
        else {
            s->bindings.keys[input] = code;
            keyLine[input] = lineNo;
        }
    } else if ((input = InputOf(key, "pad.")) >= 0) {
        int control = PadControlByName(value);
        // -2 is an unknown name; "none" is a valid control with its own value.
        if (control == -2) Note(p, lineNo, "%s: '%s' is not a pad control (button N, up, down, left, right, none)", key, value);
        else {
            s->bindings.pad[input] = control;
            padLine[input] = lineNo;
        }
    } else if (strcmp(key, "volume.music") == 0 || strcmp(key, "volume.effects") == 0) {
        int v = Percent(value);
        if (v < 0) Note(p, lineNo, "%s: '%s' is not a whole number from 0 to 100", key, value);
        else if (key[7] == 'm') s->musicVolume = v;
        else s->effectsVolume = v;
    } else if (strcmp(key, "start") == 0) {
        int v = IndexOf(kStartNames, 3, value);
        if (v < 0) Note(p, lineNo, "start: '%s' is not ask, window or fullscreen%s", value, "");
        else s->startMode = v;
    } else if (strcmp(key, "picture") == 0) {
        int v = IndexOf(kPictureNames, 2, value);
        if (v < 0) Note(p, lineNo, "picture: '%s' is not fill or whole-pixels%s", value, "");
        else s->wholePixels = v;
    } else if (strcmp(key, "assist.speed") == 0) {
        int v = Percent(value);
        // Percent's -1 lies below the lowest speed, so text that is no number is refused here too.
        // In steps of ten, a speed of 70 is stored as 3 steps down.
        if (v < 100 - ASSIST_SPEED_STEP * ASSIST_SPEED_STEPS_MAX || v % ASSIST_SPEED_STEP != 0)
            Note(p, lineNo, "assist.speed: '%s' is not 50, 60, 70, 80, 90 or 100%s", value, "");
        else s->assists.speedStepsDown = (100 - v) / ASSIST_SPEED_STEP;
    } else if (strcmp(key, "assist.no-enemy-miss") == 0 || strcmp(key, "assist.no-time-limit") == 0) {
        int v = IndexOf(kOnOffNames, 2, value);
        if (v < 0) Note(p, lineNo, "%s: '%s' is not on or off", key, value);
        else if (key[10] == 'e') s->assists.noEnemyMiss = v;
        else s->assists.noTimeLimit = v;
    } else if (strcmp(key, "language") == 0) {
        int v = LanguageByName(value);
        if (v == -2) Note(p, lineNo, "language: '%s' is not auto, ja or en%s", value, "");
        else s->language = v;
    } else {
        Note(p, lineNo, "unknown setting '%s'%s", key, "");
    }
}

// The assists played: the command line's for this run, else the file's.
void ChooseAssists(void) {
    // The choice and the game speed are set together, so the speed follows the assists in force.
    AssistsChosen = fileState.assistsOverridden ? fileState.assistsOverride : Settings.assists;
    SetGameSpeed(AssistSpeedPercent(AssistsChosen));
}

// Two inputs on one key: the later line is the bad one and gets its
// default back, or nothing when the default is taken too.
template <typename Getter>
void SettleShared(int* values, const int* lines, const int* defaults, int none, Problems* p, const char* prefix,
                  Getter nameOf) {
    for (int i = 0; i < INPUT_COUNT; ++i) {
        for (int j = 0; j < INPUT_COUNT; ++j) {
            if (i == j || values[i] == none || values[i] != values[j] || lines[i] < lines[j]) continue;
            // Equal lines mean that both are untouched defaults; the input with the lower number
            // then keeps the value.
            if (lines[i] == lines[j] && i < j) continue;
            char key[32];
            snprintf(key, sizeof key, "%s%s", prefix, kInputNames[i]);
            Note(p, lines[i], "%s: %s is already bound to another input", key, nameOf(values[i]));
            bool defaultFree = true;
            // Compared with the bindings as they stand now, including those already reset in this
            // loop.
            for (int k = 0; k < INPUT_COUNT; ++k)
                if (k != i && values[k] == defaults[i]) defaultFree = false;
            values[i] = defaultFree ? defaults[i] : none;
            // The value has just changed, so the comparison with the rest no longer holds; it also
            // means one note per input in a pass.
            break;
        }
    }
}

const char* KeyNameOr(int code) {
    const char* name = KeyName(code);
    return name ? name : "?";
}

const char* PadNameOf(int control) {
    PadControlName(control, fileState.padName, sizeof fileState.padName);
    return fileState.padName;
}

// Swaps instead of leaving two inputs on one value: with jump on Z and fire on X, giving X to jump
// moves fire to Z. Returns the input that was moved, or -1. Clearing an input takes nothing from
// others, since several may be unbound.
int BindIn(int* values, int input, int value, int none) {
    int other = -1;
    for (int i = 0; i < INPUT_COUNT; ++i)
        if (i != input && values[i] == value && value != none) other = i;
    // Must come before the next assignment, which overwrites the old value being handed over.
    if (other >= 0) values[other] = values[input];
    values[input] = value;
    return other;
}

bool FindFolderReadable(char* text, int size, char* why, int whySize, int* got) {
    *got = ReadPlayerFile(PLAYER_CONFIG, SETTINGS_FILE, text, size);
    // Zero counts as success; LoadSettings then has nothing to parse and the defaults stand
    // without a message.
    if (*got >= 0) return true;
    snprintf(why, whySize, "%s", PlatformError());
    return false;
}

}  // namespace

void DefaultSettings(SettingsRecord* out) {
    // Also clears the assists, which leaves full speed and both switches off.
    memset(out, 0, sizeof *out);
    DefaultInputBindings(&out->bindings);
    out->musicVolume = 100;
    out->effectsVolume = 100;
    out->startMode = START_ASK;
    out->wholePixels = 0;
    out->language = LANGUAGE_AUTO;
}

// Returns the number of problems, with the first one described in why, which may be null. The
// record is usable whatever the count, because it begins as the defaults.
int ParseSettings(const char* text, SettingsRecord* out, char* why, int whySize) {
    DefaultSettings(out);
    if (why && whySize > 0) why[0] = 0;
    Problems p = {0, why, whySize};
    // Zero means the file gave no binding for that input; real lines count from 1.
    int keyLine[INPUT_COUNT] = {};
    int padLine[INPUT_COUNT] = {};
    int lineNo = 0;
    const char* at = text;
    while (*at) {
        const char* end = strchr(at, '\n');
        size_t len = end ? static_cast<size_t>(end - at) : strlen(at);
        ++lineNo;
        char line[LINE_BYTES];
        // An overlong line is skipped whole but still counted, so later messages keep the right
        // line numbers.
        if (len >= sizeof line) {
            Note(&p, lineNo, "line longer than %s bytes%s", "255", "");
        } else {
            memcpy(line, at, len);
            line[len] = 0;
            // The comment goes first, so a "=" inside it does not make a setting.
            char* hash = strchr(line, '#');
            if (hash) *hash = 0;
            char* body = Trim(line);
            if (*body) {
                // Splits at the first "="; a further one belongs to the value.
                char* eq = strchr(body, '=');
                if (!eq) {
                    Note(&p, lineNo, "'%s' is not a \"key = value\" line%s", body, "");
                } else {
                    *eq = 0;
                    ParseLine(lineNo, Trim(body), Trim(eq + 1), out, &p, keyLine, padLine);
                }
            }
        }
        at += len;
        // The last line may have no newline, and then at already stands on the closing zero.
        if (*at == '\n') ++at;
    }
    InputBindings defaults;
    DefaultInputBindings(&defaults);
    // Done after the last line, since only the final bindings count: a file may exchange two keys
    // on two lines, and halfway through both inputs would share one.
    SettleShared(out->bindings.keys, keyLine, defaults.keys, 0, &p, "key.", KeyNameOr);
    SettleShared(out->bindings.pad, padLine, defaults.pad, PAD_CONTROL_NONE, &p, "pad.", PadNameOf);
    return p.count;
}

// The text can be read back by ParseSettings. startMode must be an index of kStartNames, as it is
// used unchecked; a language outside its list is written as auto.
int FormatSettings(const SettingsRecord& s, char* out, int size) {
    int n = snprintf(out, size,
                     "# Tovak Action settings, written by the game's settings screen.\n"
                     "# One \"key = value\" a line; \"#\" starts a comment. A bad line is\n"
                     "# reported at start and its default used.\n"
                     "version = %d\n"
                     "\n"
                     "# Keys, named as the settings screen shows them (Left, Z, Space, Keypad 4).\n",
                     SETTINGS_VERSION);
    // snprintf returns the length it wanted, so n reaches size once something did not fit. The
    // later pieces are then skipped and the result is -1.
    for (int i = 0; i < INPUT_COUNT && n >= 0 && n < size; ++i)
        n += snprintf(out + n, size - n, "key.%s = %s\n", kInputNames[i],
                      s.bindings.keys[i] ? KeyNameOr(s.bindings.keys[i]) : "none");
    if (n >= 0 && n < size)
        n += snprintf(out + n, size - n, "\n# Pad: button N (A is 0, B 1, X 2, Y 3, Start 6), up, down, left, right, none.\n");
    for (int i = 0; i < INPUT_COUNT && n >= 0 && n < size; ++i)
        n += snprintf(out + n, size - n, "pad.%s = %s\n", kInputNames[i], PadNameOf(s.bindings.pad[i]));
    if (n >= 0 && n < size)
        n += snprintf(out + n, size - n,
                      "\n# Volumes, 0 to 100.\n"
                      "volume.music = %d\n"
                      "volume.effects = %d\n"
                      "\n# At start: ask, window or fullscreen.\n"
                      "start = %s\n"
                      "\n# The picture: fill (the largest that fits) or whole-pixels.\n"
                      "picture = %s\n"
                      "\n# The language: auto (the system's locale), ja or en.\n"
                      "language = %s\n"
                      "\n# Assists: game speed 50 to 100 (percent, in tens); no misses from enemies\n"
                      "# and shots, and no time limit: on or off. Assisted play keeps records apart.\n"
                      "assist.speed = %d\n"
                      "assist.no-enemy-miss = %s\n"
                      "assist.no-time-limit = %s\n",
                      s.musicVolume, s.effectsVolume, kStartNames[s.startMode], kPictureNames[s.wholePixels ? 1 : 0],
                      s.language >= 0 && s.language < LANGUAGE_COUNT ? kLanguageNames[s.language] : "auto",
                      AssistSpeedPercent(s.assists), kOnOffNames[s.assists.noEnemyMiss ? 1 : 0],
                      kOnOffNames[s.assists.noTimeLimit ? 1 : 0]);
    return n >= 0 && n < size ? n : -1;
}

// Returns the input that received this one's former key, or -1 when no other input had the new
// key.
int BindKey(SettingsRecord* s, int input, int scanCode) { return BindIn(s->bindings.keys, input, scanCode, 0); }

int BindPad(SettingsRecord* s, int input, int control) {
    return BindIn(s->bindings.pad, input, control, PAD_CONTROL_NONE);
}

// Can be called again to reload: it resets the record and the marks for a bad file, then passes on
// whatever was read. Volumes are not set here; that is left to ApplySoundSettings.
void LoadSettings(void) {
    DefaultSettings(&Settings);
    // The command line's assists and language outlive a reload; nothing else does.
    int overridden = fileState.assistsOverridden;
    AssistRecord over = fileState.assistsOverride;
    // Has to be saved across the clearing, as a zero here would force the first language instead
    // of auto.
    int runLanguage = fileState.runLanguage;
    memset(&fileState, 0, sizeof fileState);
    fileState.assistsOverridden = overridden;
    fileState.assistsOverride = over;
    fileState.runLanguage = runLanguage;
    fileState.loadedBad = 0;
    fileState.badKept = 0;
    char* text = fileState.text;
    char why[300];
    int got = 0;
    if (!FindFolderReadable(text, sizeof fileState.text, why, sizeof why, &got)) {
        // Unreadable: the defaults play, and the file is kept aside before
        // a save replaces it.
        fileState.loadedBad = 1;
        fprintf(stderr, "tovak-action: %s; the default settings are used\n", why);
    } else if (got > 0) {
        // Good lines take effect even when others are bad.
        int bad = ParseSettings(text, &Settings, why, sizeof why);
        if (bad > 0) {
            fileState.loadedBad = 1;
            // why describes the first problem only, so the others appear as a number, bad - 1.
            if (bad > 1)
                fprintf(stderr, "tovak-action: %s: %s (and %d more bad lines); their defaults are used\n",
                        PlayerFilePath(PLAYER_CONFIG, SETTINGS_FILE), why, bad - 1);
            else
                fprintf(stderr, "tovak-action: %s: %s; its default is used\n",
                        PlayerFilePath(PLAYER_CONFIG, SETTINGS_FILE), why);
        }
    }
    // Reached in all cases, so the defaults are passed on too when the file is empty or
    // unreadable.
    SetInputBindings(&Settings.bindings);
    SetPictureScaling(Settings.wholePixels);
    ChooseAssists();
    SetLanguage(ChosenLanguage());
}

// Settings.assists stays untouched, so a save still writes the file's own choice.
void OverrideAssists(const AssistRecord& assists) {
    fileState.assistsOverridden = 1;
    fileState.assistsOverride = assists;
    ChooseAssists();
}

// Drops the command line's choice, so assists changed in Settings come into force.
void TakeSettingsAssists(void) {
    fileState.assistsOverridden = 0;
    ChooseAssists();
}

int LanguageByName(const char* name) {
    if (strcasecmp(name, "auto") == 0) return LANGUAGE_AUTO;
    int v = IndexOf(kLanguageNames, LANGUAGE_COUNT, name);
    // -2 for an unknown name, kept apart from LANGUAGE_AUTO, which is a valid answer.
    return v < 0 ? -2 : v;
}

// The command line comes first, then the settings, then the system's locale; auto at one level
// passes the choice to the next.
int ChosenLanguage(void) {
    if (fileState.runLanguage != LANGUAGE_AUTO) return fileState.runLanguage;
    if (Settings.language != LANGUAGE_AUTO) return Settings.language;
    return LanguageForLocale(SystemLanguage());
}

void SetLanguageForRun(int language) {
    // Kept outside Settings, so the language for one run is not saved.
    fileState.runLanguage = language;
    SetLanguage(ChosenLanguage());
}

// Uses the handles Assets holds at the time of the call, so sounds loaded afterwards need another
// call.
void ApplySoundSettings(void) {
    const int music[] = {Assets.musicSound, Assets.titleCallSound};
    const int effects[] = {Assets.gunSound,     Assets.gun2Sound,       Assets.gun3Sound,   Assets.missSound,
                           Assets.clearSound,   Assets.jumpSound,       Assets.titleCall2Sound,
                           Assets.selectSound,  Assets.time1Sound,      Assets.time2Sound,  Assets.time3Sound};
    for (int h : music) SetSoundVolume(h, Settings.musicVolume);
    for (int h : effects) SetSoundVolume(h, Settings.effectsVolume);
}

// Passes on the whole record except the assists, which go through ChooseAssists.
void ApplySettings(void) {
    SetInputBindings(&Settings.bindings);
    SetPictureScaling(Settings.wholePixels);
    // Read before SetLanguage, so the window title is set again only when the language really
    // changes.
    int before = CurrentLanguage();
    SetLanguage(ChosenLanguage());
    if (CurrentLanguage() != before) SetWindowTitle(Text(TEXT_WINDOW_TITLE));
    ApplySoundSettings();
}

// Returns 0, or -1 with the reason in why.
int SaveSettings(char* why, int whySize) {
    // The buffer that held the file as read is reused, so that text is gone after this.
    char* text = fileState.text;
    int n = FormatSettings(Settings, text, sizeof fileState.text);
    if (n < 0) {
        snprintf(why, whySize, "settings too long to write");
        return -1;
    }
    // The bad file is put aside before the write. If that fails nothing is written, and the
    // player's file stays where it is.
    if (fileState.loadedBad && !fileState.badKept) {
        if (KeepBadPlayerFile(PLAYER_CONFIG, SETTINGS_FILE) != 0) {
            snprintf(why, whySize, "%s", PlatformError());
            return -1;
        }
        // Without this the next save would put aside the good file written below. It is set before
        // the write, so a retry after a failed write does not repeat the step.
        fileState.badKept = 1;
    }
    if (WritePlayerFile(PLAYER_CONFIG, SETTINGS_FILE, text, n) != 0) {
        snprintf(why, whySize, "%s", PlatformError());
        return -1;
    }
    return 0;
}
