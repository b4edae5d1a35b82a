// The one collision test against the map: six sample points on and just
// under a 50x50 box. Callers decide what to undo from the flags.
#pragma once

struct TileProbe {
    int topLeft;
    int topRight;
    int bottomLeft;
    int bottomRight;
    int footLeft;   // one pixel under the box, at footX
    int footRight;  // and at footX + 49
};

TileProbe ProbeTiles(float x, float y, float footX);

// 1 when the tile at (row, column) is solid; out-of-map tiles never are.
int IsSolidTile(int row, int column);
