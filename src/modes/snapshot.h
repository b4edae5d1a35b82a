// Every piece of the game's changing state in one record, so that a tool
// can save it, branch, and come back (the stage prover does). Handles made
// at start-up (assets, fonts) never change and are not part of it.
#pragma once

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "world/stage_map.h"

struct GameSnapshot {
    GameStateRecord gameState;
    FrameClockRecord frameClock;
    char stageMap[MAP_ROWS][MAP_ROW_BYTES];
    int mapLength;
    ActorRecord player;
    ShotSlot shots[SHOT_SLOTS];
    EnemySlot enemies[ENEMY_SLOTS];
    float cameraX;
    int frameCounter;
    int fireLatch;
};

void SaveGameSnapshot(GameSnapshot* out);
void RestoreGameSnapshot(const GameSnapshot* in);
// Everything back to program start (all zero), assets and fonts included.
void ResetGameState(void);
