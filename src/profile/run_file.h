// A recorded attempt at a stage: how it started, what the game read each
// pass, and where the player stood after it. Written and read as plain
// text that anyone can share:
//
//   tovak-run 1
//   game: 1.8.0
//   stage: <SHA-256 of the stage file>
//   ... the rest of the start, one "key: value" a line ...
//   assists: speed=70,no-enemy-miss   only in a run played with assists
//   passes: 770
//   outcome: clear
//   time-ms: 25700
//   inputs:             count, pad word (hex), Escape
//   clock:              count, then the steps (ms) that repeat over them
//   late-reads:         pass, how much later the pass's second clock read was
//   positions:          count, the player's step x and y each of those passes
//   states:             pass, a digest of the whole game state after it,
//                       every RUN_STATE_EVERY passes and at the last
//   end
#pragma once

#include "core/assists.h"
#include "platform/platform.h"

const int RUN_FORMAT_VERSION = 1;
// Longer than any attempt: the stage timer ends one at 200 s, 6000 passes.
const int RUN_MAX_PASSES = 8192;
const int RUN_COUNTDOWN = 11;
// A digest of the game state is kept this often: a replay that goes
// astray is caught within this many passes even where the player's
// position stays the same (a shot lost, an enemy still standing).
const int RUN_STATE_EVERY = 30;

enum RunOutcome {
    OUTCOME_UNFINISHED,  // still going when the recording stopped
    OUTCOME_CLEAR,
    OUTCOME_MISS,
    OUTCOME_TIME_UP,
    OUTCOME_RESTART,     // Escape, or Restart stage from the pause menu
    OUTCOME_QUIT,        // back to the title, or the game closed
    OUTCOME_COUNT,
};

struct RunStart {
    char game[16];       // the version that recorded it
    char stage[65];      // SHA-256 of the stage file, hex
    int stageNumber;     // 1..10: where the stage was found, a hint
    int difficulty;
    int lives;
    int score;
    int stageStartScore;
    int retryPenalty;
    int restartApplied;
    int jumpLatch;
    int fireLatch;
    int countdown[RUN_COUNTDOWN];
    int frameCounter;
    int sceneEntryTick;
    int gameOverLatch;
    int startTick;       // FrameClock.lastTick before the first pass
    int startX, startY;  // the player before the first pass, truncated
    AssistRecord assists;  // played with; a run without the line had none
};

struct RunPass {
    PassReads reads;
    int x, y;        // the player after the pass, truncated
    int hasState;    // a digest was kept for this pass
    unsigned state;  // the game state after the pass
};

struct RunRecord {
    RunStart start;
    int outcome;
    int timeMs;  // from the timer's start to the goal, for a clear
    int passCount;
    RunPass passes[RUN_MAX_PASSES];
};

const char* RunOutcomeName(int outcome);

// The run as text; its length, or -1 when size is short.
int FormatRun(const RunRecord& run, char* out, int size);
// Reads a run's text: 0, or -1 with why ("line 12: ...").
int ParseRun(const char* text, int length, RunRecord* out, char* why, int whySize);
