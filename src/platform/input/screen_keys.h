// The keys the screen now showing offers (OfferScreenKeys), as a platform
// with touch controls takes them at each presentation.
#pragma once

// The keys offered for the frame just drawn, in out (SCREEN_KEYS_MAX of
// them, zero after the last), and the offer cleared for the next frame.
// Returns 1 when they differ from the last presentation's.
int TakeScreenKeys(int* out);
