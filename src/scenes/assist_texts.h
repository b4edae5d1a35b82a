// The assists' texts the player reads, gathered in one table: the HUD's
// mark, the settings' Assist part and the records' assisted column.
#pragma once

#include "core/assists.h"

enum AssistTextId {
    ASSIST_TEXT_PART,          // the settings row that opens the Assist part
    ASSIST_TEXT_HEADLINE,      // its panel's headline
    ASSIST_TEXT_SPEED,
    ASSIST_TEXT_NO_ENEMY_MISS,
    ASSIST_TEXT_NO_TIME_LIMIT,
    ASSIST_TEXT_OFF,
    ASSIST_TEXT_ON,
    ASSIST_TEXT_NONE,          // no assist on
    ASSIST_TEXT_NEXT_ATTEMPT,  // a change made in play waits for the next attempt
    ASSIST_TEXT_HELP,
    ASSIST_TEXT_MARK,          // before the HUD's list
    ASSIST_TEXT_ASSISTED,      // the records screen's column
    ASSIST_TEXT_SPEED_SHORT,   // "%d%% speed"
    ASSIST_TEXT_NO_MISS_SHORT,
    ASSIST_TEXT_NO_LIMIT_SHORT,
    ASSIST_TEXT_HUD_SPEED,     // the HUD's shorter words, in the same order
    ASSIST_TEXT_HUD_NO_MISS,
    ASSIST_TEXT_HUD_NO_LIMIT,
    ASSIST_TEXT_WATCH,         // the records screen's key for the assisted run
    ASSIST_TEXT_COUNT,
};

const char* AssistText(int id);
// "70% speed, no enemy misses, no time limit" (only those on), or the
// none text.
void DescribeAssists(const AssistRecord& a, char* out, int size);
// The HUD's mark, beside the HUD bar, while any assist plays.
void DrawAssistMark(void);
