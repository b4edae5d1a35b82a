// What the SDL layer and the fake platform share on top of the SDL-free
// pieces: the executable-relative data folder lookup and the checks that
// decide whether a picture or a sound is usable. Both must reject a bad
// file the same way.
#pragma once
#include <SDL.h>

#include "platform/common/platform_files.h"

// Decodes a picture file into a 32-bit ARGB surface, or records the reason
// and returns null. `gamePath` names the file in the error line.
SDL_Surface* DecodePicture(const char* gamePath);

// True when a strip of cells can be cut from a picture this wide.
bool StripWideEnough(int pictureWidth, int cellWidth);

// Checks that a sound file is a WAV that decodes; records the reason if not.
bool CheckSoundFile(const char* gamePath);
