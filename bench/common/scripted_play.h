// A player for the fake platform: runs right, fires, jumps now and then,
// restarts the stage once in a while and answers every screen that waits
// for a key. Good enough to keep the game busy for any number of passes.
#pragma once

// Installs the script as the fake's tick hook.
void StartScriptedPlay(void);

// From program start on the fake: the game's start-up with data from
// `dataFolder`, then passes until the play scene runs. 0, or -1 when the
// start-up failed.
int StartGameOnFake(const char* dataFolder);
