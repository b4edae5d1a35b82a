/*
 * Holds at most one stage file in static memory and hands out its rows by offsets worked out once,
 * when the file is accepted. A new file is checked before the old one is dropped, so a refused one
 * leaves the earlier stage in place. Escape is noted during a pass and taken at its end.
 */
#include "world/stage_alone.h"

#include <cstring>

#include "core/input_limits.h"
#include "profile/sha256.h"
#include "world/stage_lint.h"

namespace {

struct AloneStage {
    int active;
    int length;
    int rowStart[STAGE_LINES];
    int rowLength[STAGE_LINES];
    char hash[65];
    int escapeNow;   // down on the pass being played
    int escapeHeld;  // down on the pass before
    char bytes[STAGE_FILE_MAX_BYTES];
};

AloneStage alone;

}  // namespace

std::string SetAloneStage(const char* bytes, int length) {
    if (length > STAGE_FILE_MAX_BYTES) return STAGE_FILE_TOO_LONG;
    std::string text(bytes, static_cast<size_t>(length));
    std::string why = LintStage(text);
    if (!why.empty()) return why;
    ClearAloneStage();
    memcpy(alone.bytes, bytes, static_cast<size_t>(length));
    alone.length = length;
    // The checks passed: twelve lines, each ended by CR LF.
    int at = 0;
    // Each start skips the two line-end bytes: a first row of 100 tiles starts at 0, the second at
    // 102.
    for (int row = 0; row < STAGE_LINES; ++row) {
        const char* end = static_cast<const char*>(memchr(alone.bytes + at, '\r', static_cast<size_t>(length - at)));
        alone.rowStart[row] = at;
        alone.rowLength[row] = static_cast<int>(end - (alone.bytes + at));
        at += alone.rowLength[row] + 2;
    }
    Sha256Hex(reinterpret_cast<const unsigned char*>(alone.bytes), static_cast<size_t>(length), alone.hash);
    alone.active = 1;
    return "";
}

void ClearAloneStage(void) {
    alone.active = 0;
    alone.length = 0;
    alone.hash[0] = 0;
    alone.escapeNow = 0;
    alone.escapeHeld = 0;
}

int AloneStageActive(void) { return alone.active; }

const char* AloneStageHash(void) { return alone.active ? alone.hash : ""; }

int AloneStageLine(int row, char* buffer, int size) {
    if (!alone.active || row < 0 || row >= STAGE_LINES || size <= 0) return -1;
    // A row of 100 in a buffer of 64 is cut to 63, leaving room for the zero byte.
    int n = alone.rowLength[row] < size - 1 ? alone.rowLength[row] : size - 1;
    memcpy(buffer, alone.bytes + alone.rowStart[row], static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

void NoteAloneStageEscape(void) { alone.escapeNow = alone.active; }

int TakeAloneStageEscape(void) {
    // Held over three passes this gives 1, 0, 0; a pass with no note clears escapeHeld, so the
    // next press counts again.
    int pressed = alone.escapeNow && !alone.escapeHeld;
    alone.escapeHeld = alone.escapeNow;
    alone.escapeNow = 0;
    return pressed;
}
