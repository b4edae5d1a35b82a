// Files in the browser: the pictures of media/, MapData/ and runs/ are
// packed with the page and mounted at the root of the in-memory file
// system, so the game's paths work unchanged (the sounds are fetched by the
// page: web_sound.cpp). The path rules, the error line and the text file reader
// are the native game's own (platform/common/platform_files.cpp).
#include "platform/platform.h"
#include "platform/web/web_internal.h"

// The page's data is always at the root of its file system.
void FindDataFolder(const char*) { SetDataFolder(""); }

// A page gets no signals: closing its tab is the only way out.
void EndOnQuitSignals(void) {}
