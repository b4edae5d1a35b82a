// records.h — the player's best times, kept in records.txt in the data folder.
//
//   tovak-records 1
//   stage <SHA-256 of the stage file, 64 lowercase hex> <time-ms> <a|b>
//   game <difficulty 0..3> <time-ms> <a|b>
//   assisted-stage <sha> <time-ms> <a|b> <assists>   the same, played with assists
//   assisted-game <difficulty> <time-ms> <a|b> <assists>
//
// One entry a line, in the order stored; blank lines and lines starting
// with '#' are skipped. Each best names which of two run files holds its
// run, so the new run can be written to the other one before the records
// point at it: a save cut short leaves the old best and its run together.
#pragma once

#include "core/assists.h"

const int RECORD_STAGES_MAX = 64;     // stages are keyed by their file's SHA-256, so edited stages get their own
const int RECORD_DIFFICULTIES = 4;
const int RECORD_STAGE_MS_MAX = 200000;             // the stage timer ends an attempt at 200 s
const int RECORD_GAME_MS_MAX = 24 * 60 * 60 * 1000;

// slot 'a' or 'b': which of two run files holds its run; assists: what an
// assisted record was played with ("" on the board without assists).
struct StageRecord { char stage[65]; int timeMs; char slot; char assists[ASSIST_TEXT_BYTES]; };
struct RecordsRecord {
    int stageCount;
    StageRecord stages[RECORD_STAGES_MAX];
    int gameMs[RECORD_DIFFICULTIES];   // 0: none yet
    char gameSlot[RECORD_DIFFICULTIES];  // 'a' or 'b' (0 when none)
    // Assisted play, kept apart: an assisted clear or game is never a record
    // of the board above.
    int assistedStageCount;
    StageRecord assistedStages[RECORD_STAGES_MAX];
    int assistedGameMs[RECORD_DIFFICULTIES];
    char assistedGameSlot[RECORD_DIFFICULTIES];
    char assistedGameAssists[RECORD_DIFFICULTIES][ASSIST_TEXT_BYTES];
};
extern RecordsRecord Records;

// Reads the text over an empty record set; each bad line is skipped and the good ones kept.
// Returns the number of bad lines; why gets the first ("line 3: ..."), as ParseSettings does.
// A first line other than "tovak-records 1" makes every entry line bad (none is read).
// A stage or game given twice keeps the faster time; that is not a bad line.
int ParseRecords(const char* text, RecordsRecord* out, char* why, int whySize);
int FormatRecords(const RecordsRecord& r, char* out, int size);  // length, or -1 when short
// As LoadSettings: a bad file named in one stderr line ("tovak-action: <path>: line N: ...; the
// good entries are kept"), good entries kept, the file left as it is.
void LoadRecords(void);
// As SaveSettings: a bad file read at load is first kept beside as records.txt.bad, once.
// 0, or -1 with the reason in why; -1 too before LoadRecords, so an empty table never
// replaces the player's file.
int SaveRecords(char* why, int whySize);
// A stage's best (0 for none), and offering a new clear: returns 1 and stores it when it beats the best (or there was none),
// flipping the slot (first record: 'a'); 0 when slower or equal, leaving everything as it was. -1 when the table is full
// (RECORD_STAGES_MAX other stages) — nothing stored; -1 too for a time the file cannot hold (not 1..RECORD_STAGE_MS_MAX)
// or a stage that is not 64 lowercase hex digits.
int StageBestMs(const char* stageSha);
const StageRecord* FindStageRecord(const char* stageSha);  // null for none
int OfferStageTime(const char* stageSha, int timeMs);
// The same for a whole game (difficulty 0..3, time 1..RECORD_GAME_MS_MAX; -1 for another).
int OfferGameTime(int difficulty, int timeMs);
// The assisted board: the same, each offer naming its assists
// ("speed=70,no-enemy-miss"; none is refused with -1).
const StageRecord* FindAssistedStageRecord(const char* stageSha);  // null for none
int OfferAssistedStageTime(const char* stageSha, int timeMs, const AssistRecord& assists);
int OfferAssistedGameTime(int difficulty, int timeMs, const AssistRecord& assists);
void AssistedStageRunName(const char* stageSha, char slot, char* out, int size);
void AssistedGameRunName(int difficulty, char slot, int stageNumber, char* out, int size);
// The run files the records name, in the data folder:
//   "best-<sha>-<slot>.run" and "game-<difficulty>-<slot>-stage<n>.run"
void StageRunName(const char* stageSha, char slot, char* out, int size);
void GameRunName(int difficulty, char slot, int stageNumber, char* out, int size);
