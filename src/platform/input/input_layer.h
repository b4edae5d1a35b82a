// The input layer's own doors, for the platforms that build it in.
#pragma once

// Back to a just-started process: default bindings, the game clock
// running with nothing taken off, nothing swallowed.
void ResetInputLayer(void);

// The keys the touch controls hold, a part of RawKeyStates; none where
// there are no touch controls. Each stands for the input whose default key
// it is, whatever key the player bound to that input, and for itself in the
// menus, which read the raw keys.
void RawTouchKeys(char* keys256);
