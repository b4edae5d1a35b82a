/*
 * Moves walkers and enemy shots by one pass and makes turrets fire. UpdateEnemies stores the
 * record a step returns over the slot, so a step changes its own enemy only through that result.
 * FireEnemyShot instead writes the new shot straight into EnemyPool. Walking and shot flight scale
 * with FrameClock.deltaSeconds, while firing goes by frameCounter.
 */
#include "actors/enemies.h"

#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/truncate.h"
#include "platform/platform.h"
#include "world/stage_map.h"
#include "world/tile_probe.h"

void FireEnemyShot(EnemySlot turret, int sound) {
    int phase = frameCounter % FIRE_PERIOD;
    // With a period of 300 and a second shot at 10, shots leave at counts 300 and 310, then 600
    // and 610.
    if (phase != 0 && phase != FIRE_SECOND_SHOT) return;
    int i = FindFreeEnemySlot();
    if (i == ENEMY_SLOTS) return;  // pool full: this shot and its sound are skipped
    EnemySlot& shot = EnemyPool[i];
    shot.active = 1;
    shot.x = turret.x - ENEMY_SHOT_OFFSET;
    shot.y = turret.y;
    shot.kind = KIND_ENEMY_SHOT;
    shot.hp = 1;
    PlaySound(sound, PLAY_ONCE);
}

EnemySlot StepTurret(EnemySlot s) {
    FireEnemyShot(s, Assets.gun2Sound);
    return s;
}

EnemySlot StepWalker(EnemySlot s) {
    float dt = FrameClock.deltaSeconds;
    float step = dt * WALKER_SPEED;
    float nx = s.x;
    float ny = s.y;
    int wasFalling = s.gravityOn;
    if (s.gravityOn == 1) {
        // vy points up while y grows downwards: from rest vy becomes -40, so ny grows by 40 * dt.
        s.vy = s.vy - ENEMY_GRAVITY_STEP;
        nx = s.x + dt * s.vx;
        ny = s.y - dt * s.vy;
        step = 0.0f;
    }
    if (s.mirrored == 0)
        nx = nx - step;
    else
        nx = nx + step;
    TileProbe p = ProbeTiles(nx, ny, s.x);
    if (wasFalling == 0) {
        // Two tests in turn: a walker squeezed between walls can turn
        // twice in one pass.
        if (s.mirrored == 1 && (p.bottomRight || p.topRight)) {
            s.mirrored = 0;
            nx = s.x;
        }
        if (s.mirrored == 0 && (p.bottomLeft || p.topLeft)) {
            s.mirrored = 1;
            nx = s.x;
        }
    }
    if (p.footLeft || p.footRight) {
        ny = static_cast<float>(TruncToInt(ny / TILE_SIZE) * TILE_SIZE);
        s.gravityOn = 0;
        s.vy = 0.0f;
        s.vx = 0.0f;
    } else {
        // The fall itself starts in the next pass, when gravityOn is read again.
        s.gravityOn = 1;
    }
    s.x = nx;
    s.y = ny;
    return s;
}

EnemySlot StepWalkingTurret(EnemySlot s) {
    FireEnemyShot(s, Assets.gun3Sound);
    return StepWalker(s);
}

EnemySlot StepEnemyShot(EnemySlot s) {
    float nx = s.x - FrameClock.deltaSeconds * ENEMY_SHOT_SPEED;
    TileProbe p = ProbeTiles(nx, s.y, nx);
    // A shot that meets a tile is still moved and drawn in this pass.
    if (p.bottomLeft || p.topLeft) s.active = 0;
    DrawImage(TruncToInt(nx - cameraX), TruncToInt(s.y), Assets.gun1Image, 1);
    s.x = nx;
    return s;
}
