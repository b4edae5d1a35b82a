/*
 * Holds the shared game state and resets two parts of it, the lives and the countdown latches.
 */
#include "core/game_state.h"

GameStateRecord GameState;

void LivesForDifficulty(void) {
    static const int livesByDifficulty[] = {EASY_LIVES, 7, 3, 1};
    // Keeps the index within the table's four entries.
    if (GameState.difficulty >= DIFFICULTY_EASY && GameState.difficulty <= DIFFICULTY_VERY_HARD)
        GameState.lives = livesByDifficulty[GameState.difficulty];
}

void ResetCountdownLatches(void) {
    for (int& latch : GameState.countdownLatch) latch = 0;
}
