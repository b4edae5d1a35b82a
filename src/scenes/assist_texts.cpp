#include "scenes/assist_texts.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

const char* const kTexts[ASSIST_TEXT_COUNT] = {
    "Assist...",
    "ASSIST",
    "Game speed",
    "No misses from enemies",
    "No time limit",
    "Off",
    "On",
    "none",
    "A change plays from the next attempt.",
    "Assisted play keeps records of its own.  Esc: back",
    "Assist:",
    "Assisted",
    "%d%% speed",
    "no enemy misses",
    "no time limit",
    "%d%%",
    "no enemy miss",
    "no limit",
    "A: watch",
};

// Right of the HUD bar (340 px wide), on the third line, clear of time
// attack's two lines above it.
const int MARK_X = 350;
const int MARK_Y = 47;
const unsigned MARK_COLOR = 0xFFE060;

}  // namespace

const char* AssistText(int id) { return id >= 0 && id < ASSIST_TEXT_COUNT ? kTexts[id] : ""; }

namespace {

// The list in the words of `first` (speed, no misses, no limit in turn).
void ListAssists(const AssistRecord& a, int first, char* out, int size) {
    int n = 0;
    out[0] = 0;
    if (a.speedStepsDown > 0) n += snprintf(out + n, size - n, kTexts[first], AssistSpeedPercent(a));
    if (a.noEnemyMiss && n < size) n += snprintf(out + n, size - n, "%s%s", n ? ", " : "", kTexts[first + 1]);
    if (a.noTimeLimit && n < size) n += snprintf(out + n, size - n, "%s%s", n ? ", " : "", kTexts[first + 2]);
    if (n == 0) snprintf(out, size, "%s", kTexts[ASSIST_TEXT_NONE]);
}

}  // namespace

void DescribeAssists(const AssistRecord& a, char* out, int size) { ListAssists(a, ASSIST_TEXT_SPEED_SHORT, out, size); }

void DrawAssistMark(void) {
    if (!AnyAssist(Assists)) return;
    char list[96];
    ListAssists(Assists, ASSIST_TEXT_HUD_SPEED, list, sizeof list);
    DrawFormattedText(MARK_X, MARK_Y, MARK_COLOR, "%s %s", kTexts[ASSIST_TEXT_MARK], list);
}
