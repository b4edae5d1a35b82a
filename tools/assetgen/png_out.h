// Writes a picture as a PNG file: RGBA when the picture has an alpha
// channel, RGB otherwise.
#pragma once
#include <string>

#include "canvas.h"

// False (after printing why on stderr) if the file cannot be written.
bool WritePng(const Picture& p, const std::string& path);
