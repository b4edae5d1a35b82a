/*
 * Finds texts by name in one language's table and picks a language from a locale tag. The language
 * is one shared value, Japanese until SetLanguage changes it.
 */
#include "core/texts.h"

#include <cstring>

namespace {

struct TextState {
    int language;
};
TextState texts = {LANGUAGE_JA};

bool StartsWith(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

}  // namespace

// Searches row by row, so a table's order need not follow the enum; a null text reads as "".
const char* TextIn(int language, TextName name) {
    const TextRow* rows = language == LANGUAGE_EN ? kTextsEn : kTextsJa;
    int count = language == LANGUAGE_EN ? kTextsEnCount : kTextsJaCount;
    for (int i = 0; i < count; ++i)
        if (rows[i].name == name) return rows[i].text ? rows[i].text : "";
    return "";
}

const char* Text(TextName name) { return TextIn(texts.language, name); }

int CurrentLanguage(void) { return texts.language; }

// Any value but English becomes Japanese, so the stored language is one of the two.
void SetLanguage(int language) { texts.language = language == LANGUAGE_EN ? LANGUAGE_EN : LANGUAGE_JA; }

int LanguageForLocale(const char* tag) {
    if (!tag || !*tag) return LANGUAGE_JA;
    if (StartsWith(tag, "ja")) return LANGUAGE_JA;
    // C, C.UTF-8, POSIX: the locale of a bare machine.
    if (strcmp(tag, "C") == 0 || StartsWith(tag, "C.") || strcmp(tag, "POSIX") == 0) return LANGUAGE_JA;
    return LANGUAGE_EN;
}
