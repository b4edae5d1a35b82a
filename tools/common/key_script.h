// Input scripts for driving the game on the fake platform: one step per
// line, "TICKS [KEY ...]", holding exactly those keys for TICKS
// presentations. Both tovak-sim and stagecheck read and write this format,
// so a proof found by one replays byte for byte in the other.
#pragma once

#include <string>
#include <vector>

// The keys a script can name, as bits of a key mask.
enum ScriptKey {
    SK_LEFT = 1 << 0, SK_RIGHT = 1 << 1, SK_UP = 1 << 2, SK_DOWN = 1 << 3,
    SK_Z = 1 << 4, SK_X = 1 << 5, SK_C = 1 << 6, SK_A = 1 << 7,
    SK_S = 1 << 8, SK_D = 1 << 9, SK_Q = 1 << 10, SK_W = 1 << 11,
    SK_ESC = 1 << 12, SK_SPACE = 1 << 13, SK_P = 1 << 14, SK_ENTER = 1 << 15,
};

struct ScriptStep {
    long long ticks;
    unsigned keys;  // ScriptKey bits
};

struct KeyScript {
    std::vector<ScriptStep> steps;
    long long totalTicks = 0;
};

// Parses script text; on a bad line returns false with "NAME:LINE: why".
bool ParseKeyScript(const std::string& text, const std::string& name, KeyScript* out,
                    std::string* error);
bool ReadKeyScriptFile(const std::string& path, KeyScript* out, std::string* error);

// The keys held at presentation tick t (steps cover [start, start+ticks));
// nothing past the end.
unsigned KeysAtTick(const KeyScript& script, long long tick);

// "right c", in the script's own key order; "" for no keys.
std::string KeyMaskNames(unsigned keys);

// Holds exactly these keys on the fake platform.
void HoldScriptKeys(unsigned keys);

// Makes the fake play the script: keys are set at every presentation, and
// for tick 0 at once. The script must outlive the run.
void InstallKeyScript(const KeyScript* script);
void RemoveKeyScript(void);

// Appends one "TICKS keys" line, merging with the previous line when it
// holds the same keys.
void AppendScriptStep(std::vector<ScriptStep>* steps, long long ticks, unsigned keys);
std::string FormatKeyScript(const std::vector<ScriptStep>& steps);
