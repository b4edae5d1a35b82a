// The frame loop's clock: when this pass began and how long the last one took.
#pragma once

struct FrameClockRecord {
    float deltaSeconds;  // seconds since the previous pass, capped (see frame loop)
    int lastTick;        // ms, NowMillis at the start of this pass
    int nowSeconds;      // a second reading of this pass, in whole seconds
};

extern FrameClockRecord FrameClock;

// A stall (window dragged, machine suspended, minutes on the title) must not
// move actors by seconds of travel in one step, through walls and out of the
// map. At the normal pace (1/30 s) the cap never bites.
const float MAX_DELTA_SECONDS = 0.1f;

// Steps 1-2 of a pass: reads the clock twice, as the pass does.
void UpdateFrameClock(void);
