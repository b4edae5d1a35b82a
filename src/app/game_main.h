#pragma once

// The whole life of the program: prompt, start-up, frame loop, shutdown.
// Returns the exit code: 0 after a normal end, -1 when start-up fails.
int GameMain(void);

// The same life in pieces, for tools that drive the game pass by pass.
// GameStartUp returns 0, or -1 after printing why on stderr.
int GameStartUp(void);
// The loop's condition and one pass; non-zero when the loop has ended.
int GameFramePass(void);
// The pass body alone: clock, timer, scene handler, second presentation.
void RunPassBody(void);
void GameShutdown(void);

// Window title and prompt texts.
extern const char* const GAME_WINDOW_TITLE;
