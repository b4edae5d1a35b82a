/*
 * Keeps the best times in one table in memory, reads it from a text file and writes it back whole.
 * LoadRecords must run before SaveRecords, which refuses otherwise; what the load found wrong is
 * remembered in fileState, so the first save can put the damaged file aside before replacing it.
 * The offer functions change only the table and flip the slot letter, so a new best lasts only
 * once SaveRecords succeeds. Plain and assisted stage times share the same search and offer code
 * through StageBoard, which points at one board or the other.
 */
#include "profile/records.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/input_limits.h"
#include "platform/platform.h"

RecordsRecord Records;

namespace {

const char* const RECORDS_FILE = "records.txt";
const char* const HEADER_WORD = "tovak-records";
const char* const HEADER_VERSION = "1";
const int FILE_BYTES = RECORDS_FILE_MAX_BYTES + 1;  // and the zero byte after it
// A line may have at most 255 bytes, as the last place is for the zero byte.
const int LINE_BYTES = 256;
const int FIELDS_MAX = 6;  // more than any line has, so a count names the extras

// What became of the file read at load: a bad one is kept aside before the
// first save replaces it, and nothing is saved before it was read.
struct RecordsFileState {
    // Set even when the read fails, so later saves are allowed; it is 0 only until LoadRecords has
    // run.
    int loaded;
    // Set when some of the file could not be taken into the table, so writing over it would lose
    // text.
    int loadedBad;
    // Limits the keeping aside to once per load; without it a second save would put aside the good
    // file the first one wrote.
    int badKept;
    char text[FILE_BYTES];  // the file, read or about to be written
};
RecordsFileState fileState;

// Carried through one parse: the number of bad lines so far, and the caller's buffer for the first
// message.
struct Problems {
    int count;
    char* why;
    int whySize;
};

// The count goes up on each call, even with no buffer for the message, but only the first call
// writes to why. ParseEntry calls this at most once for a line, which is what makes the count a
// number of bad lines.
__attribute__((format(printf, 3, 4))) void Note(Problems* p, int line, const char* format, ...) {
    if (p->count++ > 0 || !p->why || p->whySize <= 0) return;
    char what[200];
    va_list args;
    va_start(args, format);
    vsnprintf(what, sizeof what, format, args);
    va_end(args);
    snprintf(p->why, p->whySize, "line %d: %s", line, what);
}

__attribute__((format(printf, 3, 4))) void Say(char* why, int whySize, const char* format, ...) {
    if (!why || whySize <= 0) return;
    va_list args;
    va_start(args, format);
    vsnprintf(why, whySize, format, args);
    va_end(args);
}

// Counting '\r' as space lets files with CRLF line ends parse. A newline can't occur here, since
// Parse has already cut the text at it.
bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits the line in place; returns how many fields it has (all of them
// counted, the first FIELDS_MAX kept).
int Fields(char* line, char** fields) {
    int n = 0;
    char* at = line;
    while (*at) {
        while (Space(*at)) *at++ = 0;
        if (!*at) break;
        if (n < FIELDS_MAX) fields[n] = at;
        ++n;
        while (*at && !Space(*at)) ++at;
    }
    return n;
}

// Exactly 64 digits fit StageRecord's stage[65] with its zero byte. Capitals are refused because
// stages are compared with strcmp, where the same hash in capitals would be another stage.
bool IsSha(const char* s) {
    if (!s) return false;
    int n = 0;
    for (; s[n]; ++n)
        if (!((s[n] >= '0' && s[n] <= '9') || (s[n] >= 'a' && s[n] <= 'f'))) return false;
    return n == 64;
}

// Milliseconds 1..max; 0 when the digits are out of range, -1 when not digits.
int Millis(const char* s, int max) {
    long long v = 0;
    if (!*s) return -1;
    for (const char* c = s; *c; ++c) {
        if (*c < '0' || *c > '9') return -1;
        // Stops growing once past max, so a long row of digits can't overflow, while the loop
        // still looks at the remaining characters. With max 200000, "2000000" ends as 0 and
        // "2000000x" as -1.
        if (v <= max) v = v * 10 + (*c - '0');
    }
    return v >= 1 && v <= max ? static_cast<int>(v) : 0;
}

// Zero or less means the problem has already been noted, so the caller just drops the line.
int TimeOf(const char* s, int max, int lineNo, Problems* p) {
    int ms = Millis(s, max);
    if (ms < 0) Note(p, lineNo, "the time '%.40s' is not a number of milliseconds", s);
    else if (ms == 0) Note(p, lineNo, "the time %.40s ms is not from 1 to %d ms", s, max);
    return ms;
}

char SlotOf(const char* s, int lineNo, Problems* p) {
    if ((s[0] == 'a' || s[0] == 'b') && !s[1]) return s[0];
    Note(p, lineNo, "the slot '%.40s' is not a or b", s);
    return 0;
}

// One board of stage bests: the one without assists, or the assisted one.
struct StageBoard {
    // A pointer, so that adding a stage through the board raises the count in the table itself.
    int* count;
    StageRecord* stages;
};
StageBoard PlainBoard(RecordsRecord* r) { return {&r->stageCount, r->stages}; }
StageBoard AssistedBoard(RecordsRecord* r) { return {&r->assistedStageCount, r->assistedStages}; }

// The result points into the table, so writing through it changes the record in place.
StageRecord* FindOn(StageBoard b, const char* sha) {
    for (int i = 0; i < *b.count; ++i)
        if (strcmp(b.stages[i].stage, sha) == 0) return &b.stages[i];
    return nullptr;
}

StageRecord* FindIn(RecordsRecord* r, const char* sha) { return FindOn(PlainBoard(r), sha); }

// An assisted line's last field: the assists, at least one, as written.
bool AssistsOf(const char* s, char* out, int lineNo, Problems* p) {
    // The text is parsed and then formatted again, so the table holds FormatAssists' form of it.
    // The out buffer must have ASSIST_TEXT_BYTES.
    AssistRecord a;
    char why[160];
    if (ParseAssists(s, &a, why, sizeof why) != 0) return Note(p, lineNo, "%s", why), false;
    if (!AnyAssist(a)) return Note(p, lineNo, "an assisted record names no assist"), false;
    FormatAssists(a, out, ASSIST_TEXT_BYTES);
    return true;
}

// A line is checked in full before the table is touched, so a bad one changes nothing. The field
// count comes first, because the later checks read f[1] and beyond.
void ParseEntry(int lineNo, char** f, int n, RecordsRecord* out, Problems* p) {
    if (strcmp(f[0], "assisted-stage") == 0 || strcmp(f[0], "assisted-game") == 0) {
        // "assisted-" is nine characters long, so index 9 is the 's' of stage or the 'g' of game.
        bool stage = f[0][9] == 's';
        if (n != 5)
            return Note(p, lineNo, "an %s line has 5 fields (%s <%s> <time-ms> <a|b> <assists>), not %d", f[0], f[0],
                        stage ? "sha-256" : "0..3", n);
        // Means something only for a game line; for a stage it comes from the first hash character
        // and is not used.
        int d = f[1][0] - '0';
        if (stage && !IsSha(f[1]))
            return Note(p, lineNo, "'%.70s' is not a stage's SHA-256 (64 lowercase hex digits)", f[1]);
        if (!stage && (d < 0 || d >= RECORD_DIFFICULTIES || f[1][1]))
            return Note(p, lineNo, "the difficulty '%.40s' is not 0, 1, 2 or 3", f[1]);
        int ms = TimeOf(f[2], stage ? RECORD_STAGE_MS_MAX : RECORD_GAME_MS_MAX, lineNo, p);
        if (ms <= 0) return;
        char slot = SlotOf(f[3], lineNo, p);
        char assists[ASSIST_TEXT_BYTES];
        // The assists are looked at only when the slot was good, which keeps it to one note a
        // line.
        if (!slot || !AssistsOf(f[4], assists, lineNo, p)) return;
        if (!stage) {
            // A stored 0 means no time yet. With 90000 stored, a line of 80000 replaces time, slot
            // and assists together; 90000 again changes nothing.
            if (out->assistedGameMs[d] && out->assistedGameMs[d] <= ms) return;
            out->assistedGameMs[d] = ms;
            out->assistedGameSlot[d] = slot;
            snprintf(out->assistedGameAssists[d], ASSIST_TEXT_BYTES, "%s", assists);
            return;
        }
        StageBoard b = AssistedBoard(out);
        StageRecord* s = FindOn(b, f[1]);
        if (!s) {
            // Only a stage not yet on the board needs room, so a full board still takes a faster
            // time for a stage it has.
            if (*b.count >= RECORD_STAGES_MAX)
                return Note(p, lineNo, "more than %d stages; this one is not read", RECORD_STAGES_MAX);
            s = &b.stages[(*b.count)++];
            snprintf(s->stage, sizeof s->stage, "%s", f[1]);
        } else if (s->timeMs <= ms) {
            return;
        }
        s->timeMs = ms;
        s->slot = slot;
        snprintf(s->assists, sizeof s->assists, "%s", assists);
    } else if (strcmp(f[0], "stage") == 0) {
        if (n != 4) return Note(p, lineNo, "a stage line has 4 fields (stage <sha-256> <time-ms> <a|b>), not %d", n);
        if (!IsSha(f[1]))
            return Note(p, lineNo, "'%.70s' is not a stage's SHA-256 (64 lowercase hex digits)", f[1]);
        int ms = TimeOf(f[2], RECORD_STAGE_MS_MAX, lineNo, p);
        if (ms <= 0) return;
        char slot = SlotOf(f[3], lineNo, p);
        if (!slot) return;
        StageRecord* s = FindIn(out, f[1]);
        if (!s) {
            if (out->stageCount >= RECORD_STAGES_MAX)
                return Note(p, lineNo, "more than %d stages; this one is not read", RECORD_STAGES_MAX);
            s = &out->stages[out->stageCount++];
            snprintf(s->stage, sizeof s->stage, "%s", f[1]);
        } else if (s->timeMs <= ms) {
            return;  // given twice: the faster stands
        }
        // Time and slot are taken from the same line, so the slot keeps naming the run file that
        // belongs to this time.
        s->timeMs = ms;
        s->slot = slot;
    } else if (strcmp(f[0], "game") == 0) {
        if (n != 4) return Note(p, lineNo, "a game line has 4 fields (game <0..3> <time-ms> <a|b>), not %d", n);
        // The digit is checked before it serves as an index into gameMs; a second character, as in
        // "12", is refused too.
        if (f[1][0] < '0' || f[1][0] >= '0' + RECORD_DIFFICULTIES || f[1][1])
            return Note(p, lineNo, "the difficulty '%.40s' is not 0, 1, 2 or 3", f[1]);
        int d = f[1][0] - '0';
        int ms = TimeOf(f[2], RECORD_GAME_MS_MAX, lineNo, p);
        if (ms <= 0) return;
        char slot = SlotOf(f[3], lineNo, p);
        if (!slot) return;
        if (out->gameMs[d] && out->gameMs[d] <= ms) return;
        out->gameMs[d] = ms;
        out->gameSlot[d] = slot;
    } else {
        Note(p, lineNo, "'%.40s' is not an entry (stage or game)", f[0]);
    }
}

// The parse, also saying whether the first line shut the whole file out.
int Parse(const char* text, RecordsRecord* out, char* why, int whySize, bool* headerBad) {
    // Clearing first means that a bad header leaves the caller an empty set.
    memset(out, 0, sizeof *out);
    if (why && whySize > 0) why[0] = 0;
    *headerBad = false;
    Problems p = {0, why, whySize};
    int lineNo = 0;
    const char* at = text;
    while (*at) {
        const char* end = strchr(at, '\n');
        size_t len = end ? static_cast<size_t>(end - at) : strlen(at);
        ++lineNo;
        char line[LINE_BYTES];
        char* f[FIELDS_MAX] = {};
        int n = -1;  // -1: too long to read
        // A line that is too long is dropped whole, never read in pieces; n stays -1 to mark it.
        if (len < sizeof line) {
            memcpy(line, at, len);
            line[len] = 0;
            n = Fields(line, f);
        }
        // Moves on before any of the continue statements below, which would otherwise read the
        // same line forever.
        at += len;
        if (*at == '\n') ++at;

        if (lineNo == 1) {
            if (n == 2 && strcmp(f[0], HEADER_WORD) == 0 && strcmp(f[1], HEADER_VERSION) == 0) continue;
            *headerBad = true;
            if (n < 0) Note(&p, 1, "the first line is longer than %d bytes, not \"tovak-records 1\"", LINE_BYTES - 1);
            else if (n == 0) Note(&p, 1, "the first line is empty, not \"tovak-records 1\"");
            else {
                char first[LINE_BYTES];
                // Fields has put zero bytes into line, so the message is taken from the text. The
                // copy fits, because n above 0 means len was below LINE_BYTES.
                memcpy(first, text, len);  // as written, not split
                first[len] = 0;
                if (len && first[len - 1] == '\r') first[len - 1] = 0;
                Note(&p, 1, "the first line '%.60s' is not \"tovak-records 1\"", first);
            }
            continue;
        }
        // A comment line that is too long has n at -1 and so counts as bad.
        if (n == 0 || (n > 0 && f[0][0] == '#')) continue;
        if (*headerBad) {
            ++p.count;  // nothing after a bad first line is read
        } else if (n < 0) {
            Note(&p, lineNo, "the line is longer than %d bytes", LINE_BYTES - 1);
        } else {
            ParseEntry(lineNo, f, n, out, &p);
        }
    }
    return p.count;
}

int LineOfByte(const char* text, int at) {
    int line = 1;
    for (int i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
}

}  // namespace

int ParseRecords(const char* text, RecordsRecord* out, char* why, int whySize) {
    bool headerBad;
    return Parse(text, out, why, whySize, &headerBad);
}

// snprintf returns the length it wanted, so n can pass size. With size 100 and n at 90, a line of
// 80 makes n 170; the loops then stop before size - n could go negative, and the result is -1.
int FormatRecords(const RecordsRecord& r, char* out, int size) {
    int n = snprintf(out, size,
                     "%s %s\n"
                     "# Best times in milliseconds; a or b names the run file that holds the run.\n",
                     HEADER_WORD, HEADER_VERSION);
    // Held to the array's length, so a count that is too high can't lead the loop past the end.
    int count = r.stageCount < RECORD_STAGES_MAX ? r.stageCount : RECORD_STAGES_MAX;
    for (int i = 0; i < count && n >= 0 && n < size; ++i)
        n += snprintf(out + n, size - n, "stage %s %d %c\n", r.stages[i].stage, r.stages[i].timeMs, r.stages[i].slot);
    for (int d = 0; d < RECORD_DIFFICULTIES && n >= 0 && n < size; ++d)
        if (r.gameMs[d] > 0) n += snprintf(out + n, size - n, "game %d %d %c\n", d, r.gameMs[d], r.gameSlot[d]);
    // Assisted play after the rest, so a file without it reads as before.
    count = r.assistedStageCount < RECORD_STAGES_MAX ? r.assistedStageCount : RECORD_STAGES_MAX;
    for (int i = 0; i < count && n >= 0 && n < size; ++i)
        n += snprintf(out + n, size - n, "assisted-stage %s %d %c %s\n", r.assistedStages[i].stage,
                      r.assistedStages[i].timeMs, r.assistedStages[i].slot, r.assistedStages[i].assists);
    for (int d = 0; d < RECORD_DIFFICULTIES && n >= 0 && n < size; ++d)
        if (r.assistedGameMs[d] > 0)
            n += snprintf(out + n, size - n, "assisted-game %d %d %c %s\n", d, r.assistedGameMs[d],
                          r.assistedGameSlot[d], r.assistedGameAssists[d]);
    return n >= 0 && n < size ? n : -1;
}

// Starts from an empty table each time, so calling it again drops any offers that were not saved.
void LoadRecords(void) {
    memset(&Records, 0, sizeof Records);
    fileState.loaded = 1;
    fileState.loadedBad = 0;
    fileState.badKept = 0;
    char* text = fileState.text;
    int got = ReadPlayerFile(PLAYER_DATA, RECORDS_FILE, text, FILE_BYTES);
    if (got < 0) {
        // Unreadable (or too long): no records, and the file is kept aside
        // before a save replaces it.
        fileState.loadedBad = 1;
        fprintf(stderr, "tovak-action: %s; no records are read from it\n", PlatformError());
        return;
    }
    // Nothing to read is not a bad file: the table stays empty and the first save has nothing to
    // put aside.
    if (got == 0) return;
    char why[300];
    bool headerBad;
    int bad = Parse(text, &Records, why, sizeof why, &headerBad);
    // Parse stops at the first zero byte. If 500 bytes were read and strlen gives 120, the rest
    // was not seen, which must count as a problem.
    int readTo = static_cast<int>(strlen(text));
    if (readTo < got) {
        // A zero byte ends the text early: what follows it is lost unless
        // the file is kept aside.
        if (bad == 0) snprintf(why, sizeof why, "line %d: a zero byte; the rest of the file is not read",
                               LineOfByte(text, readTo));
        ++bad;
    }
    if (bad == 0) return;
    fileState.loadedBad = 1;
    const char* path = PlayerFilePath(PLAYER_DATA, RECORDS_FILE);
    const char* outcome = headerBad ? "none of its entries is read" : "the good entries are kept";
    // The message shows only the first problem, so the others are given as bad - 1.
    if (bad > 1)
        fprintf(stderr, "tovak-action: %s: %s (and %d more bad lines); %s\n", path, why, bad - 1, outcome);
    else
        fprintf(stderr, "tovak-action: %s: %s; %s\n", path, why, outcome);
}

int SaveRecords(char* why, int whySize) {
    if (!fileState.loaded) {
        Say(why, whySize, "%s: the records were not read yet, so saving would replace them",
            PlayerFilePath(PLAYER_DATA, RECORDS_FILE));
        return -1;
    }
    char* text = fileState.text;
    // Must come before the write, which would replace the only copy of the lines that could not be
    // read.
    if (fileState.loadedBad && !fileState.badKept) {
        if (KeepBadPlayerFile(PLAYER_DATA, RECORDS_FILE) != 0) {
            Say(why, whySize, "%s", PlatformError());
            // Gone since the load: nothing is left to keep.
            if (ReadPlayerFile(PLAYER_DATA, RECORDS_FILE, text, FILE_BYTES) != 0) return -1;
        }
        // Set before the write, so if that fails the next save does not try to keep the file aside
        // again.
        fileState.badKept = 1;
    }
    // Reuses the buffer the file was loaded into; its old contents are no longer needed, as the
    // entries are in Records.
    int n = FormatRecords(Records, text, FILE_BYTES);
    if (n < 0) {
        Say(why, whySize, "records too long to write");
        return -1;
    }
    if (WritePlayerFile(PLAYER_DATA, RECORDS_FILE, text, n) != 0) {
        Say(why, whySize, "%s", PlatformError());
        return -1;
    }
    return 0;
}

// The pointer looks into Records, so a later offer can change what it shows and a new load clears
// it.
const StageRecord* FindStageRecord(const char* stageSha) {
    return stageSha ? FindIn(&Records, stageSha) : nullptr;
}

// Stored times are at least 1, so 0 can only mean that there is no best.
int StageBestMs(const char* stageSha) {
    const StageRecord* s = FindStageRecord(stageSha);
    return s ? s->timeMs : 0;
}

namespace {

int OfferOn(StageBoard b, const char* stageSha, int timeMs, const char* assists) {
    // The same limits as in the parser, so that a time accepted here can be read back from the
    // file.
    if (!IsSha(stageSha) || timeMs < 1 || timeMs > RECORD_STAGE_MS_MAX) return -1;
    StageRecord* s = FindOn(b, stageSha);
    if (s && s->timeMs <= timeMs) return 0;
    if (!s) {
        if (*b.count >= RECORD_STAGES_MAX) return -1;
        s = &b.stages[(*b.count)++];
        snprintf(s->stage, sizeof s->stage, "%s", stageSha);
        s->slot = 'b';  // flipped to 'a' below
    }
    s->timeMs = timeMs;
    // A stage's first best turns the 'b' set above into 'a', the next gives 'b', then 'a' again.
    // The previous best's run file is thus not the one the new record names.
    s->slot = s->slot == 'a' ? 'b' : 'a';
    snprintf(s->assists, sizeof s->assists, "%s", assists);
    return 1;
}

}  // namespace

int OfferStageTime(const char* stageSha, int timeMs) { return OfferOn(PlainBoard(&Records), stageSha, timeMs, ""); }

const StageRecord* FindAssistedStageRecord(const char* stageSha) {
    return stageSha ? FindOn(AssistedBoard(&Records), stageSha) : nullptr;
}

int OfferAssistedStageTime(const char* stageSha, int timeMs, const AssistRecord& assists) {
    // Refused here because the parser takes an assisted line without assists as bad, and the
    // record would be lost at the next load.
    if (!AnyAssist(assists)) return -1;
    char text[ASSIST_TEXT_BYTES];
    FormatAssists(assists, text, sizeof text);
    return OfferOn(AssistedBoard(&Records), stageSha, timeMs, text);
}

int OfferAssistedGameTime(int difficulty, int timeMs, const AssistRecord& assists) {
    if (!AnyAssist(assists) || difficulty < 0 || difficulty >= RECORD_DIFFICULTIES || timeMs < 1 ||
        timeMs > RECORD_GAME_MS_MAX)
        return -1;
    // These refer to the table's own entries, so the assignments below change Records.
    int& best = Records.assistedGameMs[difficulty];
    char& slot = Records.assistedGameSlot[difficulty];
    if (best && best <= timeMs) return 0;
    // Must come before best is set, since it asks whether there was a best: none gives 'a', a best
    // in 'a' gives 'b', and one in 'b' gives 'a'.
    slot = best && slot == 'a' ? 'b' : 'a';
    best = timeMs;
    FormatAssists(assists, Records.assistedGameAssists[difficulty], ASSIST_TEXT_BYTES);
    return 1;
}

// The extra word keeps an assisted run from overwriting the plain one for the same stage and slot.
// The full name takes 85 bytes with its zero byte.
void AssistedStageRunName(const char* stageSha, char slot, char* out, int size) {
    snprintf(out, size, "best-assisted-%s-%c.run", stageSha, slot);
}

// Difficulty 2, slot 'b', stage 3 gives "game-assisted-2-b-stage3.run".
void AssistedGameRunName(int difficulty, char slot, int stageNumber, char* out, int size) {
    snprintf(out, size, "game-assisted-%d-%c-stage%d.run", difficulty, slot, stageNumber);
}

int OfferGameTime(int difficulty, int timeMs) {
    if (difficulty < 0 || difficulty >= RECORD_DIFFICULTIES || timeMs < 1 || timeMs > RECORD_GAME_MS_MAX) return -1;
    if (Records.gameMs[difficulty] && Records.gameMs[difficulty] <= timeMs) return 0;
    // The slot is chosen while gameMs still holds the old time; after the next line a first record
    // would look like a second one.
    Records.gameSlot[difficulty] = Records.gameMs[difficulty] && Records.gameSlot[difficulty] == 'a' ? 'b' : 'a';
    Records.gameMs[difficulty] = timeMs;
    return 1;
}

// With a 64-digit hash the name needs 76 bytes including the zero byte; a smaller buffer gets it
// cut short, with no error returned.
void StageRunName(const char* stageSha, char slot, char* out, int size) {
    snprintf(out, size, "best-%s-%c.run", stageSha, slot);
}

// The stage number gives each stage of a game its own file, while all of them share the record's
// one slot letter.
void GameRunName(int difficulty, char slot, int stageNumber, char* out, int size) {
    snprintf(out, size, "game-%d-%c-stage%d.run", difficulty, slot, stageNumber);
}
