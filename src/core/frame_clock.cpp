/*
 * Measures each pass from the previous call's tick; a 250 ms gap counts as 0.1 s and the rest is
 * dropped.
 */
#include "core/frame_clock.h"

#include "platform/platform.h"

FrameClockRecord FrameClock;

void UpdateFrameClock(void) {
    int tick = NowMillis();
    float delta = static_cast<float>(tick - FrameClock.lastTick) / 1000.0f;
    if (delta > MAX_DELTA_SECONDS) delta = MAX_DELTA_SECONDS;
    FrameClock.deltaSeconds = delta;
    FrameClock.lastTick = tick;
    FrameClock.nowSeconds = NowMillis() / 1000;
}
