// The stage maker in the page: not reached yet; the page asks for a made
// stage through its own query handling instead.
#include "platform/common/platform_files.h"
#include "platform/platform.h"

#include <ctime>

int StartStageMaker(const char*) {
    SetPlatformError("stages made from a seed are not made inside the page's game");
    return -1;
}
int PollStageMaker(char* progress, int progressSize) {
    if (progress && progressSize > 0) progress[0] = 0;
    return -1;
}
int StageMakerStage(char*, int) { return -1; }
int StageMakerRun(char*, int) { return -1; }
void StopStageMaker(void) {}

long long WallClockSeconds(void) { return static_cast<long long>(time(nullptr)); }
