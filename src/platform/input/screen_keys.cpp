/*
 * Keeps the latest offer beside the list last taken, so each take can tell whether the keys
 * changed.
 */
#include "platform/input/screen_keys.h"

#include <cstring>

#include "platform/platform.h"

namespace {

struct ScreenKeys {
    int offered[SCREEN_KEYS_MAX];
    int shown[SCREEN_KEYS_MAX];
};

ScreenKeys screenKeys;

}  // namespace

void OfferScreenKeys(const int* keys, int count) {
    // A later offer replaces the earlier one whole, leaving no old keys after a shorter list.
    memset(screenKeys.offered, 0, sizeof screenKeys.offered);
    for (int i = 0; i < count && i < SCREEN_KEYS_MAX; ++i) screenKeys.offered[i] = keys[i];
}

int TakeScreenKeys(int* out) {
    // Compared before the copy below overwrites shown; the same keys in another order count as a
    // change.
    int changed = memcmp(screenKeys.offered, screenKeys.shown, sizeof screenKeys.shown) != 0;
    memcpy(screenKeys.shown, screenKeys.offered, sizeof screenKeys.shown);
    memcpy(out, screenKeys.shown, sizeof screenKeys.shown);
    memset(screenKeys.offered, 0, sizeof screenKeys.offered);
    return changed;
}
