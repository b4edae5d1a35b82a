// Where the stage files are, and the start-up check that all of them can be
// read.
#pragma once

// Room for the longest stage path ("MapData\stage10.txt") many times over.
const int STAGE_PATH_BYTES = 256;

// Game path of stage file n (1..10), e.g. "MapData\stage3.txt".
void StagePath(int stageNumber, char* out, int outSize);

// Checks that every stage file can be opened and read, so a missing stage
// stops start-up instead of silently replaying the previous one.
bool CheckStageFiles(char* why, int whySize);
