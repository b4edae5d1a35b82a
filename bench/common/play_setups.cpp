/*
 * Builds repeatable play moments by writing straight into the game's global records. Both set-ups
 * load the stage first, then place shots and enemies over it at positions worked out from the slot
 * index, with nothing random. Horizontal places are offsets from the camera position set here, so
 * they move with it.
 */
#include "play_setups.h"

#include "actors/enemies.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "world/stage_map.h"

namespace {

const int KINDS[] = {KIND_WALKER, KIND_TURRET, KIND_WALKING_TURRET, KIND_BLOCK};
const float CAMERA_X = 1000.0f;  // well inside every stage
const float GROUND_Y = 500.0f;

void LoadPlayingStage(int stageNumber) {
    // The index counts from 0 and must be set before LoadStage, which takes no argument. The
    // fields below are written after the load so that their values stand.
    GameState.stageIndex = stageNumber - 1;
    LoadStage();
    GameState.scene = SCENE_PLAY;
    GameState.difficulty = DIFFICULTY_NORMAL;
    GameState.lives = 3;
    GameState.score = 12340;
    GameState.restartApplied = 1;
    GameState.timerStarted = 1;
    // Five seconds left: the countdown numeral shows; its tick has already
    // sounded this second.
    GameState.timeLeft = 5;
    // Kept in step with timeLeft: both say five seconds from the current clock.
    GameState.timerEndSeconds = FrameClock.nowSeconds + 5;
    GameState.countdownLatch[5] = 1;
    FrameClock.deltaSeconds = 1.0f / 30.0f;
    cameraX = CAMERA_X;
    PlayerState.x = CAMERA_X + 100.0f;
    PlayerState.y = GROUND_Y;
    PlayerState.mirrored = 0;
}

void PlaceEnemy(int slot, float x, float y, int kind) {
    EnemySlot& e = EnemyPool[slot];
    // Clears what the slot held before, so fields not set below start at their defaults.
    e = EnemySlot();
    e.active = 1;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.hp = 1000;  // survives the shots for the whole measurement
}

void FillShots(void) {
    for (int i = 0; i < SHOT_SLOTS; ++i) {
        ShotPool[i] = ShotSlot();
        ShotPool[i].active = 1;
        // Slot 0 is at x 1170 and slot 4 at 1610, with heights cycling through 500, 440 and 380.
        ShotPool[i].x = CAMERA_X + 170.0f + 110.0f * static_cast<float>(i);
        ShotPool[i].y = GROUND_Y - 60.0f * static_cast<float>(i % 3);
    }
}

}  // namespace

// Writes enemy slots 0 to 11 only, 250 to 745 right of the camera.
void SetUpBusyPlayFrame(int stageNumber) {
    LoadPlayingStage(stageNumber);
    FillShots();
    for (int i = 0; i < 12; ++i)
        PlaceEnemy(i, CAMERA_X + 250.0f + 45.0f * static_cast<float>(i), 150.0f + 100.0f * static_cast<float>(i % 4),
                   KINDS[i % 4]);
}

void SetUpFullPools(int stageNumber) {
    LoadPlayingStage(stageNumber);
    FillShots();
    // Spread over the whole range the cull keeps, on and off screen.
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        PlaceEnemy(i, CAMERA_X - 40.0f + 16.0f * static_cast<float>(i), 50.0f + 50.0f * static_cast<float>(i % 9),
                   KINDS[i % 4]);
}
