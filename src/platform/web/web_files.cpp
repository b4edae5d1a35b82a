// Files in the browser: media/ and MapData/ are packed with the page and
// mounted at the root of the in-memory file system, so the game's paths
// work unchanged. The path rules, the error line and the text file reader
// are the native game's own (platform/common/platform_files.cpp).
#include "platform/platform.h"
#include "platform/web/web_internal.h"

// The page's data is always at the root of its file system.
void FindDataFolder(const char*) { SetDataFolder(""); }

// A page gets no signals: closing its tab is the only way out.
void EndOnQuitSignals(void) {}
