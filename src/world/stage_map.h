// The tile grid of the current stage and the stage load.
#pragma once

// Every tile is a square of this side, and every actor a box of this size.
const int TILE_SIZE = 50;
const int MAP_ROWS = 12;
const int MAP_ROW_BYTES = 501;
const int MAP_LINE_BUFFER = 256;  // a row takes at most 255 characters
const float MAP_BOTTOM = 600.0f;  // y of the bottom edge of row 11

// Never cleared: a load overwrites what each line brings and keeps the rest.
extern char StageMap[MAP_ROWS][MAP_ROW_BYTES];
extern int mapLength;

// Reads stage stageIndex+1 and puts the player, camera, shots and enemies
// back to the start of an attempt. The player's flight is kept.
void LoadStage(void);
