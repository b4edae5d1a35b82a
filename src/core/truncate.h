// The one conversion from world coordinates to whole pixels and tiles.
#pragma once

// Float to int, truncated toward zero, saturating far outside int range (a
// NaN gives the lowest int), so a runaway coordinate can never overflow.
int TruncToInt(float value);
int TruncToInt(double value);
