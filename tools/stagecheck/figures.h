// What a stage holds, counted from its file alone: the figures that
// `--report` prints beside the proofs' clear times.
#pragma once

#include <string>

// Enemy kinds a marker can place, '5' to '9'.
const int FIGURE_KINDS = 5;

struct StageFigures {
    int columns = 0;
    int enemies[FIGURE_KINDS] = {};  // by kind, 5 to 9
    int pits = 0;                    // runs of columns with no floor tile
    int longestEmptyRun = 0;         // columns in a row with nothing to do
    int emptyRunStart = -1;          // first column of that run, -1: none
    double dashSeconds = 0;          // the whole length at dash speed
};

// How high a jump reaches, in rows above the one the player stands in:
// a solid tile in these rows is something to climb or to duck under.
const int REACH_ROWS = 5;

// `bytes` is a stage file that passed the lint.
StageFigures MeasureStage(const std::string& bytes);
