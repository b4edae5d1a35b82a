// What the files of the browser platform tell each other. The page's own
// scripts (web_page.js and the web_*.js beside it) own the canvas, the
// audio and the dialogs; these C++ files keep the game's rules and call
// into them.
#pragma once
#include <string>

#include "platform/common/platform_files.h"

const int BACK_SCREEN_WIDTH = 800;
const int BACK_SCREEN_HEIGHT = 600;

// web_checks.cpp: the same refusals as the native game, before the
// browser is handed the bytes.
bool WebPngChunksWhole(const std::string& bytes, char* why, int whySize);

// web_video.cpp
int WebStarted(void);

// web_input.cpp
void WebInputBeginPump(void);
int WebInputAnyDown(void);
