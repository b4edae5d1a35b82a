// Text for the pictures, rendered with the installed fonts. Faces are found
// through fontconfig, so the same installed font always gives the same
// pixels.
#pragma once
#include "canvas.h"

// Font patterns the pictures use.
inline constexpr const char* kJapaneseFace = "IPAexGothic:lang=ja";
inline constexpr const char* kJapaneseMonoFace = "IPAGothic:lang=ja";
inline constexpr const char* kLatinBoldFace = "DejaVu Sans:bold";
inline constexpr const char* kLatinFace = "DejaVu Sans";

// Opens the font library. False (with a message on stderr) if it cannot.
bool StartText();
void EndText();

// Renders one line of UTF-8 text in one colour. `smooth` picks anti-aliased
// glyphs; without it the pixels are hard-edged, for the pixel-art lettering.
// Exits with a message if the face cannot be found or the text not drawn.
Picture RenderText(const char* facePattern, int pixelSize, const char* utf8, Rgba color,
                   bool smooth);
