// The player's settings: bindings, volumes, the start-up answer and the
// picture's scaling, kept in settings.ini in the player's config folder.
// With no file every value is the default, and the game is as it always was.
#pragma once

#include "core/assists.h"
#include "platform/platform.h"

enum StartMode { START_ASK = 0, START_WINDOW = 1, START_FULL_SCREEN = 2 };

const int SETTINGS_VERSION = 1;
const char* const SETTINGS_FILE = "settings.ini";

struct SettingsRecord {
    InputBindings bindings;
    int musicVolume;    // percent
    int effectsVolume;  // percent
    int startMode;      // StartMode
    int wholePixels;    // 1: whole-pixel scales only
    AssistRecord assists;
    int language;       // LANGUAGE_AUTO (the system's), or a Language
};

const int LANGUAGE_AUTO = -1;

extern SettingsRecord Settings;

void DefaultSettings(SettingsRecord* out);

// Reads settings text over the defaults. Each bad line keeps its default;
// returns how many there were, with the first described in why as
// "LINE: what is wrong".
int ParseSettings(const char* text, SettingsRecord* out, char* why, int whySize);
// The file's text, comments included; its length, or -1 if size is short.
int FormatSettings(const SettingsRecord& s, char* out, int size);

// Binds a key (or a pad control) to an input. An input that had it gets
// the one this input gave up, so no two inputs share a key; returns that
// input, or -1 when the key was free.
int BindKey(SettingsRecord* s, int input, int scanCode);
int BindPad(SettingsRecord* s, int input, int control);

// Assists given for this run alone (--assist): they stand over the file's
// until the player changes an assist on the settings screen, and are never
// written to the file.
void OverrideAssists(const AssistRecord& assists);
// The player chose assists on the settings screen: they are the ones played.
void TakeSettingsAssists(void);

// Start-up: the file read (a bad one named in one line on stderr), the
// bindings and the picture's scaling applied.
void LoadSettings(void);
// Puts the volumes on the sounds; after the assets are loaded.
void ApplySoundSettings(void);
// Everything that can change in play, at once.
void ApplySettings(void);
// The language for this run only (--lang), over the settings and the
// system's; LANGUAGE_AUTO gives it up. The language is applied at once.
void SetLanguageForRun(int language);
// The language the game speaks: this run's, else the settings', else the
// system's locale.
int ChosenLanguage(void);
// Language names as the command line and the file spell them: "ja", "en";
// -2 for none of them ("auto" is LANGUAGE_AUTO).
int LanguageByName(const char* name);
// Writes the file now; a bad file read at start is first kept beside it as
// settings.ini.bad. 0, or -1 with the reason in why.
int SaveSettings(char* why, int whySize);
