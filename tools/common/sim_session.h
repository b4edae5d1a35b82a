// The game's whole life on the fake platform, set up the same way for
// tovak-sim and for stagecheck's searches and replays: a fresh process,
// the prompt answered, start-up, then the stage and turret phase forced.
#pragma once

#include <string>

#include "common/key_script.h"
#include "core/assists.h"

struct SimOptions {
    std::string dataDir;           // holds media/ and MapData/; "" = working directory
    int stage = 0;                 // 1..10; 0 leaves the game's own start
    long long frameCounter = -1;   // initial turret phase; -1 leaves it
    bool answerYes = true;         // the window-mode prompt
    long long ticks = -1;          // close after this many ticks; -1: when the script ends
    AssistRecord assists = {};     // played with (--assist); none by default
};

// Resets the fake and the game, installs `script` (may be null: keys are
// then set by the caller), runs start-up and applies the options. The
// window closes as the options say (never, with no script and no ticks).
// Returns GameStartUp's result: 0, or -1 after it printed why.
int SimStart(const SimOptions& options, const KeyScript* script);

// Game passes so far since SimStart, counted by SimPass.
long long SimPassCount(void);
// One pass of the main loop; false when the loop has ended.
bool SimPass(void);
// Waits for a key (at once after a close) and ends the library.
void SimFinish(void);
