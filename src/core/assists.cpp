/*
 * Turns the assists into text and back, and answers small questions about them. Speed is kept as
 * steps down from full, and only the text and AssistSpeedPercent deal in percent. What
 * FormatAssists writes, given room, ParseAssists reads back to the same record.
 */
#include "core/assists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

AssistRecord Assists;
AssistRecord AssistsChosen;

// Three steps down give 100 - 10 * 3 = 70.
int AssistSpeedPercent(const AssistRecord& a) { return 100 - ASSIST_SPEED_STEP * a.speedStepsDown; }

bool AnyAssist(const AssistRecord& a) { return a.speedStepsDown > 0 || a.noEnemyMiss || a.noTimeLimit; }

// The flags are compared as on or off, so 1 and 2 count as the same.
bool SameAssists(const AssistRecord& a, const AssistRecord& b) {
    return a.speedStepsDown == b.speedStepsDown && !a.noEnemyMiss == !b.noEnemyMiss && !a.noTimeLimit == !b.noTimeLimit;
}

void FormatAssists(const AssistRecord& a, char* out, int size) {
    if (size <= 0) return;
    out[0] = 0;
    int n = 0;
    if (a.speedStepsDown > 0) n += snprintf(out + n, size - n, "speed=%d", AssistSpeedPercent(a));
    // snprintf returns the length it wanted, not what fitted, so n can pass size; the test keeps
    // size - n positive. A comma is needed only when something was written before.
    if (a.noEnemyMiss && n < size) n += snprintf(out + n, size - n, "%sno-enemy-miss", n ? "," : "");
    if (a.noTimeLimit && n < size) snprintf(out + n, size - n, "%sno-time-limit", n ? "," : "");
}

// Builds the result in a local record, so *out is untouched when a word is refused. A repeated
// speed takes the last value.
int ParseAssists(const char* text, AssistRecord* out, char* why, int whySize) {
    AssistRecord a = {};
    if (strcmp(text, "none") == 0) text = "";
    const char* at = text;
    while (*at) {
        const char* end = strchr(at, ',');
        size_t len = end ? static_cast<size_t>(end - at) : strlen(at);
        char word[32];
        // An empty word means a leading or doubled comma; 31 characters is the longest that fits
        // with its terminator.
        if (len == 0 || len >= sizeof word) {
            snprintf(why, whySize, "'%.40s' is not an assist (speed=50..100, no-enemy-miss, no-time-limit)", at);
            return -1;
        }
        memcpy(word, at, len);
        word[len] = 0;
        if (strcmp(word, "no-enemy-miss") == 0) {
            a.noEnemyMiss = 1;
        } else if (strcmp(word, "no-time-limit") == 0) {
            a.noTimeLimit = 1;
        } else if (strncmp(word, "speed=", 6) == 0) {
            char* stop = nullptr;
            long p = strtol(word + 6, &stop, 10);
            // Refuses a missing number, trailing characters, anything outside 50 to 100, and
            // values between steps such as 75.
            if (stop == word + 6 || *stop || p < 100 - ASSIST_SPEED_STEP * ASSIST_SPEED_STEPS_MAX || p > 100 ||
                p % ASSIST_SPEED_STEP != 0) {
                snprintf(why, whySize, "'%s': the speed is 50, 60, 70, 80, 90 or 100 (percent)", word);
                return -1;
            }
            a.speedStepsDown = static_cast<int>((100 - p) / ASSIST_SPEED_STEP);
        } else {
            snprintf(why, whySize, "'%s' is not an assist (speed=50..100, no-enemy-miss, no-time-limit)", word);
            return -1;
        }
        at += len;
        if (*at == ',') {
            ++at;
            // Without this check the loop would simply end here and accept the trailing comma.
            if (!*at) {
                snprintf(why, whySize, "'%s' ends in a comma", text);
                return -1;
            }
        }
    }
    *out = a;
    return 0;
}
