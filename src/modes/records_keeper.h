// The player's runs and records, kept as attempts end: the last run and
// the last clear, each stage's best with its run, and each difficulty's
// best whole game with the ten runs that made it.
#pragma once

#include "profile/run_file.h"

// Keeps them from now on (the desktop game and the page; the tools keep
// nothing of the player's).
void KeepPlayersRuns(void);
// No game going, no clear offered, the machine's times read afresh.
void ResetRecordsKeeper(void);

// Called after each pass's work with the scene the pass began in: a game
// begins when play leaves the title, and its time runs from its first pass.
void RecordsAfterPass(int sceneBefore);

// What the last clear did to its stage's record: 1 a new best, 0 not, -1
// not kept (the files could not be written; stderr says why).
int LastClearRecord(void);

// The runs the records screen offers.
enum RecordRunKind {
    RECORD_RUN_YOURS, RECORD_RUN_MACHINE, RECORD_RUN_GAME,
    RECORD_RUN_ASSISTED, RECORD_RUN_ASSISTED_GAME,  // the same of the assisted board
};
// Your best run of stage n, the machine's, or stage n of the difficulty's
// best whole game: 0, or -1 with why.
int LoadRecordRun(int kind, int stageNumber, int difficulty, RunRecord* out, char* why, int whySize);
// The machine's clear time of stage n in ms; 0 when it ships no run for
// this stage file.
int MachineTimeMs(int stageNumber);

// The machine's run of a stage played alone that brings one (a stage made
// from a seed): read as runs/stage1.run is read for stage 1. Null: none.
void SetAloneMachineRun(const char* text, int length);
