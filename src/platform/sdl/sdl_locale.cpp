// The player's language on the desktop: the locale's variables in the
// order the C library reads them for messages.
#include <cstdlib>

#include "platform/platform.h"

const char* SystemLanguage(void) {
    const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = getenv(name);
        if (value && *value) return value;
    }
    return "";
}
