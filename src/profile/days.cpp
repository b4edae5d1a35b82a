/*
 * Remembers which stage was made for each date, in memory and as text lines in the player's data
 * folder. Loading parses the file into a side record, lays the days already in memory over it and
 * makes the result the live record. Noting a day changes the live record first and, once a load
 * has been tried, rewrites the whole file from it. A file that could not be read, or had bad
 * lines, is moved aside before the first rewrite, so its contents are not lost. Reading and
 * writing share one text buffer, so neither may count on what the other left there.
 */
#include "profile/days.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

DaysRecord Days;

namespace {

const char* const DAYS_FILE = "days.txt";
const char* const HEADER = "tovak-days 1";
// With a 10-character date, a 64-character hash and a ten-digit time, a day line is 4 + 10 + 1 +
// 64 + 1 + 10 + 1 = 91 bytes, so 100 a day is enough.
const int FILE_BYTES = DAYS_MAX * 100 + 4096;  // a full record with room for comments
const int LINE_BYTES = 200;

struct DaysFileState {
    int loaded;
    int loadedBad;
    // Set once the bad file is out of the way. Without it the next save would move aside the file
    // just written.
    int badKept;
    char text[FILE_BYTES];
};
DaysFileState fileState;
DaysRecord scratch;  // what the file held, before the days noted already join it

bool IsSha(const char* s) {
    int n = 0;
    for (; s[n]; ++n)
        if (!((s[n] >= '0' && s[n] <= '9') || (s[n] >= 'a' && s[n] <= 'f'))) return false;
    return n == 64;
}

bool Digits(const char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "YYYY-MM-DD", a real date.
bool IsDate(const char* s) {
    // The length is tested first, so the fixed positions read after it all lie inside the string.
    if (strlen(s) != 10 || s[4] != '-' || s[7] != '-' || !Digits(s, 4) || !Digits(s + 5, 2) || !Digits(s + 8, 2))
        return false;
    int y = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
    int m = (s[5] - '0') * 10 + (s[6] - '0');
    int d = (s[8] - '0') * 10 + (s[9] - '0');
    static const int kLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kLengths[m - 1]) return false;
    // 2000 divides by 400 and is a leap year; 1900 divides by 100 but not by 400 and is not, so
    // 1900-02-29 is refused.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

// 0..DAY_MACHINE_MS_MAX, or -1.
int MachineMs(const char* s) {
    long long v = 0;
    if (!*s) return -1;
    for (const char* c = s; *c; ++c) {
        if (*c < '0' || *c > '9') return -1;
        v = v * 10 + (*c - '0');
        // Tested after each digit, so a long run of digits is refused before the sum can overflow.
        if (v > DAY_MACHINE_MS_MAX) return -1;
    }
    return static_cast<int>(v);
}

DayEntry* FindIn(DaysRecord* d, const char* date) {
    for (int i = 0; i < d->count; ++i)
        if (strcmp(d->days[i].date, date) == 0) return &d->days[i];
    return nullptr;
}

// The entry for date: its own, else a new one, the oldest day making room.
DayEntry* EntryFor(DaysRecord* d, const char* date) {
    DayEntry* e = FindIn(d, date);
    if (e) return e;
    if (d->count < DAYS_MAX) return &d->days[d->count++];
    int oldest = 0;
    // Dates written year first, with fixed widths, sort as text in calendar order, so strcmp finds
    // the oldest.
    for (int i = 1; i < d->count; ++i)
        if (strcmp(d->days[i].date, d->days[oldest].date) < 0) oldest = i;
    // Closes the gap and keeps the others in order. The last slot still holds a copy of its old
    // entry until Put writes over it.
    memmove(&d->days[oldest], &d->days[oldest + 1], sizeof(DayEntry) * static_cast<size_t>(d->count - oldest - 1));
    return &d->days[d->count - 1];
}

// A date already present is overwritten in place, so a date has one entry and the later of two
// lines for it wins.
void Put(DaysRecord* d, const char* date, const char* sha, int machineMs) {
    DayEntry* e = EntryFor(d, date);
    snprintf(e->date, sizeof e->date, "%s", date);
    snprintf(e->stage, sizeof e->stage, "%s", sha);
    e->machineMs = machineMs;
}

// One line's fault, or "" when it is a good day (then it is put in out).
void ParseLine(char* line, DaysRecord* out, char* fault, int faultSize) {
    char* f[5] = {};
    // Goes on counting past the five stored fields, so the message for a line of seven fields says
    // 7.
    int n = 0;
    for (char* tok = strtok(line, " \t\r"); tok; tok = strtok(nullptr, " \t\r"))
        if (n < 5) f[n++] = tok;
        else ++n;
    fault[0] = 0;
    if (strcmp(f[0], "day") != 0) snprintf(fault, faultSize, "'%.40s' is not an entry (day)", f[0]);
    else if (n != 4) snprintf(fault, faultSize, "a day line has 4 fields (day <YYYY-MM-DD> <sha-256> <machine-ms>), not %d", n);
    else if (!IsDate(f[1])) snprintf(fault, faultSize, "'%.40s' is not a date YYYY-MM-DD", f[1]);
    else if (!IsSha(f[2])) snprintf(fault, faultSize, "'%.70s' is not a stage's SHA-256 (64 lowercase hex digits)", f[2]);
    else if (MachineMs(f[3]) < 0) snprintf(fault, faultSize, "the machine's time '%.40s' is not 0 to %d ms", f[3], DAY_MACHINE_MS_MAX);
    else Put(out, f[1], f[2], MachineMs(f[3]));
}

int Save(char* why, int whySize) {
    if (fileState.loadedBad && !fileState.badKept) {
        if (KeepBadPlayerFile(PLAYER_DATA, DAYS_FILE) != 0) {
            // Copied before the read below, which may record an error of its own.
            snprintf(why, static_cast<size_t>(whySize), "%s", PlatformError());
            // Gone since the load: nothing is left to keep.
            if (ReadPlayerFile(PLAYER_DATA, DAYS_FILE, fileState.text, FILE_BYTES) != 0) return -1;
        }
        fileState.badKept = 1;
    }
    // The text is built whole before the write, so a record that does not fit leaves the file as
    // it was.
    int n = FormatDays(Days, fileState.text, FILE_BYTES);
    if (n < 0 || WritePlayerFile(PLAYER_DATA, DAYS_FILE, fileState.text, n) != 0) {
        snprintf(why, static_cast<size_t>(whySize), "%s", n < 0 ? "days too long to write" : PlatformError());
        return -1;
    }
    return 0;
}

}  // namespace

// Returns the number of bad lines and puts the first one's fault in why; the good days are in out
// even when the result is not 0. Empty text gives an empty record and 0.
int ParseDays(const char* text, DaysRecord* out, char* why, int whySize) {
    memset(out, 0, sizeof *out);
    if (why && whySize > 0) why[0] = 0;
    int bad = 0, lineNo = 0;
    bool headerBad = false;
    for (const char* at = text; *at;) {
        const char* end = strchr(at, '\n');
        size_t len = end ? static_cast<size_t>(end - at) : strlen(at);
        ++lineNo;
        char line[LINE_BYTES], fault[200] = "";
        bool fits = len < sizeof line;
        if (fits) {
            memcpy(line, at, len);
            line[len] = 0;
            if (len && line[len - 1] == '\r') line[len - 1] = 0;
        }
        // Moves on before any of the continues below, or the loop would stay on the same line.
        at += len + (end ? 1 : 0);
        const char* first = line;
        while (fits && (*first == ' ' || *first == '\t')) ++first;
        if (lineNo == 1) {
            // The header must be the very first line, with no blank or comment before it. A wrong
            // header followed by one comment and two day lines counts as 3 bad lines.
            headerBad = !fits || strcmp(line, HEADER) != 0;
            if (headerBad) snprintf(fault, sizeof fault, "the first line is not \"%s\"", HEADER);
        } else if (fits && (!*first || *first == '#')) {
            continue;
        } else if (headerBad) {
            ++bad;  // nothing after a bad first line is read
            continue;
        } else if (!fits) {
            snprintf(fault, sizeof fault, "the line is longer than %d bytes", LINE_BYTES - 1);
        } else {
            ParseLine(line, out, fault, sizeof fault);
        }
        if (!fault[0]) continue;
        if (bad++ == 0 && why && whySize > 0) snprintf(why, static_cast<size_t>(whySize), "line %d: %s", lineNo, fault);
    }
    return bad;
}

int FormatDays(const DaysRecord& d, char* out, int size) {
    int n = snprintf(out, static_cast<size_t>(size),
                     "%s\n# Each day's stage as made: its date, its file's SHA-256, the machine's time in ms.\n", HEADER);
    // snprintf returns the length it wanted, so n reaches size as soon as a line is cut; the loop
    // then stops and the result is -1.
    for (int i = 0; i < d.count && n >= 0 && n < size; ++i)
        n += snprintf(out + n, static_cast<size_t>(size - n), "day %s %s %d\n", d.days[i].date, d.days[i].stage,
                      d.days[i].machineMs);
    return n >= 0 && n < size ? n : -1;
}

void LoadDays(void) {
    // Set even when the read fails, so later notes are still saved, after the unreadable file is
    // moved aside.
    fileState.loaded = 1;
    fileState.loadedBad = 0;
    fileState.badKept = 0;
    memset(&scratch, 0, sizeof scratch);
    int got = ReadPlayerFile(PLAYER_DATA, DAYS_FILE, fileState.text, FILE_BYTES);
    if (got < 0) {
        fileState.loadedBad = 1;
        fprintf(stderr, "tovak-action: %s; no days are read from it\n", PlatformError());
    } else if (got > 0) {
        char why[300];
        int bad = ParseDays(fileState.text, &scratch, why, sizeof why);
        // Parsing stops at a zero byte, so text shorter than the bytes read means a part was not
        // seen. An earlier fault keeps its place as the one reported.
        if (static_cast<int>(strlen(fileState.text)) < got && bad++ == 0)
            snprintf(why, sizeof why, "a zero byte; the rest of the file is not read");
        if (bad > 0) {
            fileState.loadedBad = 1;
            const char* path = PlayerFilePath(PLAYER_DATA, DAYS_FILE);
            if (bad > 1) fprintf(stderr, "tovak-action: %s: %s (and %d more bad lines); the good days are kept\n", path, why, bad - 1);
            else fprintf(stderr, "tovak-action: %s: %s; the good days are kept\n", path, why);
        }
    }
    // Days made before the file was read (--daily makes its stage first).
    for (int i = 0; i < Days.count; ++i) Put(&scratch, Days.days[i].date, Days.days[i].stage, Days.days[i].machineMs);
    // Taken before the file's days are copied in: a load that adds nothing to the file does not
    // rewrite it.
    bool noted = Days.count > 0;
    Days = scratch;
    char why[300];
    if (noted && Save(why, sizeof why) != 0) fprintf(stderr, "tovak-action: %s\n", why);
}

// Clears memory alone and leaves the file as it is; notes made after this stay unsaved until the
// next LoadDays.
void ResetDays(void) {
    memset(&Days, 0, sizeof Days);
    fileState.loaded = fileState.loadedBad = fileState.badKept = 0;
}

// The pointer leads into the live record, where a later note or load can move or replace the
// entry, so it should not be held across them.
const DayEntry* FindDay(const char* date) { return date ? FindIn(&Days, date) : nullptr; }

// If two dates share a stage, the first in the record's order is returned, which need not be the
// earlier date.
const DayEntry* FindDayOfStage(const char* stageSha) {
    for (int i = 0; stageSha && i < Days.count; ++i)
        if (strcmp(Days.days[i].stage, stageSha) == 0) return &Days.days[i];
    return nullptr;
}

int NoteDayMade(const char* date, const char* stageSha, int machineMs, char* why, int whySize) {
    if (!IsDate(date) || !IsSha(stageSha) || machineMs < 0 || machineMs > DAY_MACHINE_MS_MAX) {
        snprintf(why, static_cast<size_t>(whySize), "day %.20s: not a day's stage to keep", date);
        return -1;
    }
    const DayEntry* was = FindIn(&Days, date);
    // The same day noted again with the same values costs no write.
    if (was && strcmp(was->stage, stageSha) == 0 && was->machineMs == machineMs) return 0;
    Put(&Days, date, stageSha, machineMs);
    // Before the load a save would replace the file without its days, so the note waits in memory
    // and LoadDays merges and saves it. When a save fails, the day still stays in the live record.
    return fileState.loaded ? Save(why, whySize) : 0;
}
