// tovak-sim's run files: --record writes one, --replay checks one.
#pragma once

#include <string>

struct ReplayOptions {
    std::string dataDir;
    std::string run;
    std::string digests;       // compare with these
    std::string writeDigests;  // or write them
    bool trace = false;
};

// Call before the game starts: keeps each attempt as it ends.
void KeepFinishedRuns(void);
// Writes the first attempt that ended (or the one still going): 0, or 2
// after saying why.
int WriteRecordedRun(const std::string& path);
// Exit status: 0 replayed as recorded, 1 parted (or digests differ), 2 not
// a run file, 255 the game could not start.
int ReplayRunFile(const ReplayOptions& options);
