// What the SDL layer and the fake platform share on top of the SDL-free
// pieces: the executable-relative data folder lookup and the checks that
// decide whether a picture or a sound is usable. Both must reject a bad
// file the same way.
#pragma once
#include <SDL.h>

#include "platform/common/platform_files.h"
#include "platform/common/png_picture.h"

// Decodes a picture file into a 32-bit ARGB surface, or records the reason
// and returns null. `gamePath` names the file in the error line.
SDL_Surface* DecodePicture(const char* gamePath);

// The same in two steps, for decoding the pixels on another thread.
// ReadPicture checks all that can be checked before the pixels: the file
// is there, every chunk whole, the header one libpng takes; null with the
// reason recorded. `bytes` holds the file until PngFinish is done with it.
// PictureUndecodable records PngFinish's reason for `gamePath` (on the
// thread that reports errors, not the one that decoded).
PngDecode* ReadPicture(const char* gamePath, std::string* bytes, int* width, int* height);
void PictureUndecodable(const char* gamePath, const char* why);

// True when a strip of cells can be cut from a picture this wide.
bool StripWideEnough(int pictureWidth, int cellWidth);

// Checks that a sound file is a WAV that decodes; records the reason if not.
bool CheckSoundFile(const char* gamePath);
