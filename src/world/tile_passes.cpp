#include "world/tile_passes.h"

#include "core/assets.h"
#include "core/play_field.h"
#include "core/truncate.h"
#include "platform/platform.h"
#include "world/stage_map.h"

namespace {

struct TileWindow {
    int firstColumn;
    int firstX;
};

TileWindow CurrentWindow() {
    TileWindow w;
    w.firstColumn = TruncToInt(cameraX / 50.0f);
    w.firstX = -(TruncToInt(cameraX) % 50);
    return w;
}

void Spawn(int row, int column) {
    int slot = FindFreeEnemySlot();
    if (slot == ENEMY_SLOTS) return;  // pool full: the marker waits for a free slot
    EnemySlot& e = EnemyPool[slot];
    e.kind = StageMap[row][column] - '0';
    e.active = 1;
    e.mirrored = 0;
    e.gravityOn = 0;
    e.vy = 0.0f;
    e.vx = 0.0f;
    e.x = static_cast<float>(50 * column);
    e.y = static_cast<float>(50 * row);
    e.hp = SpawnHitPoints(e.kind, e.hp);
    StageMap[row][column] = '0';
}

void DrawTilesOf(char tile, int image) {
    // The prover plays millions of passes unseen; these tiles only draw.
    if (!DrawingSeen()) return;
    TileWindow w = CurrentWindow();
    for (int row = 0; row < MAP_ROWS; ++row) {
        for (int i = 0; i < WINDOW_COLUMNS; ++i) {
            int column = w.firstColumn + i;
            if (column >= mapLength) break;
            if (column < 0) continue;  // left of the map holds nothing
            if (StageMap[row][column] == tile) DrawImage(w.firstX + 50 * i, 50 * row, image, 1);
        }
    }
}

}  // namespace

int SpawnHitPoints(int kind, int previous) {
    switch (kind) {
    case KIND_WALKER: return 4;
    case KIND_TURRET: return 10;
    case KIND_WALKING_TURRET: return 50;
    // A reused slot must not hand another enemy's hit points to these:
    // one hit destroys them, as on a fresh load.
    case KIND_BLOCK:
    case KIND_ENEMY_SHOT: return 1;
    default: return previous;
    }
}

void DrawBlocksAndSpawn(void) {
    TileWindow w = CurrentWindow();
    const bool seen = DrawingSeen() != 0;
    // The window's columns that lie on the map.
    const int first = w.firstColumn < 0 ? -w.firstColumn : 0;
    const int end = mapLength - w.firstColumn < WINDOW_COLUMNS ? mapLength - w.firstColumn : WINDOW_COLUMNS;
    for (int row = 0; row < MAP_ROWS; ++row) {
        if (!seen) {
            // Unseen, a row without markers has nothing to do: one pass
            // with no branches tells.
            bool marker = false;
            for (int i = first; i < end; ++i)
                marker |= static_cast<signed char>(StageMap[row][w.firstColumn + i]) > '4';
            if (!marker) continue;
        }
        for (int i = first; i < end; ++i) {
            int column = w.firstColumn + i;
            signed char tile = static_cast<signed char>(StageMap[row][column]);
            if (tile == '1' && seen) DrawImage(w.firstX + 50 * i, 50 * row, Assets.block1Image, 1);
            if (tile > '4') Spawn(row, column);
        }
    }
}

void DrawBackTiles(void) { DrawTilesOf('0', Assets.backImage); }
void DrawGoalTiles(void) { DrawTilesOf('2', Assets.goalImage); }
void DrawClockTiles(void) { DrawTilesOf('4', Assets.clockImage); }
void DrawBlock2Tiles(void) { DrawTilesOf('3', Assets.block2Image); }
