// The visible tiles, drawn one byte value per pass; the first pass also
// turns spawn markers that come into view into enemies.
#pragma once

const int WINDOW_COLUMNS = 17;  // 850 px: always covers the 800 px screen

// Hit points an enemy of `kind` starts with; kinds not listed keep what
// the slot held (`previous`), except the block and a placed shot.
int SpawnHitPoints(int kind, int previous);

void DrawBlocksAndSpawn(void);
void DrawBackTiles(void);
void DrawGoalTiles(void);
void DrawClockTiles(void);
void DrawBlock2Tiles(void);
