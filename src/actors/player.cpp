#include "actors/player.h"

#include "actors/play_field.h"
#include "actors/shots.h"
#include "app/assets.h"
#include "app/frame_clock.h"
#include "app/game_state.h"
#include "platform/platform.h"
#include "world/tile_passes.h"
#include "world/tile_probe.h"

void UpdatePlayer(int animFrame) {
    ActorRecord& p = PlayerState;
    float dt = FrameClock.deltaSeconds;
    float oldX = p.x;
    float oldY = p.y;

    int pad = ReadPad(PAD_KEYBOARD_AND_PAD1);
    UpdateShots(pad);

    bool dashing = (pad & PAD_C) && fireLatch == 0;
    float step = dt * (dashing ? PLAYER_DASH_SPEED : PLAYER_WALK_SPEED);
    float newX = oldX;
    float newY = oldY;
    if (p.gravityOn == 1) {
        step = dashing ? PLAYER_AIR_DASH_STEP : PLAYER_AIR_STEP;
        p.vy = p.vy - PLAYER_GRAVITY;
        newY = oldY - p.vy * dt;
        newX = oldX + p.vx * dt;
    }
    if (pad & PAD_LEFT) {
        newX = newX - step;
        p.mirrored = 1;
    }
    if (pad & PAD_RIGHT) {
        newX = newX + step;
        p.mirrored = 0;
    }

    TileProbe probe = ProbeTiles(newX, newY, oldX);
    // The wall test follows the facing, not the direction of the move.
    if (p.mirrored == 0) {
        if (probe.bottomRight || probe.topRight) newX = oldX;
    } else {
        if (probe.bottomLeft || probe.topLeft) newX = oldX;
    }

    if (!probe.footLeft && !probe.footRight) {
        p.gravityOn = 1;
        if (probe.topLeft || probe.topRight) {  // head bump
            p.vy = 0.0f;
            p.vx = 0.0f;
        }
    } else {
        p.gravityOn = 0;
        p.vy = 0.0f;
        p.vx = 0.0f;
        newY = static_cast<float>(TruncToInt(newY / 50.0f) * 50);
        if (pad & PAD_UP) {
            if (GameState.jumpLatch == 0) {
                GameState.jumpLatch = 1;
                p.gravityOn = 1;
                PlaySound(Assets.jumpSound, PLAY_ONCE);
                p.vy = JUMP_SPEED;
                if (pad & PAD_LEFT) p.vx = -JUMP_DRIFT;
                if (pad & PAD_RIGHT) p.vx = JUMP_DRIFT;
            }
        } else {
            GameState.jumpLatch = 0;
        }
    }

    if (newX - cameraX > CAMERA_LINE) cameraX = cameraX + (newX - oldX);
    if (cameraX > newX) newX = oldX;

    p.x = newX;
    p.y = newY;
    DrawImageEx(TruncToInt(newX - cameraX), TruncToInt(newY), 0.0, 0.0, 1.0, 0.0,
                Assets.charaCells[0][animFrame % 2 != 0 ? 1 : 0], 1, p.mirrored);
}
