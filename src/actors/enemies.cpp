#include "actors/enemies.h"

#include "core/assets.h"
#include "core/truncate.h"
#include "platform/platform.h"

namespace {

typedef EnemySlot (*EnemyStep)(EnemySlot);

struct KindRow {
    int kind;
    EnemyStep step;  // null: the slot stays as it is
    int spriteRow;   // row of charaCells, -1: not drawn by the pass
};

// Kind 9 draws itself inside its step. Kinds without a row (10 and up)
// get no step and no sprite, but are still culled and contact-tested.
const KindRow kindTable[] = {
    {KIND_WALKER, StepWalker, 4},
    {KIND_TURRET, StepTurret, 5},
    {KIND_WALKING_TURRET, StepWalkingTurret, 6},
    {KIND_BLOCK, nullptr, 7},
    {KIND_ENEMY_SHOT, StepEnemyShot, -1},
};

const KindRow* FindKind(int kind) {
    for (const KindRow& row : kindTable)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

void UpdateEnemies(int animFrame) {
    int cell = animFrame % 2 != 0 ? 1 : 0;
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        if (EnemyPool[i].active != 1) continue;
        const KindRow* k = FindKind(EnemyPool[i].kind);
        if (k && k->step) EnemyPool[i] = k->step(EnemyPool[i]);
        EnemySlot& e = EnemyPool[i];
        if (e.x < cameraX - CULL_LEFT || e.x > cameraX + CULL_RIGHT) e.active = 0;
        if (k && k->spriteRow >= 0)
            DrawImageEx(TruncToInt(e.x - cameraX), TruncToInt(e.y), 0.0, 0.0, 1.0, 0.0,
                        Assets.charaCells[k->spriteRow][cell], 1, e.mirrored);
        CheckContacts(i);
    }
}
