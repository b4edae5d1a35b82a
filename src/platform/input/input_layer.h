// The input layer's own doors, for the platforms that build it in.
#pragma once

// Back to a just-started process: default bindings, the game clock
// running with nothing taken off, nothing swallowed.
void ResetInputLayer(void);
