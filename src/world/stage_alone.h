// One stage file played alone (--stage, or the page opened by the stage
// editor): its bytes, checked and kept in memory, take stage 1's place.
// Its loads read them, its runs and records are named by their SHA-256,
// and its clear ends the game as the last stage's does.
#pragma once

#include <string>

// Takes the file's bytes when they pass the stage checks: "" then, else the
// first fault (naming its line and column). Nothing is kept on a fault.
std::string SetAloneStage(const char* bytes, int length);
// Back to the ten stages (tests).
void ClearAloneStage(void);
int AloneStageActive(void);

// The kept file's SHA-256 as 64 hex digits ("" when none is kept).
const char* AloneStageHash(void);

// Row `row` (0..11) into buffer as ReadLine gives a stage file's lines:
// at most size-1 bytes and a zero byte. Its length, or -1.
int AloneStageLine(int row, char* buffer, int size);

// Escape down in play on this pass (the page's editor takes a press as
// leaving the stage); TakeAloneStageEscape at the pass's end gives 1 once
// for each press, however long it is held.
void NoteAloneStageEscape(void);
int TakeAloneStageEscape(void);
