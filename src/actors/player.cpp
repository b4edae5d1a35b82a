#include "actors/player.h"

#include "actors/shots.h"
#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "core/truncate.h"
#include "platform/platform.h"
#include "world/stage_map.h"
#include "world/tile_probe.h"

namespace {

// Where the player was at the start of the frame and where it is heading.
struct PlayerMove {
    float oldX, oldY;
    float newX, newY;
};

// Walking, dashing and flight, before the map has its say.
PlayerMove MovePlayer(ActorRecord& p, int pad) {
    float dt = FrameClock.deltaSeconds;
    bool dashing = (pad & PAD_C) && fireLatch == 0;
    float step = dt * (dashing ? PLAYER_DASH_SPEED : PLAYER_WALK_SPEED);
    PlayerMove m = {p.x, p.y, p.x, p.y};
    if (p.gravityOn == 1) {
        step = dashing ? PLAYER_AIR_DASH_STEP : PLAYER_AIR_STEP;
        p.vy = p.vy - PLAYER_GRAVITY;
        m.newY = m.oldY - p.vy * dt;
        m.newX = m.oldX + p.vx * dt;
    }
    if (pad & PAD_LEFT) {
        m.newX = m.newX - step;
        p.mirrored = 1;
    }
    if (pad & PAD_RIGHT) {
        m.newX = m.newX + step;
        p.mirrored = 0;
    }
    return m;
}

// Standing: a new press of up starts a jump, which rises from the next frame.
void TakeJump(ActorRecord& p, int pad) {
    if (!(pad & PAD_UP)) {
        GameState.jumpLatch = 0;
        return;
    }
    if (GameState.jumpLatch != 0) return;
    GameState.jumpLatch = 1;
    p.gravityOn = 1;
    PlaySound(Assets.jumpSound, PLAY_ONCE);
    p.vy = JUMP_SPEED;
    if (pad & PAD_LEFT) p.vx = -JUMP_DRIFT;
    if (pad & PAD_RIGHT) p.vx = JUMP_DRIFT;
}

// Walls, ground and ceiling, all from one probe at the new place.
void SettlePlayer(ActorRecord& p, int pad, PlayerMove& m) {
    TileProbe probe = ProbeTiles(m.newX, m.newY, m.oldX);
    // The wall test follows the facing, not the direction of the move.
    if (p.mirrored == 0) {
        if (probe.bottomRight || probe.topRight) m.newX = m.oldX;
    } else {
        if (probe.bottomLeft || probe.topLeft) m.newX = m.oldX;
    }

    if (!probe.footLeft && !probe.footRight) {
        p.gravityOn = 1;
        if (probe.topLeft || probe.topRight) {  // head bump
            p.vy = 0.0f;
            p.vx = 0.0f;
        }
        return;
    }
    p.gravityOn = 0;
    p.vy = 0.0f;
    p.vx = 0.0f;
    m.newY = static_cast<float>(TruncToInt(m.newY / TILE_SIZE) * TILE_SIZE);
    TakeJump(p, pad);
}

// Past the line the camera moves by the player's own step, so the player
// keeps its place on the screen; the screen's left edge is a wall.
void FollowWithCamera(PlayerMove& m) {
    if (m.newX - cameraX > CAMERA_LINE) cameraX = cameraX + (m.newX - m.oldX);
    if (cameraX > m.newX) m.newX = m.oldX;
}

}  // namespace

void UpdatePlayer(int animFrame) {
    ActorRecord& p = PlayerState;
    int pad = ReadPad(PAD_KEYBOARD_AND_PAD1);
    // Before the move: a new shot leaves from last frame's place, and the
    // shots are drawn under the player.
    UpdateShots(pad);
    PlayerMove m = MovePlayer(p, pad);
    SettlePlayer(p, pad, m);
    FollowWithCamera(m);
    p.x = m.newX;
    p.y = m.newY;
    DrawImageEx(TruncToInt(m.newX - cameraX), TruncToInt(m.newY), 0.0, 0.0, 1.0, 0.0,
                Assets.charaCells[0][animFrame % 2 != 0 ? 1 : 0], 1, p.mirrored);
}
