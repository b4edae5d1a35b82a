/*
 * Turns a recorded run into plain text and back. For writing, FormatRun sends the header and each
 * section through Put into the caller's buffer, packing passes that repeat into counted lines. For
 * reading, ParseRun moves one Reader through the text in the same section order. Clock and
 * position lines hold steps, so the header with its start tick, start position and pass count must
 * be read before them. The caller's error text doubles as the reader's failure flag: it is empty
 * until Fail writes to it, and the parsing loops test it after taking a line.
 */
#include "profile/run_file.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kOutcomeNames[OUTCOME_COUNT] = {"unfinished", "clear", "miss", "time-up", "restart", "quit"};
// ReadCounted sizes its number arrays from this as well, one count plus this many steps, so a
// clock line with a longer cycle is refused on reading.
const int MAX_CYCLE = 4;  // the clock's steps repeat in cycles this long at most (33, 33, 34)
const int PLAY_CLOCK_READS = 2;

// ---- writing ----

struct Writer {
    char* out;
    // Counts the closing zero byte too, so the text itself can be at most size - 1 long.
    int size;
    int length;  // -1 once it ran out
};

// Appends at the current length. After one piece fails to fit, later calls return at once, so
// callers can chain them unchecked and look at length only at the end.
void Put(Writer* w, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Put(Writer* w, const char* format, ...) {
    if (w->length < 0) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(w->out + w->length, w->size - w->length, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, without the zero byte. With 10 bytes left a piece of
    // 9 fits, while one of 10 has lost its last character and counts as run out.
    w->length = n < 0 || n >= w->size - w->length ? -1 : w->length + n;
}

// The first clock read of a pass minus that of the pass before. Pass 0 is measured from startTick,
// which is also where ParseRun starts its sum, so the readings come back exact.
int Step(const RunRecord& run, int i) {
    int before = i == 0 ? run.start.startTick : run.passes[i - 1].reads.clock[0];
    return run.passes[i].reads.clock[0] - before;
}

void PutInputs(Writer* w, const RunRecord& run) {
    Put(w, "inputs:\n");
    for (int i = 0; i < run.passCount;) {
        const PassReads& r = run.passes[i].reads;
        // A run is at least its own first pass, so i moves on each time round and the outer loop
        // ends.
        int n = 1;
        while (i + n < run.passCount && run.passes[i + n].reads.pad == r.pad &&
               run.passes[i + n].reads.escape == r.escape)
            ++n;
        // The pad word is in hex because ParseRun reads the second number of this section in base
        // 16.
        Put(w, "%d %x %d\n", n, static_cast<unsigned>(r.pad), r.escape);
        i += n;
    }
}

// How many passes from i step as the cycle of the L steps from i does.
int CycleCovers(const RunRecord& run, int i, int cycle) {
    // A cycle that would reach past the last pass covers nothing, so PutClock cannot choose it and
    // Step is not asked for a pass beyond the end.
    if (i + cycle > run.passCount) return 0;
    // The first passes define the pattern and so match it by themselves. For steps 33 33 34 33 33
    // 34 33, a cycle of 3 covers all 7 passes, a cycle of 1 or 2 stops after 2, and a cycle of 4
    // after 5.
    int n = cycle;
    while (i + n < run.passCount && Step(run, i + n) == Step(run, i + n % cycle)) ++n;
    return n;
}

// Greedy: from each position it takes the cycle that covers the most passes. The seven steps 33 33
// 34 33 33 34 33 become the single line "7 33 33 34"; the count need not be a multiple of the
// cycle.
void PutClock(Writer* w, const RunRecord& run) {
    Put(w, "clock:\n");
    for (int i = 0; i < run.passCount;) {
        // A cycle of one covers at least pass i itself, so covered is 1 or more and the loop
        // advances.
        int best = 1, covered = CycleCovers(run, i, 1);
        for (int cycle = 2; cycle <= MAX_CYCLE; ++cycle) {
            int c = CycleCovers(run, i, cycle);
            // Only a strictly longer cover wins, so on a tie the shorter cycle stays and a steady
            // clock is written with a single step.
            if (c > covered) best = cycle, covered = c;
        }
        Put(w, "%d", covered);
        for (int k = 0; k < best; ++k) Put(w, " %d", Step(run, i + k));
        Put(w, "\n");
        i += covered;
    }
    Put(w, "late-reads:\n");
    // Sparse, unlike the other clock lines: a pass left out has two equal reads, which is what
    // ParseRun assumes before it reaches this section.
    for (int i = 0; i < run.passCount; ++i) {
        const PassReads& r = run.passes[i].reads;
        if (r.clock[1] != r.clock[0]) Put(w, "%d %d\n", i, r.clock[1] - r.clock[0]);
    }
}

void PutPositions(Writer* w, const RunRecord& run) {
    Put(w, "positions:\n");
    // Steps are taken in long long: a coordinate saturated by a long stop
    // and a restart back to the start can be a whole int range apart.
    long long x = run.start.startX, y = run.start.startY;
    for (int i = 0; i < run.passCount;) {
        long long dx = run.passes[i].x - x, dy = run.passes[i].y - y;
        // The run goes on while each pass moves by the same dx and dy from the pass just before
        // it, not from the start of the run.
        int n = 1;
        while (i + n < run.passCount &&
               static_cast<long long>(run.passes[i + n].x) - run.passes[i + n - 1].x == dx &&
               static_cast<long long>(run.passes[i + n].y) - run.passes[i + n - 1].y == dy)
            ++n;
        Put(w, "%d %lld %lld\n", n, dx, dy);
        i += n;
        // The next run's first step is measured from the last pass of this one, as the reader's
        // running sum expects.
        x = run.passes[i - 1].x;
        y = run.passes[i - 1].y;
    }
}

// ---- reading ----

struct Reader {
    const char* at;
    const char* end;
    // The number of the line last taken, counted from 1; Fail puts it in front of its message.
    int line;
    // The current line, closed with a zero byte. ReadHeader cuts it in place, so it holds good
    // only until the next NextLine.
    char text[256];
    // The caller's buffer. NextLine reports an overlong line only here, which is why its callers
    // test why[0].
    char* why;
    int whySize;
};

// Returns false so that a bool function can report and leave in one statement; ParseRun uses the
// comma operator to return -1 instead.
bool Fail(Reader* r, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool Fail(Reader* r, const char* format, ...) {
    char what[200];
    va_list args;
    va_start(args, format);
    vsnprintf(what, sizeof what, format, args);
    va_end(args);
    snprintf(r->why, r->whySize, "line %d: %s", r->line, what);
    return false;
}

// The next line, without its end (LF or CR LF); false at the end of the text.
bool NextLine(Reader* r) {
    if (r->at >= r->end) {
        // The line that is not there is counted too, so a message about a file that ends early
        // names the place where more was expected.
        ++r->line;
        return false;
    }
    const char* start = r->at;
    while (r->at < r->end && *r->at != '\n') ++r->at;
    size_t n = r->at - start;
    // Steps over the LF only when one was found; the last line may end without it.
    if (r->at < r->end) ++r->at;
    if (n > 0 && start[n - 1] == '\r') --n;
    ++r->line;
    // 255 bytes still fit beside the zero byte; 256 do not.
    if (n >= sizeof r->text) {
        r->text[0] = 0;
        // True although it failed: false would read as the end of the text, and the caller would
        // replace this message with its own.
        return Fail(r, "line longer than %d bytes", static_cast<int>(sizeof r->text) - 1), true;
    }
    memcpy(r->text, start, n);
    r->text[n] = 0;
    // Left as it is, the text would seem to end at the zero byte, and a line starting with one
    // would pass for a blank line after "end".
    if (memchr(r->text, 0, n)) r->text[0] = 1;  // a zero byte: nothing will match
    return true;
}

// Whole numbers of a line, exactly `count` of them, each within its range.
bool Numbers(Reader* r, const char* text, long long* out, int count, const long long* low, const long long* high,
             int base0 = 10) {
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        while (*p == ' ') ++p;
        if (!*p) return Fail(r, "%d numbers expected, found %d", count, i);
        // base0 applies to the second number only: the pad word of an input line or the digest of
        // a state line. Counts and pass numbers stay decimal.
        int base = i == 1 ? base0 : 10;
        char* end = nullptr;
        // strtoll leaves errno alone when it succeeds, so an old ERANGE would make a good number
        // look like an overflow.
        errno = 0;
        long long v = strtoll(p, &end, base);
        // A number has to stop at a space or at the end of the line, so "12x" is refused and not
        // taken as 12.
        if (end == p || (*end && *end != ' ') || errno == ERANGE)
            return Fail(r, "'%.40s' is not a number", p);
        if (v < low[i] || v > high[i]) return Fail(r, "%lld is out of range (%lld to %lld)", v, low[i], high[i]);
        out[i] = v;
        p = end;
    }
    while (*p == ' ') ++p;
    if (*p) return Fail(r, "more than %d numbers", count);
    return true;
}

bool Number(Reader* r, const char* text, long long low, long long high, long long* out) {
    // The addresses of the two limits serve as arrays of one element.
    return Numbers(r, text, out, 1, &low, &high);
}

// Ties a header key to the int it fills. The inclusive range is checked in long long before the
// value is narrowed.
struct HeaderRow {
    const char* key;
    int* field;
    long long low, high;
};

// Takes the keys in any order, a repeated key overwriting the earlier value, until "inputs:",
// which it consumes. The check for absent lines comes after the loop.
bool ReadHeader(Reader* r, RunRecord* run) {
    RunStart& s = run->start;
    const long long BIG = 2147483647LL;
    // Ranges the game itself keeps to, so a stranger's file cannot start
    // a replay where a counter would overflow.
    const long long SCORES = 10000000;
    const long long FRAMES = 1000000000;
    const HeaderRow numbers[] = {
        {"stage-number", &s.stageNumber, 1, 10},
        {"difficulty", &s.difficulty, 0, 3},
        {"lives", &s.lives, 1, 100},
        {"score", &s.score, 0, SCORES},
        {"stage-start-score", &s.stageStartScore, 0, SCORES},
        {"retry-penalty", &s.retryPenalty, 0, SCORES},
        {"restart-applied", &s.restartApplied, 0, 1},
        {"jump-latch", &s.jumpLatch, 0, 1},
        {"fire-latch", &s.fireLatch, 0, 1},
        {"frame-counter", &s.frameCounter, 0, FRAMES},
        {"scene-entry-tick", &s.sceneEntryTick, 0, BIG},
        {"game-over-latch", &s.gameOverLatch, 0, FRAMES},
        {"start-tick", &s.startTick, 0, BIG},
        {"passes", &run->passCount, 1, BIG},
        {"time-ms", &run->timeMs, 0, BIG},
    };
    const int NUMBER_ROWS = sizeof numbers / sizeof numbers[0];
    // One flag for each table row, then five for the keys handled by hand. The assists line has no
    // flag because it is optional; start was cleared beforehand.
    bool seen[NUMBER_ROWS + 5] = {};
    enum { SEEN_GAME = NUMBER_ROWS, SEEN_STAGE, SEEN_COUNTDOWN, SEEN_POSITION, SEEN_OUTCOME };
    while (true) {
        if (!NextLine(r)) return Fail(r, "the file ends in its header");
        if (r->why[0]) return false;
        if (strcmp(r->text, "inputs:") == 0) break;
        char* colon = strstr(r->text, ": ");
        if (!colon) return Fail(r, "'%.40s' is not a \"key: value\" line", r->text);
        *colon = 0;
        const char* key = r->text;
        const char* value = colon + 2;
        int row = -1;
        for (int i = 0; i < NUMBER_ROWS; ++i)
            if (strcmp(key, numbers[i].key) == 0) row = i;
        // Long enough for the countdown, the longest list of numbers in the header.
        long long v[RUN_COUNTDOWN];
        if (row >= 0) {
            if (!Number(r, value, numbers[row].low, numbers[row].high, v)) return false;
            // The table allows any int here so that a run that is too long gets a message naming
            // the limit. This cap keeps later writes inside the passes array.
            if (numbers[row].field == &run->passCount && v[0] > RUN_MAX_PASSES)
                return Fail(r, "passes: %lld is more than the %d a run can hold", v[0], RUN_MAX_PASSES);
            *numbers[row].field = static_cast<int>(v[0]);
            seen[row] = true;
        } else if (strcmp(key, "game") == 0) {
            if (strlen(value) == 0 || strlen(value) >= sizeof s.game) return Fail(r, "game: not a version");
            snprintf(s.game, sizeof s.game, "%s", value);
            seen[SEEN_GAME] = true;
        } else if (strcmp(key, "stage") == 0) {
            if (strlen(value) != 64 || strspn(value, "0123456789abcdef") != 64)
                return Fail(r, "stage: not a SHA-256 in 64 lower-case hex digits");
            snprintf(s.stage, sizeof s.stage, "%s", value);
            seen[SEEN_STAGE] = true;
        } else if (strcmp(key, "countdown") == 0) {
            long long low[RUN_COUNTDOWN], high[RUN_COUNTDOWN];
            for (int i = 0; i < RUN_COUNTDOWN; ++i) low[i] = 0, high[i] = FRAMES;
            if (!Numbers(r, value, v, RUN_COUNTDOWN, low, high)) return false;
            for (int i = 0; i < RUN_COUNTDOWN; ++i) s.countdown[i] = static_cast<int>(v[i]);
            seen[SEEN_COUNTDOWN] = true;
        } else if (strcmp(key, "start-position") == 0) {
            long long low[2] = {-1000000, -1000000}, high[2] = {1000000, 1000000};
            if (!Numbers(r, value, v, 2, low, high)) return false;
            s.startX = static_cast<int>(v[0]);
            s.startY = static_cast<int>(v[1]);
            seen[SEEN_POSITION] = true;
        } else if (strcmp(key, "outcome") == 0) {
            // -1 marks that no name matched; it is turned into a failure before the header is
            // accepted.
            run->outcome = -1;
            for (int i = 0; i < OUTCOME_COUNT; ++i)
                if (strcmp(value, kOutcomeNames[i]) == 0) run->outcome = i;
            if (run->outcome < 0) return Fail(r, "outcome: '%.40s' is not an outcome", value);
            seen[SEEN_OUTCOME] = true;
        } else if (strcmp(key, "assists") == 0) {
            char bad[120];
            if (ParseAssists(value, &s.assists, bad, sizeof bad) != 0) return Fail(r, "assists: %s", bad);
        } else {
            return Fail(r, "unknown header '%.40s'", key);
        }
    }
    // In the order of the SEEN_ values, because the index is taken from the flag's position after
    // the table rows.
    const char* names[] = {"game", "stage", "countdown", "start-position", "outcome"};
    for (int i = 0; i < NUMBER_ROWS + 5; ++i)
        if (!seen[i]) return Fail(r, "the header has no '%s' line", i < NUMBER_ROWS ? numbers[i].key : names[i - NUMBER_ROWS]);
    return true;
}

// Lines of "count ..." until `next`, their counts adding up to the passes.
template <typename Apply>
bool ReadCounted(Reader* r, const char* next, int passes, int values, int base1, Apply apply) {
    // The section is told by values and base1: 3 with 16 is inputs, -1 is clock, 3 with 10 is
    // positions. The line equal to next is consumed, leaving the reader at the following section.
    int done = 0;
    while (true) {
        if (!NextLine(r)) return Fail(r, "the file ends before '%s'", next);
        if (r->why[0]) return false;
        if (strcmp(r->text, next) == 0) break;
        long long v[1 + MAX_CYCLE];
        // A count of zero is refused, so each accepted line moves done forward.
        long long low[1 + MAX_CYCLE] = {1, -100000, -100000, -100000, -100000};
        long long high[1 + MAX_CYCLE] = {RUN_MAX_PASSES, 100000, 100000, 100000, 100000};
        int count = values;
        if (values < 0) {  // a clock line: 1 to MAX_CYCLE steps
            count = 1;
            // Counts the words after the first by the spaces in front of them: "7 33 33 34" has
            // three, giving a count of 4.
            for (const char* p = r->text; *p; ++p)
                if (*p == ' ' && p[1] && p[1] != ' ') ++count;
            if (count < 2 || count > 1 + MAX_CYCLE) return Fail(r, "a count and 1 to %d steps expected", MAX_CYCLE);
            // A process stopped mid-attempt (Ctrl+Z) comes back with a
            // step as long as the stop: any step the clock can hold.
            for (int i = 1; i < count; ++i) low[i] = 0, high[i] = 0x7FFFFFFF;
        }
        if (base1 == 16) low[1] = 0, high[1] = 0x7FFFFFFF;
        // Escape is a flag, 0 or 1.
        if (values == 3 && base1 == 16) low[2] = 0, high[2] = 1;
        // A position's step follows the clock's: a pass after a long stop
        // may move the player as far as a coordinate can go.
        if (values == 3 && base1 == 10)
            for (int i = 1; i < 3; ++i) low[i] = -0xFFFFFFFFLL, high[i] = 0xFFFFFFFFLL;
        if (!Numbers(r, r->text, v, count, low, high, base1)) return false;
        // Checked before apply runs, so its writes stay below passes.
        if (v[0] > passes - done) return Fail(r, "more passes than the header's %d", passes);
        apply(done, static_cast<int>(v[0]), v, count);
        done += static_cast<int>(v[0]);
    }
    if (done != passes) return Fail(r, "%d passes here, the header says %d", done, passes);
    return true;
}

}  // namespace

// An unknown outcome is written as "?", which ReadHeader refuses, as it matches none of the names.
const char* RunOutcomeName(int outcome) {
    return outcome >= 0 && outcome < OUTCOME_COUNT ? kOutcomeNames[outcome] : "?";
}

int FormatRun(const RunRecord& run, char* out, int size) {
    Writer w = {out, size, 0};
    const RunStart& s = run.start;
    Put(&w, "tovak-run %d\ngame: %s\nstage: %s\nstage-number: %d\ndifficulty: %d\nlives: %d\nscore: %d\n",
        RUN_FORMAT_VERSION, s.game, s.stage, s.stageNumber, s.difficulty, s.lives, s.score);
    Put(&w, "stage-start-score: %d\nretry-penalty: %d\nrestart-applied: %d\njump-latch: %d\nfire-latch: %d\n",
        s.stageStartScore, s.retryPenalty, s.restartApplied, s.jumpLatch, s.fireLatch);
    Put(&w, "countdown:");
    for (int c : s.countdown) Put(&w, " %d", c);
    Put(&w, "\nframe-counter: %d\nscene-entry-tick: %d\ngame-over-latch: %d\n", s.frameCounter, s.sceneEntryTick,
        s.gameOverLatch);
    Put(&w, "start-tick: %d\nstart-position: %d %d\n", s.startTick, s.startX, s.startY);
    // The line is left out for an unassisted run; the reader then keeps the zeroed assists.
    if (AnyAssist(s.assists)) {
        char assists[ASSIST_TEXT_BYTES];
        FormatAssists(s.assists, assists, sizeof assists);
        Put(&w, "assists: %s\n", assists);
    }
    Put(&w, "passes: %d\noutcome: %s\ntime-ms: %d\n", run.passCount, RunOutcomeName(run.outcome), run.timeMs);
    // The inputs must follow the header directly, since their title is what ends the header for
    // ReadHeader.
    PutInputs(&w, run);
    PutClock(&w, run);
    PutPositions(&w, run);
    Put(&w, "states:\n");
    for (int i = 0; i < run.passCount; ++i)
        if (run.passes[i].hasState) Put(&w, "%d %08x\n", i, run.passes[i].state);
    Put(&w, "end\n");
    if (w.length >= 0) out[w.length] = 0;
    return w.length;
}

// On failure the record may be half filled, so it can be used only after a return of 0.
int ParseRun(const char* text, int length, RunRecord* run, char* why, int whySize) {
    memset(&run->start, 0, sizeof run->start);
    run->passCount = 0;
    // Must be emptied before the first read, or old text in the buffer would look like a failure.
    why[0] = 0;
    Reader r = {text, text + length, 0, {}, why, whySize};
    if (!NextLine(&r) || r.why[0]) return r.why[0] ? -1 : (Fail(&r, "an empty file, not a run"), -1);
    int version = 0;
    char extra = 0;
    // The extra %c catches whatever follows the number: "tovak-run 1x" converts two items and is
    // refused.
    if (sscanf(r.text, "tovak-run %d%c", &version, &extra) != 1)
        return Fail(&r, "not a run file (it should begin with \"tovak-run %d\")", RUN_FORMAT_VERSION), -1;
    if (version != RUN_FORMAT_VERSION)
        return Fail(&r, "run format %d; this game reads format %d", version, RUN_FORMAT_VERSION), -1;
    if (!ReadHeader(&r, run)) return -1;
    int passes = run->passCount;
    // Clears just the passes this run has; entries beyond passCount keep their old contents.
    for (int i = 0; i < passes; ++i) {
        RunPass& p = run->passes[i];
        memset(&p, 0, sizeof p);
        // The read counts are not in the text; each pass gets the same fixed ones.
        p.reads.clockReads = PLAY_CLOCK_READS;
        p.reads.padReads = 1;
        p.reads.keyReads = 1;
    }
    bool ok = ReadCounted(&r, "clock:", passes, 3, 16, [&](int from, int n, const long long* v, int) {
        for (int i = from; i < from + n; ++i) {
            run->passes[i].reads.pad = static_cast<int>(v[1]);
            run->passes[i].reads.escape = static_cast<int>(v[2]);
        }
    });
    if (!ok) return -1;
    // Summed in long long, since steps that each fit an int can add up past it.
    long long tick = run->start.startTick;
    bool clockWraps = false;
    ok = ReadCounted(&r, "late-reads:", passes, -1, 10, [&](int from, int n, const long long* v, int count) {
        for (int i = 0; i < n; ++i) {
            // Deals the steps out in turn. From tick 1000, "7 33 33 34" gives 1033, 1066, 1100,
            // 1133 and so on.
            tick += v[1 + i % (count - 1)];
            // Only noted here and refused after the section. The limit lies 65535 below the
            // largest int, so adding a late read of up to 1000 ms cannot overflow.
            clockWraps = clockWraps || tick > 0x7FFF0000LL;
            run->passes[from + i].reads.clock[0] = static_cast<int>(tick & 0x7FFFFFFF);
            run->passes[from + i].reads.clock[1] = run->passes[from + i].reads.clock[0];
        }
    });
    if (!ok) return -1;
    if (clockWraps) return Fail(&r, "the clock runs past what the game's millisecond clock can hold"), -1;
    while (true) {
        if (!NextLine(&r)) return Fail(&r, "the file ends before 'positions:'"), -1;
        if (r.why[0]) return -1;
        if (strcmp(r.text, "positions:") == 0) break;
        long long v[2], low[2] = {0, 0}, high[2] = {passes - 1, 1000};
        if (!Numbers(&r, r.text, v, 2, low, high)) return -1;
        run->passes[v[0]].reads.clock[1] = run->passes[v[0]].reads.clock[0] + static_cast<int>(v[1]);
    }
    long long x = run->start.startX, y = run->start.startY;
    int strayPass = -1;
    ok = ReadCounted(&r, "states:", passes, 3, 10, [&](int from, int n, const long long* v, int) {
        // Stops at the first pass outside the int range, before a later step could bring the sum
        // back and hide it.
        for (int i = from; i < from + n && strayPass < 0; ++i) {
            x += v[1];
            y += v[2];
            if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) strayPass = i;
            run->passes[i].x = static_cast<int>(x);
            run->passes[i].y = static_cast<int>(y);
        }
    });
    if (!ok) return -1;
    // Passes are counted from 1 in this message, while the file's own lists count from 0.
    if (strayPass >= 0) return Fail(&r, "positions: pass %d lands outside any coordinate", strayPass + 1), -1;
    long long last = -1;
    while (true) {
        if (!NextLine(&r)) return Fail(&r, "the file ends before 'end'"), -1;
        if (r.why[0]) return -1;
        if (strcmp(r.text, "end") == 0) break;
        long long v[2], low[2] = {0, 0}, high[2] = {passes - 1, 0xFFFFFFFFLL};
        if (!Numbers(&r, r.text, v, 2, low, high, 16)) return -1;
        // Must rise strictly, so a pass given twice is refused as well; last starts at -1 to let
        // pass 0 in.
        if (v[0] <= last) return Fail(&r, "pass %lld: the states go in the order of the passes", v[0]), -1;
        last = v[0];
        run->passes[v[0]].hasState = 1;
        run->passes[v[0]].state = static_cast<unsigned>(v[1]);
    }
    // Blank lines after "end" are accepted, any other text is not.
    while (NextLine(&r)) {
        if (r.why[0]) return -1;
        if (r.text[0]) return Fail(&r, "something after 'end'"), -1;
    }
    return 0;
}
