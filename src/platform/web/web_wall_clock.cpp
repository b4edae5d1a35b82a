// The calendar's clock, for the day whose stage D and the records screen
// play. Apart from the stage maker, which the prover's worker builds in
// beside the fake platform and its chosen clock.
#include <ctime>

#include "platform/platform.h"

long long WallClockSeconds(void) { return static_cast<long long>(time(nullptr)); }
