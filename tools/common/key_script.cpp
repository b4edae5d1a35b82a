/*
 * Turns lines of timed key names into key masks and plays them on the fake platform's clock.
 * ParseKeyScript builds the steps, InstallKeyScript hooks ApplyInstalled to the ticks, and that
 * finds the step covering a tick and passes its mask to HoldScriptKeys. Names, mask bits and scan
 * codes meet only in keyTable, so reading, writing and pressing agree on every key. The installed
 * script and its cursor are file-wide state, so one script plays at a time. AppendScriptStep and
 * FormatKeyScript go the other way, from masks back to text.
 */
#include "common/key_script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace {

struct KeyRow {
    const char* name;
    unsigned bit;
    int scanCode;
};

const KeyRow keyTable[] = {
    {"left", SK_LEFT, KEY_LEFT}, {"right", SK_RIGHT, KEY_RIGHT}, {"up", SK_UP, KEY_UP},
    {"down", SK_DOWN, KEY_DOWN}, {"z", SK_Z, KEY_Z},             {"x", SK_X, KEY_X},
    {"c", SK_C, KEY_C},          {"a", SK_A, KEY_A},             {"s", SK_S, KEY_S},
    {"d", SK_D, KEY_D},          {"q", SK_Q, KEY_Q},             {"w", SK_W, KEY_W},
    {"esc", SK_ESC, KEY_ESCAPE}, {"space", SK_SPACE, KEY_SPACE},
    // The pause menu's: P opens and closes it, Enter chooses.
    {"p", SK_P, 0x19},           {"enter", SK_ENTER, 0x1C},
};

// The match is exact, case included, so "Left" is unknown. The result points into the static
// table, and null means no such key.
const KeyRow* FindKey(const std::string& name) {
    for (const KeyRow& row : keyTable)
        if (name == row.name) return &row;
    return nullptr;
}

// Longer than any run can be: a typo of many digits is an error, not a hang.
const long long MAX_STEP_TICKS = 1000000000LL;

// Digits only, so a sign or a space is refused. The length test keeps strtoll from overflowing:
// 9999999999 still converts, and the last line then refuses it.
bool ParseTicks(const std::string& word, long long* out) {
    if (word.empty() || word.size() > 10) return false;
    for (char ch : word)
        if (ch < '0' || ch > '9') return false;
    *out = std::strtoll(word.c_str(), nullptr, 10);
    return *out <= MAX_STEP_TICKS;
}

const KeyScript* installed;
// Ticks only move forward in a run, so the step is found from the last one.
size_t cursorStep;
// The tick at which steps[cursorStep] begins.
long long cursorStart;

void ApplyInstalled(long long tick, void*) {
    if (!installed) return;
    // A tick before the current step sends the cursor back to the first step, and the loop below
    // walks forward again.
    if (tick < cursorStart) cursorStep = 0, cursorStart = 0;
    const std::vector<ScriptStep>& steps = installed->steps;
    // With steps of 10 and 5 ticks, tick 9 stays on the first, tick 10 moves to the second, and
    // tick 15 runs off the end, which holds no keys. A step of 0 ticks is passed over.
    while (cursorStep < steps.size() && tick >= cursorStart + steps[cursorStep].ticks)
        cursorStart += steps[cursorStep++].ticks;
    HoldScriptKeys(cursorStep < steps.size() ? steps[cursorStep].keys : 0);
}

}  // namespace

bool ParseKeyScript(const std::string& text, const std::string& name, KeyScript* out,
                    std::string* error) {
    // Cleared before reading, so a failed parse leaves only the steps above the bad line.
    out->steps.clear();
    out->totalTicks = 0;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        // Skipped lines are already counted, so errors give the file's own line numbers. A # after
        // the tick count is read as a key name and fails.
        if (!(words >> word) || word[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            *error = name + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        ScriptStep step = {0, 0};
        if (!ParseTicks(word, &step.ticks))
            return fail("'" + word + "' is not a tick count (a whole number, 0 to " +
                        std::to_string(MAX_STEP_TICKS) + ")");
        while (words >> word) {
            const KeyRow* key = FindKey(word);
            if (!key)
                return fail("unknown key '" + word +
                            "' (keys: left right up down z x c a s d q w esc space)");
            step.keys |= key->bit;
        }
        out->steps.push_back(step);
        out->totalTicks += step.ticks;
    }
    return true;
}

bool ReadKeyScriptFile(const std::string& path, KeyScript* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // The extra parentheses keep this from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseKeyScript(text, path, out, error);
}

unsigned KeysAtTick(const KeyScript& script, long long tick) {
    long long start = 0;
    for (const ScriptStep& step : script.steps) {
        if (tick < start + step.ticks) return tick >= start ? step.keys : 0;
        start += step.ticks;
    }
    return 0;
}

std::string KeyMaskNames(unsigned keys) {
    std::string out;
    for (const KeyRow& row : keyTable) {
        if (!(keys & row.bit)) continue;
        if (!out.empty()) out += ' ';
        out += row.name;
    }
    return out;
}

void HoldScriptKeys(unsigned keys) {
    // Released first, or keys of the previous step would stay down.
    FakeReleaseAllKeys();
    for (const KeyRow& row : keyTable)
        if (keys & row.bit) FakeSetKey(row.scanCode, 1);
}

void InstallKeyScript(const KeyScript* script) {
    installed = script;
    cursorStep = 0;
    cursorStart = 0;
    FakeSetTickHook(ApplyInstalled, nullptr);
    ApplyInstalled(FakeTicks(), nullptr);
}

void RemoveKeyScript(void) {
    installed = nullptr;
    FakeSetTickHook(nullptr, nullptr);
}

// Adding 3 ticks and then 2 ticks of the same mask gives one step of 5. A count of zero or less
// adds nothing.
void AppendScriptStep(std::vector<ScriptStep>* steps, long long ticks, unsigned keys) {
    if (ticks <= 0) return;
    if (!steps->empty() && steps->back().keys == keys) {
        steps->back().ticks += ticks;
        return;
    }
    steps->push_back({ticks, keys});
}

std::string FormatKeyScript(const std::vector<ScriptStep>& steps) {
    std::string out;
    for (const ScriptStep& step : steps) {
        out += std::to_string(step.ticks);
        std::string names = KeyMaskNames(step.keys);
        if (!names.empty()) out += ' ' + names;
        out += '\n';
    }
    return out;
}
