#include "world/tile_probe.h"

#include "world/stage_map.h"

int IsSolidTile(int row, int column) {
    if (column < 0 || column >= mapLength || row < 0 || row > MAP_ROWS - 1) return 0;
    return StageMap[row][column] != '0' ? 1 : 0;
}

// Float division truncated toward zero, as the map's columns and rows are
// found: anything in (-50, 0) falls in column or row 0. Values far outside
// the map saturate instead of overflowing.
static int TileIndex(float pixels) {
    float q = pixels / 50.0f;
    if (q >= 2147483520.0f) return 2147483647;
    if (!(q > -2147483520.0f)) return -2147483647 - 1;  // NaN lands here too
    return static_cast<int>(q);
}

TileProbe ProbeTiles(float x, float y, float footX) {
    TileProbe p;
    int leftColumn = TileIndex(x);
    int topRow = TileIndex(y);
    p.topLeft = IsSolidTile(topRow, leftColumn);
    int rightColumn = TileIndex((x + 50.0f) - 1.0f);
    p.topRight = IsSolidTile(topRow, rightColumn);
    int bottomRow = TileIndex((y + 50.0f) - 1.0f);
    p.bottomLeft = IsSolidTile(bottomRow, leftColumn);
    p.bottomRight = IsSolidTile(bottomRow, rightColumn);
    int footRow = TileIndex(y + 50.0f);
    int footLeftColumn = TileIndex(footX);
    int footRightColumn = TileIndex((footX + 50.0f) - 1.0f);
    p.footLeft = IsSolidTile(footRow, footLeftColumn);
    p.footRight = IsSolidTile(footRow, footRightColumn);
    return p;
}
