// A recorded run shown in the window: P pauses, F runs it four times as
// fast, Escape ends it; then what became of it, until a key.
#pragma once

#include "profile/run_file.h"

// One pass of the game's work without its presentation, set at start-up
// by the program, which owns the pass.
typedef void (*PassWork)(void);
void SetWatchPassWork(PassWork work);

// Plays the run from where BeginReplay put the game; the caption names it.
// The replay's state at the end (REPLAY_RUNNING when stopped early), or -1
// when the window was closed.
int PlayReplayInWindow(const RunRecord* run);
// The last frame, dimmed, under the line, with the keys that leave it.
// 0, or -1 when the window was closed.
int ShowReplayEnd(const char* line, const char* keys);

// From a menu: the run shown (what became of it after, if showEnd, or when
// it parted from the game) and the game put back as it stood, the menu's
// own sound playing again. The replay's state at the end (REPLAY_PARTED
// for a run that would not start), or -1 when the window was closed.
int WatchRun(const RunRecord* run, int soundAfter, int showEnd);
