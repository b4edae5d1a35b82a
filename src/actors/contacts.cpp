#include "actors/enemies.h"

#include "core/assists.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "world/stage_map.h"

namespace {

struct HitBox {
    float left, right, top, bottom;
};

// Right and bottom are formed as the box's far edge plus or minus a margin.
HitBox EnemyBox(const ActorRecord& a) {
    return {a.x + 10.0f, (a.x + TILE_SIZE) + 5.0f, a.y + 10.0f, (a.y + TILE_SIZE) - 5.0f};
}
HitBox PlayerBox(const ActorRecord& a) {
    return {a.x + 10.0f, (a.x + TILE_SIZE) + 10.0f, a.y + 10.0f, (a.y + TILE_SIZE) - 10.0f};
}
HitBox ShotBox(const ActorRecord& a) {
    return {a.x + 10.0f, (a.x + TILE_SIZE) - 10.0f, a.y + 10.0f, (a.y + TILE_SIZE) - 10.0f};
}

bool Overlap(const HitBox& a, const HitBox& b) {
    return a.right > b.left && b.right > a.left && a.bottom > b.top && b.bottom > a.top;
}

}  // namespace

void CheckContacts(int slotIndex) {
    EnemySlot& e = EnemyPool[slotIndex];
    HitBox enemy = EnemyBox(e);
    // The assist takes away only this miss: a pit still is one.
    if (!Assists.noEnemyMiss && Overlap(enemy, PlayerBox(PlayerState))) {
        GameState.scene = SCENE_MISS;
        GameState.sceneEntryTick = FrameClock.lastTick;
    }
    for (int j = 0; j < SHOT_SLOTS; ++j) {
        ShotSlot& s = ShotPool[j];
        if (s.active == 0) continue;
        if (!Overlap(enemy, ShotBox(s))) continue;
        e.hp = e.hp - 1;
        s.active = 0;
        if (e.hp < 1) {
            // One point per destroyed enemy: the shots after the one that
            // destroyed it neither hit nor score, and fly on.
            e.active = 0;
            GameState.score = GameState.score + 1;
            return;
        }
    }
}
