// Every attempt at a stage is recorded as it is played, from the pass that
// starts its timer to the one that ends it; a recorded run can be played
// back, its reads answered from the file and each pass checked against it.
#pragma once

#include "profile/run_file.h"

// The attempt being recorded, or the last one.
extern RunRecord RecordedRun;

// Nothing recorded, no replay, no hook: as at program start.
void ResetRuns(void);

// The game ends: an attempt still being recorded ends as a quit.
void RunsFinish(void);

// Called by the frame loop around each pass's work.
void RunsBeforePass(void);
void RunsAfterPass(void);

// While a run is watched from a menu, the attempt being recorded (if any)
// waits: SuspendRuns keeps where recording stood, ResumeRuns puts it back.
void SuspendRuns(void);
void ResumeRuns(void);

// The attempt being recorded: ms since its first pass (0 before it), and
// the passes played so far.
int AttemptElapsedMs(void);
int AttemptPasses(void);

// Called with each attempt as it ends (a clear, a miss, a restart...).
typedef void (*RunEndedHook)(const RunRecord* run);
void SetRunEndedHook(RunEndedHook hook);

// The SHA-256 of each stage file, read at start-up: a run names its stage
// by it (64 zeros for a file too long to hash, whose runs no replay takes).
void HashStageFiles(void);
const char* StageHash(int stageNumber);

enum ReplayState { REPLAY_OFF, REPLAY_RUNNING, REPLAY_DONE, REPLAY_PARTED };

// Puts the game where the run's attempt began and answers the game's reads
// from it from the next pass on: 0, or -1 with why (a run of another
// version, or of none of these stages), in English; ReplayShownLine then
// says it in the game's language.
int BeginReplay(const RunRecord* run, char* why, int whySize);
// Where the replay stands; for REPLAY_PARTED and REPLAY_DONE, a line that
// says what happened ("stage 1: clear in 25.700 s, as recorded", or the
// pass where the game parted from the run and why). The line is English
// whatever the game speaks: scripts read it from tovak-sim and --replay.
int ReplayStatus(const char** line);
// The same line, or BeginReplay's why, in the language the game speaks,
// for the screen.
const char* ReplayShownLine(void);
int ReplayPassesDone(void);
void EndReplay(void);
