// The calendar's clock, for the day whose stage D and the records screen play.
#include <ctime>

#include "platform/platform.h"

long long WallClockSeconds(void) { return static_cast<long long>(time(nullptr)); }
