#pragma once

// The window-mode question's answer, when the command line gave it in
// advance: start-up then goes on exactly as if the player had answered.
enum {
    WINDOW_MODE_ASK = -1,
    WINDOW_MODE_FULL_SCREEN = 0,
    WINDOW_MODE_WINDOWED = 1,
};

// The whole life of the program: prompt, start-up, frame loop, shutdown.
// Returns the exit code: 0 after a normal end, -1 when start-up fails.
int GameMain(int windowMode = WINDOW_MODE_ASK);

// A stage of a seed that GameMain makes, on its making screen, once the
// window shows and before the title: where the platform makes stages only
// while the game presents frames (StageMakerNeedsFrames).
void MakeSeedStageAtStart(unsigned long long seed);

// The same life in pieces, for tools that drive the game pass by pass.
// GameStartUp returns 0, or -1 after printing why on stderr.
int GameStartUp(int windowMode = WINDOW_MODE_ASK);
// The loop's condition and one pass; non-zero when the loop has ended.
int GameFramePass(void);
// The pass body alone: clock, timer, scene handler, second presentation.
void RunPassBody(void);
// The same without the presentation (a replay shown fast runs several).
void RunPassWork(void);
void GameShutdown(void);

// A recorded run shown in the window: P pauses, F held plays it four times
// as fast, Escape ends it. Returns the exit code: 0 when it played as
// recorded, 1 when it parted from the game or cannot be played here, 2
// when the text is not a run, 3 when it was stopped before its end, -1
// when start-up fails.
int GameReplayMain(int windowMode, const char* name, const char* text, int length);

// Each attempt as it ends is kept in the player's data folder as
// last-run.txt, and each clear also as last-clear.txt.
void KeepPlayersRuns(void);

