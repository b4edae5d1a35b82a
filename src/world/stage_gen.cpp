#include "world/stage_gen.h"

#include <cstdio>
#include <cstring>

namespace {

const int ROWS = 12;
const int MAX_COLUMNS = 255;
// Columns laid before a module is known not to fit: the widest module
// is well under this.
const int SCRATCH_COLUMNS = MAX_COLUMNS + 40;

// Lengths that, at the pace below, give a clear of about 27 to 40 s and
// keep the proof short: the search grows with every column it must cross.
const int MIN_LENGTH = 136;
const int LENGTH_SPAN = 16;
// Pace is a module's time to cross against a straight dash, in tenths. A
// stage that falls behind this running pace gets only the slow modules
// until it catches up, so no day is a dash with a few things in the way.
// It allows for the flat run-in and run-out, which go at a dash.
const int TARGET_PACE = 18;
const int SLOW_PACE = 13;
// Every so many modules one is picked from all of them, behind the pace or
// not, so tunnels, walls of blocks and ledges still turn up.
const int FREE_PICK_EVERY = 4;
// A run of more than this many columns with nothing to do gets a walker.
const int EMPTY_RUN_LIMIT = 6;
// How high a jump reaches above the floor, in rows: a solid tile there is
// something to climb or duck under.
const int REACH_ROWS = 5;

struct Rng {
    uint64_t state;
};

// splitmix64: small, fast, and the same everywhere.
uint64_t Next(Rng* r) {
    uint64_t z = (r->state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// 0 to n-1.
int Below(Rng* r, int n) { return static_cast<int>(Next(r) % static_cast<uint64_t>(n)); }
int Between(Rng* r, int low, int high) { return low + Below(r, high - low + 1); }

struct Builder {
    char cols[SCRATCH_COLUMNS][ROWS];
    int x;  // next column to lay
    int h;  // ground height in tiles (row 11 is height 1)
    int paced;  // columns laid times their pace
};

void Column(Builder* b, int h) {
    if (b->x >= SCRATCH_COLUMNS) return;
    char* c = b->cols[b->x++];
    for (int r = 0; r < ROWS; ++r) c[r] = r >= ROWS - h ? '1' : '0';
}

int Flat(Builder* b, int n) {
    int start = b->x;
    for (int i = 0; i < n; ++i) Column(b, b->h);
    return start;
}

int Pit(Builder* b, int n) {
    int start = b->x;
    for (int i = 0; i < n; ++i) Column(b, 0);
    return start;
}

int Stand(const Builder* b) { return ROWS - 1 - b->h; }

void Put(Builder* b, int col, int row, char tile) {
    if (row < 0 || row >= ROWS) return;
    while (col >= b->x && b->x < SCRATCH_COLUMNS) Column(b, b->h);
    if (col < SCRATCH_COLUMNS) b->cols[col][row] = tile;
}

void Fill(Builder* b, int c0, int c1, int r0, int r1, char tile) {
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r) Put(b, c, r, tile);
}

// ---- modules: each lays its columns at the cursor

// Flat ground with enemies on it, `gap` columns apart.
void Walkers(Builder* b, int n, char kind, int gap) {
    int c = Flat(b, n);
    for (int dx = gap - 1; dx < n; dx += gap) Put(b, c + dx, Stand(b), kind);
}

void RunModule(Builder* b, Rng* r) { Flat(b, Between(r, 3, 5)); }

void PitModule(Builder* b, Rng* r) {
    Pit(b, Between(r, 2, 4));
    Flat(b, 2);
}

// Risers up to a top, then straight back down to the old ground. The
// shapes are those of the shipped stages, which the prover is known to
// cross quickly: a stranger one can cost a candidate its whole budget.
struct MountainShape {
    int risers[3];
    int count, tread, top;
};
const MountainShape kMountains[] = {
    {{3, 3, 0}, 2, 1, 2}, {{3, 3, 3}, 3, 1, 1}, {{2, 3, 0}, 2, 1, 2}, {{2, 2, 0}, 2, 2, 2}, {{3, 3, 3}, 3, 1, 2},
};

void MountainModule(Builder* b, Rng* r) {
    static const char kEnemies[] = {0, 0, '5', '6'};
    const MountainShape& m = kMountains[Below(r, sizeof kMountains / sizeof kMountains[0])];
    int h0 = b->h;
    for (int k = 0; k < m.count; ++k) {
        b->h += m.risers[k];
        Flat(b, m.tread);
    }
    int t = Flat(b, m.top);
    char enemy = m.top > 1 ? kEnemies[Below(r, 4)] : 0;
    if (enemy) Put(b, t + m.top - 1, Stand(b), enemy);
    b->h = h0;
}

struct StairShape {
    int count, rise, tread;
};
const StairShape kStairs[] = {{2, 2, 3}, {3, 2, 2}, {2, 3, 2}};

// Steps under roofs; with a guard at the back of each when `guard` is set.
void CapStair(Builder* b, const StairShape& shape, char guard) {
    int h0 = b->h;
    for (int k = 0; k < shape.count; ++k) {
        int cc = b->x;
        b->h += shape.rise;
        Flat(b, shape.tread);
        int st = Stand(b);
        for (int dx = 1; dx < shape.tread; ++dx) Put(b, cc + dx, st - 2, '3');
        if (guard) Put(b, cc + shape.tread - 1, st, guard);
    }
    b->h = h0;
}

void CapStairModule(Builder* b, Rng* r) { CapStair(b, kStairs[Below(r, 3)], 0); }
// Guards only on the shipped stages' shape: three treads of three, rising two.
void CapGuardModule(Builder* b, Rng* r) { CapStair(b, StairShape{3, 2, 3}, Below(r, 2) ? '5' : '6'); }

void WalkersModule(Builder* b, Rng* r) { Walkers(b, Between(r, 4, 7), '5', 3); }
void TurretsModule(Builder* b, Rng*) { Walkers(b, 8, '6', 4); }
void WalkingTurretsModule(Builder* b, Rng*) { Walkers(b, 6, '7', 5); }

// A passage one tile high under a band too thick to jump onto.
void Tunnel(Builder* b, int n, const int* dxs, const char* kinds, int count) {
    int c = Flat(b, n);
    int st = Stand(b);
    int top = 6 - (b->h - 1);
    Fill(b, c, c + n - 1, top < 0 ? 0 : top, st - 1, '3');
    for (int i = 0; i < count; ++i) Put(b, c + dxs[i], st, kinds[i]);
}

void TunnelModule(Builder* b, Rng* r) {
    static const int kWalkerDx[] = {3, 6, 7};
    static const int kTurretDx[] = {6};
    static const int kBlockDx[] = {2, 4, 6};
    switch (Below(r, 3)) {
    case 0: Tunnel(b, 8, kWalkerDx, "555", 3); break;
    case 1: Tunnel(b, 8, kTurretDx, "6", 1); break;
    default: Tunnel(b, 8, kBlockDx, "888", 3); break;
    }
}

// A wall of blocks from the floor up: shot through, one block at a time.
void BlockWallModule(Builder* b, Rng*) {
    int c = Flat(b, 4);
    for (int row = 3; row <= Stand(b); ++row) Put(b, c + 2, row, '8');
}

// Shots already in flight when they come into view.
void ShotsModule(Builder* b, Rng*) {
    int c = Flat(b, 5);
    int st = Stand(b);
    Put(b, c + 1, st, '9');
    Put(b, c + 3, st - 2, '9');
    Put(b, c + 4, st, '9');
}

// Flat ground under a floating ledge; the enemies on it walk off it. Some
// ledges carry a clock.
void LedgeModule(Builder* b, Rng* r) {
    int c = Flat(b, 6);
    int row = Stand(b) - Between(r, 3, 4);
    for (int dx = 2; dx <= 5; ++dx) Put(b, c + dx, row, '3');
    if (Below(r, 2)) Put(b, c + 2, row, '4');
    if (Below(r, 3)) {
        Put(b, c + 5, row - 1, '7');
    } else {
        Put(b, c + 4, row - 1, '5');
        Put(b, c + 5, row - 1, '5');
    }
}

// A pit too wide to jump, crossed on blocks.
void StonesModule(Builder* b, Rng*) {
    static const int kStones[][3] = {{1, 9, 2}, {4, 7, 2}, {7, 8, 2}, {10, 6, 2}};
    int c = Pit(b, 12);
    for (const auto& s : kStones)
        for (int k = 0; k < s[2]; ++k) Put(b, c + s[0] + k, s[1], '3');
    Flat(b, 2);
}

struct ModuleRow {
    void (*lay)(Builder*, Rng*);
    int weight;
    int gapAfter;  // flat columns laid after it, at least
    int pace;      // tenths of a dash's time per column, as the prover clears it
};

// Climbs are the backbone, as in the shipped stages; enemy groups and the
// harder pieces come less often. Paces were measured on stages made of one
// module alone, then set lower for the two that cost the proof the most
// states per column: stepping stones count for less of a slow stage's
// pace, and guarded stairs are never picked to make it up.
const ModuleRow kModules[] = {
    {RunModule, 2, 0, 10},
    {MountainModule, 9, 2, 19},
    {CapStairModule, 5, 2, 17},
    {CapGuardModule, 1, 2, 12},
    {PitModule, 3, 0, 15},
    {WalkersModule, 3, 0, 15},
    {TurretsModule, 2, 1, 13},
    {WalkingTurretsModule, 1, 1, 14},
    {TunnelModule, 2, 1, 11},
    {BlockWallModule, 1, 1, 10},
    {ShotsModule, 2, 1, 13},
    {LedgeModule, 2, 1, 10},
    {StonesModule, 2, 1, 14},
};

// A module by weight; only the slow ones while the stage is behind its pace.
int PickModule(Rng* r, bool slowOnly) {
    int total = 0;
    for (const ModuleRow& m : kModules)
        if (!slowOnly || m.pace >= SLOW_PACE) total += m.weight;
    int pick = Below(r, total);
    int i = 0;
    for (;; ++i) {
        if (slowOnly && kModules[i].pace < SLOW_PACE) continue;
        if (pick < kModules[i].weight) return i;
        pick -= kModules[i].weight;
    }
}

bool Solid(char tile) { return tile >= '1' && tile <= '4'; }

int FloorTop(const Builder& b, int c) {
    int top = ROWS;
    while (top > 0 && Solid(b.cols[c][top - 1])) --top;
    return top;
}

// As the stage report counts it: an enemy, a pit, a step, or a solid tile
// within a jump above the floor.
bool Busy(const Builder& b, int c) {
    for (int r = 0; r < ROWS; ++r)
        if (b.cols[c][r] >= '5') return true;
    int f = FloorTop(b, c);
    if (f == ROWS) return true;
    if (c > 0 && FloorTop(b, c - 1) != f) return true;
    if (c + 1 < b.x && FloorTop(b, c + 1) != f) return true;
    for (int r = f - 1; r >= 0 && r >= f - REACH_ROWS; --r)
        if (Solid(b.cols[c][r])) return true;
    return false;
}

// A walker in the middle of any long stretch with nothing to do.
void BreakEmptyRuns(Builder* b) {
    int run = 0;
    for (int c = 0; c < b->x - 10; ++c) {
        run = Busy(*b, c) ? 0 : run + 1;
        if (run > EMPTY_RUN_LIMIT) {
            int m = c - run / 2;
            b->cols[m][FloorTop(*b, m) - 1] = '5';
            run = c - m;
        }
    }
}

// The wall at the left edge, as every shipped stage begins.
void Start(Builder* b) {
    b->x = 0;
    b->h = 1;
    char* c = b->cols[b->x++];
    for (int r = 0; r < ROWS; ++r) c[r] = '0';
    c[1] = '4';
    for (int r = 2; r < 11; ++r) c[r] = '3';
    c[11] = '1';
    Flat(b, 4);
}

// Flat run-out to the goal column at length - 9, then 8 more columns.
void Finish(Builder* b, int length) {
    b->h = 1;
    while (b->x < length - 9) Column(b, 1);
    char* g = b->cols[b->x];
    Column(b, 1);
    g[1] = '4';
    for (int r = 2; r < 11; ++r) g[r] = '2';
    for (int i = 0; i < 8; ++i) Column(b, 1);
}

Builder scratch, saved;

}  // namespace

int GenerateStage(uint64_t seed, int candidate, char* out) {
    // Each candidate its own stream: seeded from the seed's and the
    // candidate's mix, not a step along one stream, which would only
    // shift the same stage a module along.
    Rng r = {seed};
    Rng c = {Next(&r) ^ (static_cast<uint64_t>(candidate) * 0xD1B54A32D192ED03ULL)};
    r.state = Next(&c);
    const int length = MIN_LENGTH + Below(&r, LENGTH_SPAN + 1);
    Builder* b = &scratch;
    Start(b);
    b->paced = b->x * 10;
    for (int picks = 1;; ++picks) {
        saved = *b;
        const bool behind = b->paced < TARGET_PACE * b->x;
        const ModuleRow& m = kModules[PickModule(&r, behind && picks % FREE_PICK_EVERY != 0)];
        int x0 = b->x;
        m.lay(b, &r);
        Flat(b, m.gapAfter + Below(&r, 2));
        b->paced += (b->x - x0) * m.pace;
        if (b->x + 10 > length) {
            *b = saved;
            break;
        }
    }
    Finish(b, length);
    BreakEmptyRuns(b);
    int n = 0;
    for (int row = 0; row < ROWS; ++row) {
        for (int c = 0; c < length; ++c) out[n++] = b->cols[c][row];
        out[n++] = '\r';
        out[n++] = '\n';
    }
    return n;
}

namespace {

bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian), as in the
// well-known civil-date formula.
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool Digits(const char* text, int count, int* out) {
    *out = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        *out = *out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

int ParseDayDate(const char* text, int* year, int* month, int* day) {
    if (strlen(text) != 10 || text[4] != '-' || text[7] != '-') return -1;
    int y, m, d;
    if (!Digits(text, 4, &y) || !Digits(text + 5, 2, &m) || !Digits(text + 8, 2, &d)) return -1;
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return -1;
    *year = y;
    *month = m;
    *day = d;
    return 0;
}

uint64_t DaySeed(int year, int month, int day) {
    return DAY_SEED_BASE + static_cast<uint64_t>(DaysFromCivil(year, month, day));
}

void DateOfTime(long long seconds, int* year, int* month, int* day) {
    long long z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

int ParsePlayerSeed(const char* text, uint64_t* seed) {
    size_t n = strlen(text);
    if (n == 0 || n > 10) return -1;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    if (v > PLAYER_SEED_MAX) return -1;
    *seed = v;
    return 0;
}

int ParseSeedText(const char* text, uint64_t* seed) {
    int y, m, d;
    if (ParseDayDate(text, &y, &m, &d) == 0) {
        *seed = DaySeed(y, m, d);
        return 0;
    }
    return ParsePlayerSeed(text, seed);
}

void SeedLabel(uint64_t seed, char* out, int size) {
    if (seed >= DAY_SEED_BASE) {
        int y, m, d;
        DateOfTime(static_cast<long long>(seed - DAY_SEED_BASE) * 86400, &y, &m, &d);
        snprintf(out, static_cast<size_t>(size), "%04d-%02d-%02d", y, m, d);
    } else {
        snprintf(out, static_cast<size_t>(size), "seed %llu", static_cast<unsigned long long>(seed));
    }
}
