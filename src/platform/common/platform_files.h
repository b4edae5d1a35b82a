// What every platform shares that needs nothing of SDL: the error line, the
// data folder and game paths, whole files, the text-line reader and the
// keyboard half of ReadPad. The native and the browser layers both build it,
// so both read files and name failures the same way.
#pragma once
#include <string>

// Turns a game path ("media\\gun.wav") into a path under the data folder.
void ResolveGamePath(const char* gamePath, char* out, int outSize);

// Records the one-line reason of the last failure (printf-style).
void SetPlatformError(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool IsDirectory(const std::string& path);

// Reads a whole game file; records why when it cannot (missing, a folder,
// unreadable, empty).
bool ReadWholeFile(const char* gamePath, std::string* bytes);

// Forget open text files (used when a platform starts or ends).
void CloseAllTextFiles(void);

// The keyboard part of ReadPad: the bits of the keys held in a 256-byte
// scan-code table.
int PadBitsFromKeys(const char* keys256);
