#include "stagecheck/figures.h"

#include <vector>

#include "world/stage_lint.h"

namespace {

const double DASH_PX_PER_SECOND = 400.0;
const int TILE = 50;

bool IsMarker(char tile) { return tile >= '5' && tile <= '9'; }
bool IsSolid(char tile) { return tile >= '1' && tile <= '4'; }

std::vector<std::string> RowsOf(const std::string& bytes) {
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        rows.push_back(bytes.substr(start, end - start));
    rows.resize(STAGE_LINES);
    return rows;
}

// The top row of the solid stack that stands on the bottom row, or
// STAGE_LINES where the bottom row is open (a pit).
int FloorTop(const std::vector<std::string>& rows, int c) {
    int top = STAGE_LINES;
    while (top > 0 && IsSolid(rows[top - 1][c])) --top;
    return top;
}

// Something to do in column c: an enemy, a pit, a step in the floor, or a
// solid tile within a jump of the floor (a ceiling, a block to climb).
bool Busy(const std::vector<std::string>& rows, const std::vector<int>& floor, int c) {
    for (int r = 0; r < STAGE_LINES; ++r)
        if (IsMarker(rows[r][c])) return true;
    const int f = floor[c];
    if (f == STAGE_LINES) return true;
    if (c > 0 && floor[c - 1] != f) return true;
    if (c + 1 < static_cast<int>(floor.size()) && floor[c + 1] != f) return true;
    for (int r = f - 1; r >= 0 && r >= f - REACH_ROWS; --r)
        if (IsSolid(rows[r][c])) return true;
    return false;
}

}  // namespace

StageFigures MeasureStage(const std::string& bytes) {
    StageFigures out;
    std::vector<std::string> rows = RowsOf(bytes);
    out.columns = static_cast<int>(rows[0].size());
    out.dashSeconds = out.columns * TILE / DASH_PX_PER_SECOND;
    std::vector<int> floor(out.columns);
    for (int c = 0; c < out.columns; ++c) {
        floor[c] = FloorTop(rows, c);
        for (int r = 0; r < STAGE_LINES; ++r)
            if (IsMarker(rows[r][c])) ++out.enemies[rows[r][c] - '5'];
        if (floor[c] == STAGE_LINES && (c == 0 || floor[c - 1] != STAGE_LINES)) ++out.pits;
    }
    // Only the way to the goal line counts: the player's box reaches it
    // while its left edge is in column length - 11.
    int run = 0;
    for (int c = 0; c <= out.columns - 11 && c < out.columns; ++c) {
        run = Busy(rows, floor, c) ? 0 : run + 1;
        if (run > out.longestEmptyRun) {
            out.longestEmptyRun = run;
            out.emptyRunStart = c - run + 1;
        }
    }
    return out;
}
