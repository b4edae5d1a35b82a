// The review sheet: every picture at 1× and 2× on a checkerboard (so
// transparency shows), then mock screens composed the way the game draws
// them, with the game's texts over the art.
#pragma once
#include <string>
#include <vector>

#include "canvas.h"

struct SheetItem {
    std::string file;
    Picture picture;
};

// False (after printing why) if the sheet cannot be written.
bool WriteSheet(const std::vector<SheetItem>& items, const char* path);
