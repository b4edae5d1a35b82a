// Ending the game on SIGTERM, SIGINT or SIGHUP, as closing its window does.
#pragma once

// Call first in main, before any thread exists: the three signals are then
// taken by a watcher thread of our own rather than by whatever thread the
// kernel picks. A signal the launcher set to be ignored (nohup) stays
// ignored.
void SdlEndOnQuitSignals(void);
