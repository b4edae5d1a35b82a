// Time attack: one stage played alone from the records screen, each
// attempt from the same start (the machine's: Easy, the turrets at phase
// 0), recorded; its time to hundredths and the best to beat in the HUD,
// and a ghost of a recorded run beside the player.
#pragma once

enum GhostChoice { GHOST_YOURS, GHOST_MACHINE, GHOST_NONE, GHOST_CHOICES };

struct TimeAttackRecord {
    int active;
    int stageNumber;
    int ghostChoice;
    int ghostPasses;   // of the ghost's run; 0 for no ghost
    int endOutcome;    // how the last attempt ended (a RunOutcome)
    int endTimeMs;     // its time, for a clear
    int endRecord;     // 1 when that clear set a new record
};

extern TimeAttackRecord TimeAttack;

const char* GhostChoiceName(int choice);

// Scene play on the stage's first attempt, the ghost loaded (none when its
// run cannot be read: the attempt goes on without it).
void StartTimeAttack(int stageNumber, int ghostChoice);
void EndTimeAttack(void);

// Around each pass: a fresh attempt starts from the same place every time;
// an attempt's end goes to time attack's own end screen.
void TimeAttackBeforePass(void);
void TimeAttackAfterPass(void);

// Drawn in play: the ghost under the HUD, the time and the best over it.
void DrawGhost(void);
// The ghost as it stands on pass n (the benchmarks draw it in view).
void DrawGhostAt(int pass);
void DrawTimeAttackHud(void);
// Where the ghost stands on pass n of an attempt (its last place once its
// run has ended): 1, or 0 when there is no ghost.
int GhostPosition(int pass, int* x, int* y);

// The attempt begun again from the same start, the music with it.
void StartFreshAttempt(void);

// An attempt's end puts the game in its end scene; the scene's own input
// state is reset through this hook, set at start-up by the program.
typedef void (*AttackEndedHook)(void);
void SetAttackEndedHook(AttackEndedHook hook);

// Seconds to hundredths, as the HUD and the end screen show them.
void AttackSeconds(char* out, int size, int ms);
