// The checks a stage file must pass before it is worth playing, made by
// stagecheck and on a stage file given to the game: the loader trusts the
// file, so a stray LF or a short row would only show up in play.
#pragma once

#include <string>

const int STAGE_LINES = 12;
const int STAGE_MAX_COLUMNS = 255;
// Below this the goal line lies at or behind the start: the stage is won
// on its first pass.
const int STAGE_MIN_COLUMNS = 13;
// Goal tiles are solid: they must stand beyond the goal line, which the
// player's box reaches with its right edge in column length - 10.
const int GOAL_TILE_OFFSET = 9;

// "" when the file is good, else the first fault, naming its line.
std::string LintStage(const std::string& bytes);
