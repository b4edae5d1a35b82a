#include "core/text_rows.h"

#include <cstdio>

namespace {

// The bytes of the UTF-8 character that begins with `lead`.
int Utf8Bytes(char lead) {
    unsigned char c = static_cast<unsigned char>(lead);
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

}  // namespace

int CutTextRows(const char* line, int columns, char* rows, int rowBytes, int maxRows) {
    int count = 0;
    for (const char* at = line; *at; ++count) {
        int n = 0, used = 0, cut = 0;
        while (at[n]) {
            int bytes = Utf8Bytes(at[n]);
            int wide = bytes >= 3 ? 2 : 1;
            if (used + wide > columns || n + bytes > rowBytes - 1) break;
            if (at[n] == ' ' || wide == 2) cut = n;
            used += wide;
            n += bytes;
            if (wide == 2) cut = n;
        }
        if (at[n] && at[n] != ' ' && cut > 0) n = cut;
        if (n == 0) n = Utf8Bytes(at[0]);  // a row too narrow for one character still moves on
        if (count < maxRows) snprintf(rows + count * rowBytes, rowBytes, "%.*s", n, at);
        at += n;
        while (*at == ' ') ++at;
    }
    return count;
}
