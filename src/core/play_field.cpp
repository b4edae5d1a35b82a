/*
 * Holds the play field's stores, which start zeroed, so each pool slot begins free.
 */
#include "core/play_field.h"

ActorRecord PlayerState;
ShotSlot ShotPool[SHOT_SLOTS];
EnemySlot EnemyPool[ENEMY_SLOTS];
float cameraX;
int frameCounter;
int fireLatch;

// Reserves nothing: the same slot comes back until its active is set.
int FindFreeEnemySlot(void) {
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        if (EnemyPool[i].active == 0) return i;
    return ENEMY_SLOTS;
}
