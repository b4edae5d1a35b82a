// What the files of the browser platform tell each other. The page's own
// script (shell.js) owns the canvas, the audio and the dialogs; these C++
// files keep the game's rules and call into it.
#pragma once
#include <string>

const int BACK_SCREEN_WIDTH = 800;
const int BACK_SCREEN_HEIGHT = 600;

// web_files.cpp
void WebSetError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WebResolvePath(const char* gamePath, char* out, int outSize);
// The whole file, or false with the reason recorded.
bool WebReadWholeFile(const char* gamePath, std::string* bytes);
int WebPadBitsFromKeys(const char* keys256);
void WebCloseAllTextFiles(void);

// web_checks.cpp: the same refusals as the native game, before the
// browser is handed the bytes.
bool WebPngChunksWhole(const std::string& bytes, char* why, int whySize);
bool WebWavUsable(const std::string& bytes, char* why, int whySize);

// web_video.cpp
int WebStarted(void);

// web_input.cpp
void WebInputBeginPump(void);
int WebInputAnyDown(void);
