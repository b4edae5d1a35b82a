// The one conversion from world coordinates to whole pixels and tiles.
#pragma once

// Float to int, truncated toward zero, saturating far outside int range (a
// NaN gives the lowest int), so a runaway coordinate can never overflow.
// Inline: the world pass converts hundreds of times a pass.
inline int TruncToInt(double value) {
    if (value >= 2147483647.0) return 2147483647;
    if (!(value > -2147483648.0)) return -2147483647 - 1;
    return static_cast<int>(value);
}

inline int TruncToInt(float value) { return TruncToInt(static_cast<double>(value)); }
