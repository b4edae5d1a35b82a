// The player's assists: a slower game, no misses from enemies and their
// shots, no time limit. Each changes one rule where the game checks it,
// behind one flag below; the speed changes only the wall-clock pace. They
// live beside the game state, not in it, so the state of a game played
// without them (and every digest of it) is what it always was.
#pragma once

const int ASSIST_SPEED_STEP = 10;       // percent
const int ASSIST_SPEED_STEPS_MAX = 5;   // down to 50 %
const int ASSIST_TEXT_BYTES = 48;       // "speed=50,no-enemy-miss,no-time-limit" and its zero

struct AssistRecord {
    int speedStepsDown;  // 0 full speed .. ASSIST_SPEED_STEPS_MAX, ASSIST_SPEED_STEP each
    int noEnemyMiss;     // touching an enemy or a shot is not a miss
    int noTimeLimit;     // the stage timer never runs out
};

// What the attempt being played (or replayed) runs with: the flags the
// rules read. Taken from AssistsChosen as each attempt starts.
extern AssistRecord Assists;
// What the player chose (the settings, or --assist for one run).
extern AssistRecord AssistsChosen;

int AssistSpeedPercent(const AssistRecord& a);
bool AnyAssist(const AssistRecord& a);
bool SameAssists(const AssistRecord& a, const AssistRecord& b);
// "speed=70,no-enemy-miss,no-time-limit", only those on; "" for none.
void FormatAssists(const AssistRecord& a, char* out, int size);
// The same words in any order, or "none"/""; 0, or -1 with why naming
// the word that is not an assist.
int ParseAssists(const char* text, AssistRecord* out, char* why, int whySize);
