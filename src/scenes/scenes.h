// The scene handlers: each draws one frame (the title runs its own loop).
#pragma once

void RunTitleScene(void);
void RunPlayScene(void);
// The HUD's three lines of text (the benchmark times them apart).
void DrawHudTexts(void);
void RunClearScene(void);
void RunMissScene(void);
void RunTimeUpScene(void);
void RunRetryMissScene(void);
void RunRetryTimeUpScene(void);

// Time attack's end of an attempt, over its last frame (EnterAttackEndScene
// is the hook the mode calls as it enters it).
void RunAttackEndScene(void);
void EnterAttackEndScene(void);

// What Escape does in play: the attempt given up, its points taken back on
// the next pass, the stage loaded afresh.
void RestartStage(void);

// Beyond the scene table, reached only by keys of their own: the pause
// menu over play (P, the pad's Start) and the settings screen (from the
// pause menu, or O and the pad's Back on the title). Each runs its own loop
// and returns 1 when the window was closed or the player quit, else 0.
int RunPauseMenu(void);
int RunSettingsScreen(void);
// The title's way into the settings: O or the pad's Back, newly pressed.
int SettingsKeyPressed(const int* keyHoldCount);

// The records screen, from the title (inGame 0) or the pause menu (1). It
// returns RECORDS_TIME_ATTACK with time attack started, and sets watched
// when a run was shown (the picture kept under a menu is gone).
enum RecordsResult { RECORDS_BACK, RECORDS_CLOSED, RECORDS_TIME_ATTACK };
int RunRecordsScreen(int inGame, int* watched);
// The first row and your ghost chosen, as at program start.
void ResetRecordsScreen(void);
// The title's way into the records: R or the pad's Start, newly pressed.
int RecordsKeyPressed(const int* keyHoldCount);

// A stage made from a seed and proven, then played alone (D or the pad's
// Y on the title: today's, by the UTC date). 1 when play is to start with
// it, 0 back (Escape, or it could not be made), -1 closed. fromRecords:
// its help names the records screen, not the title, as where Escape goes.
int RunSeedStageScreen(unsigned long long seed, int fromTitle, int fromRecords);
int SeedStageKeyPressed(const int* keyHoldCount, int padButtons, int* padLatch);

const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 600;

const int CLEAR_SCREEN_MS = 3000;
const int GAME_OVER_SCREEN_MS = 4000;
