/*
 * Finds which tiles lie under the corners and feet of a box given in pixels, and looks them up in
 * the shared StageMap. Rows and columns outside the map count as empty.
 */
#include "world/tile_probe.h"

#include "core/truncate.h"
#include "world/stage_map.h"

int IsSolidTile(int row, int column) {
    if (column < 0 || column >= mapLength || row < 0 || row > MAP_ROWS - 1) return 0;
    // A spawn marker is solid too, until DrawBlocksAndSpawn turns it into '0'.
    return StageMap[row][column] != '0' ? 1 : 0;
}

// Float division truncated toward zero, as the map's columns and rows are
// found: anything in (-50, 0) falls in column or row 0.
static int TileIndex(float pixels) { return TruncToInt(pixels / TILE_SIZE); }

TileProbe ProbeTiles(float x, float y, float footX) {
    TileProbe p;
    int leftColumn = TileIndex(x);
    int topRow = TileIndex(y);
    p.topLeft = IsSolidTile(topRow, leftColumn);
    // The minus 1 keeps an aligned box in its own column: x = 100 gives 149 / 50, column 2, not 3.
    int rightColumn = TileIndex((x + TILE_SIZE) - 1.0f);
    p.topRight = IsSolidTile(topRow, rightColumn);
    int bottomRow = TileIndex((y + TILE_SIZE) - 1.0f);
    p.bottomLeft = IsSolidTile(bottomRow, leftColumn);
    p.bottomRight = IsSolidTile(bottomRow, rightColumn);
    int footRow = TileIndex(y + TILE_SIZE);
    int footLeftColumn = TileIndex(footX);
    int footRightColumn = TileIndex((footX + TILE_SIZE) - 1.0f);
    p.footLeft = IsSolidTile(footRow, footLeftColumn);
    p.footRight = IsSolidTile(footRow, footRightColumn);
    return p;
}
