// A line too long for its panel, cut into rows the panel holds.
#pragma once

// Cuts `line` into rows of at most `columns` columns: at a space, or
// between two Japanese characters (two columns each, with no spaces
// between them), never inside a character. Writes up to `maxRows` rows of
// `rowBytes` bytes each (terminated) into `rows`, and gives the number of
// rows the whole line needs, which is more than maxRows when some is lost.
int CutTextRows(const char* line, int columns, char* rows, int rowBytes, int maxRows);

// How many columns of the small face the panels that cut their lines hold
// (the text-fit test measures them with the real font).
const int REPLAY_END_COLUMNS = 90;  // the end of a watched run, from x 46 to 770
const int RECORDS_NOTE_COLUMNS = 84;  // the records' note, from x 70 to 760
