/*
 * Clamps before casting, because casting an out-of-range double to int is undefined.
 */
#include "core/truncate.h"

int TruncToInt(double value) {
    if (value >= 2147483647.0) return 2147483647;
    // Negated so that a NaN, which fails every comparison, ends here too.
    if (!(value > -2147483648.0)) return -2147483647 - 1;
    return static_cast<int>(value);
}

int TruncToInt(float value) { return TruncToInt(static_cast<double>(value)); }
