/*
 * Turns fire presses into shots from a fixed pool and flies them until a tile or the range stops
 * them. The latch in UpdateShots is handled before the movement, so a new shot already moves in
 * the pass that fired it.
 */
#include "actors/shots.h"

#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/play_field.h"
#include "core/truncate.h"
#include "platform/platform.h"
#include "world/tile_probe.h"

static void FireShot(void) {
    if (PlayerState.mirrored != 0) return;  // shots only fly right
    for (int i = 0; i < SHOT_SLOTS; ++i) {
        if (ShotPool[i].active != 0) continue;
        ShotPool[i].active = 1;
        ShotPool[i].x = PlayerState.x + SHOT_MUZZLE_OFFSET;
        ShotPool[i].y = PlayerState.y;
        PlaySound(Assets.gunSound, PLAY_ONCE);
        return;
    }
}

void UpdateShots(int pad) {
    if (!(pad & PAD_X)) {
        // Only letting go reopens the latch, so holding the button fires once.
        fireLatch = 0;
    } else if (fireLatch == 0) {
        fireLatch = 1;
        FireShot();  // a press that fires nothing is used up all the same
    }
    float step = FrameClock.deltaSeconds * SHOT_SPEED;
    for (int i = 0; i < SHOT_SLOTS; ++i) {
        ShotSlot& s = ShotPool[i];
        if (s.active == 0) continue;
        s.x = s.x + step;
        TileProbe probe = ProbeTiles(s.x, s.y, s.x);
        if (probe.bottomRight || probe.topRight) s.active = 0;
        if (s.x > cameraX + SHOT_RANGE) s.active = 0;
        // Drawn even when freed just above, so a shot shows where it hit.
        DrawImage(TruncToInt(s.x - cameraX), TruncToInt(s.y), Assets.gun2Image, 1);
    }
}
