#pragma once

// The whole life of the program: prompt, start-up, frame loop, shutdown.
// Returns the exit code: 0 after a normal end, -1 when start-up fails.
int GameMain(void);
