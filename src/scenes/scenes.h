// The scene handlers: each draws one frame (the title runs its own loop).
#pragma once

void RunTitleScene(void);
void RunPlayScene(void);
void RunClearScene(void);
void RunMissScene(void);
void RunTimeUpScene(void);
void RunRetryMissScene(void);
void RunRetryTimeUpScene(void);

const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 600;

const int CLEAR_SCREEN_MS = 3000;
const int GAME_OVER_SCREEN_MS = 4000;
