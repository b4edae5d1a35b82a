/*
 * Runs one pass of the play field, drawing the tiles first so that the player and enemies lie over
 * them. The goal is tested last, on the player's new position, and so replaces a scene set earlier
 * in the pass.
 */
#include "actors/world_frame.h"

#include "actors/enemies.h"
#include "actors/player.h"
#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "platform/platform.h"
#include "world/stage_map.h"
#include "world/tile_passes.h"

bool ReachedGoal(float x) {
    return static_cast<double>(x) >= (static_cast<double>(mapLength) - 10.5) * TILE_SIZE;
}

void UpdateWorld(void) {
    ClearScreen();
    // Unsigned arithmetic and the mask wrap 0x7FFFFFFF to 0, never to a negative count.
    frameCounter = static_cast<int>((static_cast<unsigned>(frameCounter) + 1u) & 0x7FFFFFFFu);
    int animFrame = frameCounter / ANIM_PASSES_PER_CELL;

    DrawBlocksAndSpawn();
    DrawBackTiles();
    DrawGoalTiles();
    DrawClockTiles();
    DrawBlock2Tiles();

    UpdatePlayer(animFrame);
    UpdateEnemies(animFrame);

    if (ReachedGoal(PlayerState.x)) {
        PlaySound(Assets.clearSound, PLAY_ONCE);
        GameState.scene = SCENE_CLEAR;
        GameState.sceneEntryTick = FrameClock.lastTick;
    }
}
