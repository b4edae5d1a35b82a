#include "scenes/assist_texts.h"

#include <cstdio>

#include "core/texts.h"
#include "platform/platform.h"

namespace {

const TextName kTexts[ASSIST_TEXT_COUNT] = {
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
};

// Right of the HUD bar (340 px wide), on the third line, clear of time
// attack's two lines above it.
const int MARK_X = 350;
const int MARK_Y = 47;
const unsigned MARK_COLOR = 0xFFE060;

}  // namespace

const char* AssistText(int id) { return id >= 0 && id < ASSIST_TEXT_COUNT ? Text(kTexts[id]) : ""; }

namespace {

// The list in the words of `first` (speed, no misses, no limit in turn).
void ListAssists(const AssistRecord& a, int first, char* out, int size) {
    int n = 0;
    out[0] = 0;
    if (a.speedStepsDown > 0) n += snprintf(out + n, size - n, AssistText(first), AssistSpeedPercent(a));
    if (a.noEnemyMiss && n < size) n += snprintf(out + n, size - n, "%s%s", n ? ", " : "", AssistText(first + 1));
    if (a.noTimeLimit && n < size) n += snprintf(out + n, size - n, "%s%s", n ? ", " : "", AssistText(first + 2));
    if (n == 0) snprintf(out, size, "%s", AssistText(ASSIST_TEXT_NONE));
}

}  // namespace

void DescribeAssists(const AssistRecord& a, char* out, int size) { ListAssists(a, ASSIST_TEXT_SPEED_SHORT, out, size); }

void DrawAssistMark(void) {
    if (!AnyAssist(Assists)) return;
    char list[96];
    ListAssists(Assists, ASSIST_TEXT_HUD_SPEED, list, sizeof list);
    DrawFormattedText(MARK_X, MARK_Y, MARK_COLOR, "%s %s", AssistText(ASSIST_TEXT_MARK), list);
}
