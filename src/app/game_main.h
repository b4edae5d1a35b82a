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

// The same life in pieces, for tools that drive the game pass by pass.
// GameStartUp returns 0, or -1 after printing why on stderr.
int GameStartUp(int windowMode = WINDOW_MODE_ASK);
// The loop's condition and one pass; non-zero when the loop has ended.
int GameFramePass(void);
// The pass body alone: clock, timer, scene handler, second presentation.
void RunPassBody(void);
void GameShutdown(void);

// Window title and prompt texts.
extern const char* const GAME_WINDOW_TITLE;
