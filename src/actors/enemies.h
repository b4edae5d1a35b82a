// The enemy pass and the behaviour of each enemy kind. A step takes a copy
// of the slot's record and returns the updated one.
#pragma once

#include "core/play_field.h"

const float WALKER_SPEED = 100.0f;
const float ENEMY_GRAVITY_STEP = 40.0f;   // per pass, like the player's
const float ENEMY_SHOT_SPEED = 280.0f;
// Counted in world passes: a pair of shots, 10 passes apart, every 10 s
// at the normal pace. Every turret fires in the same passes.
const int FIRE_PERIOD = 300;
const int FIRE_SECOND_SHOT = 10;
const float ENEMY_SHOT_OFFSET = 25.0f;
const float CULL_LEFT = 50.0f;            // whole box off the left edge
const float CULL_RIGHT = 1600.0f;         // two screens right of the view

void UpdateEnemies(int animFrame);

EnemySlot StepWalker(EnemySlot s);
EnemySlot StepTurret(EnemySlot s);
EnemySlot StepWalkingTurret(EnemySlot s);
EnemySlot StepEnemyShot(EnemySlot s);
void FireEnemyShot(EnemySlot turret, int sound);

// Tests slot i against the player and then the player's shots.
void CheckContacts(int slotIndex);
