#include "world/tile_passes.h"

#include <cstdint>
#include <cstring>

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

// Whether any of `count` map bytes is a marker (signed, above '4'), eight
// at a time: a byte is one when its top bit is clear and its low seven
// bits plus 0x4B carry into the top bit, which no byte's sum carries past.
bool AnyMarker(const char* bytes, int count) {
    const uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL, TOP = 0x8080808080808080ULL;
    const uint64_t TO_TOP = 0x4B4B4B4B4B4B4B4BULL;  // '5' + 0x4B = 0x80
    uint64_t any = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        memcpy(&w, bytes + i, sizeof w);
        any |= ((w & LOW7) + TO_TOP) & ~w & TOP;
    }
    for (; i < count; ++i) any |= static_cast<signed char>(bytes[i]) > '4';
    return any != 0;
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
    if (end <= first) return;
    for (int row = 0; row < MAP_ROWS; ++row) {
        // Unseen, a row without markers has nothing to do.
        if (!seen && !AnyMarker(StageMap[row] + w.firstColumn + first, end - first)) continue;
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
