// Pieces both platforms share: the data folder, game paths, the text file
// reader, error lines and the checks that decide whether a picture or a
// sound is usable. Both platforms must reject a bad file the same way.
#pragma once
#include <SDL.h>

// Turns a game path ("media\\gun.wav") into a path under the data folder.
void ResolveGamePath(const char* gamePath, char* out, int outSize);

// Records the one-line reason of the last failure (printf-style).
void SetPlatformError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Decodes a picture file into a 32-bit ARGB surface, or records the reason
// and returns null. `gamePath` names the file in the error line.
SDL_Surface* DecodePicture(const char* gamePath);

// True when a strip of cells can be cut from a picture this wide.
bool StripWideEnough(int pictureWidth, int cellWidth);

// Checks that a sound file is a WAV that decodes; records the reason if not.
bool CheckSoundFile(const char* gamePath);

// Forget open text files (used when a platform starts or ends).
void CloseAllTextFiles(void);

// The keyboard part of ReadPad: the bits of the keys held in a 256-byte
// scan-code table.
int PadBitsFromKeys(const char* keys256);
