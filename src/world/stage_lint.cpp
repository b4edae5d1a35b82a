/*
 * Checks the bytes of a stage file and returns the first fault as text, or an empty string when
 * there is none. SplitLines cuts the bytes into rows, and LintStage then checks the row count, the
 * width of the first row, every tile, the goal and the start, in that order. Each check leans on
 * the earlier ones: the fixed indexes near the end need the full row count and the minimum width.
 * Messages count lines and columns from 1, the code from 0.
 */
#include "world/stage_lint.h"

#include <cstdio>
#include <vector>

namespace {

std::string At(int line, int column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// Splits at CR LF, the only line end the game's reader knows.
std::string SplitLines(const std::string& bytes, std::vector<std::string>* lines) {
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char ch = bytes[i];
        int lineNumber = static_cast<int>(lines->size()) + 1;
        if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines->push_back(line);
            line.clear();
            // Steps over the LF of the pair, which the next round would otherwise report as a lone
            // LF.
            ++i;
        } else if (ch == '\n') {
            return "line " + std::to_string(lineNumber) +
                   ": lone LF (lines must end with CR LF; the game reads on past it)";
        } else if (ch == '\r') {
            return "line " + std::to_string(lineNumber) + ": lone CR (lines must end with CR LF)";
        } else {
            line += ch;
        }
    }
    // A last CR LF leaves nothing here, so leftover bytes mean the final line was not ended.
    if (!line.empty())
        return "line " + std::to_string(lines->size() + 1) + ": does not end with CR LF";
    return "";
}

bool IsSolid(char tile) { return tile >= '1' && tile <= '4'; }

}  // namespace

std::string LintStage(const std::string& bytes) {
    std::vector<std::string> rows;
    std::string why = SplitLines(bytes, &rows);
    if (!why.empty()) return why;
    if (rows.size() != STAGE_LINES)
        return std::to_string(rows.size()) + " lines, not " + std::to_string(STAGE_LINES);

    const int length = static_cast<int>(rows[0].size());
    if (length > STAGE_MAX_COLUMNS)
        return "line 1: " + std::to_string(length) + " columns, more than " +
               std::to_string(STAGE_MAX_COLUMNS);
    if (length < STAGE_MIN_COLUMNS)
        return "line 1: " + std::to_string(length) + " columns, fewer than " +
               std::to_string(STAGE_MIN_COLUMNS) + " (the goal line would lie behind the start)";
    int goalTiles = 0;
    for (int r = 0; r < STAGE_LINES; ++r) {
        if (static_cast<int>(rows[r].size()) != length)
            return "line " + std::to_string(r + 1) + ": " + std::to_string(rows[r].size()) +
                   " columns, line 1 has " + std::to_string(length);
        for (int c = 0; c < length; ++c) {
            char tile = rows[r][c];
            if (tile < '0' || tile > '9') {
                char code[8];
                // Without the unsigned cast a byte such as 0xE9 could print sign-extended as
                // 0xFFFFFFE9.
                snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(tile));
                return At(r + 1, c + 1) + "byte " + code + " is not a tile ('0' to '9')";
            }
            if (tile != '2') continue;
            ++goalTiles;
            // With 100 columns, columns 91 to 99 may hold goal tiles and column 90 may not.
            if (c < length - GOAL_TILE_OFFSET)
                return At(r + 1, c + 1) + "goal tile before the goal line (goal tiles belong in the last " +
                       std::to_string(GOAL_TILE_OFFSET) + " columns)";
        }
    }
    if (goalTiles == 0) return "no goal tile ('2') marks the goal";
    // The player starts in column 2 of row 10 and must stand there.
    if (rows[10][2] != '0') return At(11, 3) + "the start tile is not empty";
    if (!IsSolid(rows[11][2])) return At(12, 3) + "no ground under the start";
    return "";
}
