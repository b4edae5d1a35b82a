#include "stagecheck/prover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

#include "actors/player.h"
#include "common/key_script.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "modes/snapshot.h"
#include "platform/fake/fake_platform.h"
#include "stagecheck/snapshot_pack.h"
#include "world/stage_map.h"
#include "world/tile_passes.h"
#include "world/tile_probe.h"

namespace {

// A macro holds keys for a few passes. `first` is held on the first pass,
// then `odd` and `even` alternate: a jump presses up only on its first
// pass, so the latch is free again on landing; fire is tapped every other
// pass, since each shot needs the button released in between.
struct Macro {
    unsigned first, odd, even;
};

const unsigned R = SK_RIGHT, L = SK_LEFT, U = SK_UP, C = SK_C, X = SK_X;

// In order of preference when two macros lead to equally good states.
const Macro macros[] = {
    {R | C, R | C, R | C},          // dash
    {R | C | U, R | C, R | C},      // dash jump
    {R, R, R},                      // walk
    {R | U, R, R},                  // walk jump
    {R | X, R, R | X},              // walk and fire
    {R | C | X, R | C, R | C | X},  // fire, dashing between shots
    {R | U | X, R, R | X},          // jump and fire
    {0, 0, 0},                      // wait
    {U, 0, 0},                      // jump in place
    {X, 0, X},                      // fire standing
    {L, L, L},                      // back off
    {L | C, L | C, L | C},
    {L | U, L, L},                  // jump back
};
const int MACRO_COUNT = sizeof macros / sizeof macros[0];
const int MACRO_PASSES = 4;

unsigned MacroKeys(int macro, int pass) {
    const Macro& m = macros[macro];
    if (pass == 0) return m.first;
    return pass % 2 ? m.odd : m.even;
}

// The fastest the player covers ground: a dash, 400 px/s, over the longer
// (34 ms) of the two pass lengths the 60 Hz clock gives.
const double BEST_PX_PER_PASS = 13.6;
// Below the map nothing can be stood on again.
const float FALLEN_Y = 600.0f;

// The ground snap can leave a player who drifted into a wall standing
// inside it, and each jump from there climbs a tile. A stage that needs
// that trick is not fair, so a run that uses it does not count.
bool StandingInsideTile(void) {
    const ActorRecord& p = PlayerState;
    if (p.gravityOn) return false;
    TileProbe box = ProbeTiles(p.x, p.y, p.x);
    return box.topLeft || box.topRight || box.bottomLeft || box.bottomRight;
}

struct Node {
    int parent;
    int macro;
    int passes;  // search passes from the root
};

uint64_t Mix(uint64_t h, int64_t v) {
    h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDULL;
}

int Cell(float v, float size) { return static_cast<int>(std::floor(v / size)); }

struct MapCell {
    int row, column;
};

// A map byte the spawn pass turns into an enemy (it reads bytes signed).
bool IsMarker(char tile) { return static_cast<signed char>(tile) > '4'; }

// The cells holding a marker when the search starts. Play only ever turns
// a marker into an empty cell, so every marker of every state searched is
// among them: reading these few cells instead of the whole map gives the
// same counts.
std::vector<MapCell> MarkerCells(void) {
    std::vector<MapCell> cells;
    for (int r = 0; r < MAP_ROWS; ++r)
        for (int c = 0; c < mapLength; ++c)
            if (IsMarker(StageMap[r][c])) cells.push_back({r, c});
    return cells;
}

// What makes two states the same for the search: the player to a few
// pixels with its speeds and latches, where the player stands on the
// screen (spawning and culling follow the camera), the enemies to a
// quarter tile, what is left to spawn, how many shots fly, and the turret
// phase while a turret lives. Finer keys drown the search in states that
// differ only in a shot's position.
uint64_t StateKey(const std::vector<MapCell>& markerCells) {
    const ActorRecord& p = PlayerState;
    uint64_t h = 1469598103934665603ULL;
    h = Mix(h, Cell(p.x, 5));
    h = Mix(h, Cell(p.y, 5));
    h = Mix(h, static_cast<int>(p.vy));
    h = Mix(h, (p.vx > 0) - (p.vx < 0));
    h = Mix(h, p.gravityOn | p.mirrored << 1 | GameState.jumpLatch << 2);
    h = Mix(h, Cell(p.x - cameraX, 25));
    int shots = 0;
    for (int i = 0; i < SHOT_SLOTS; ++i) shots += ShotPool[i].active != 0;
    h = Mix(h, shots);
    bool turret = false;
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        const EnemySlot& e = EnemyPool[i];
        if (!e.active) continue;
        turret = turret || e.kind == KIND_TURRET || e.kind == KIND_WALKING_TURRET;
        h = Mix(h, i << 8 | e.kind);
        h = Mix(h, Cell(e.x, 25) << 16 ^ Cell(e.y, 25));
        h = Mix(h, e.hp);
    }
    int markers = 0;
    for (const MapCell& m : markerCells) markers += IsMarker(StageMap[m.row][m.column]);
    h = Mix(h, markers);
    if (turret) h = Mix(h, frameCounter % 300 / 15);
    return h;
}

const KeyScript& PrefixScript(void) {
    static KeyScript script;
    static bool parsed = false;
    if (!parsed) {
        std::string error;
        ParseKeyScript(PROOF_PREFIX_SCRIPT, "prefix", &script, &error);
        parsed = true;
    }
    return script;
}

// The state keys seen, in one open-addressed table: the search inserts a
// key for every state, and a node-based set would allocate for each.
class KeySet {
public:
    KeySet() : slots_(1 << 16, 0) {}
    // True when the key was not in the set yet.
    bool Insert(uint64_t key) {
        if (key == 0) {  // 0 marks an empty slot; the key 0 is kept aside
            bool fresh = !hasZero_;
            hasZero_ = true;
            return fresh;
        }
        if (2 * (count_ + 1) > slots_.size()) Grow();
        if (!Place(&slots_, key)) return false;
        ++count_;
        return true;
    }

private:
    static bool Place(std::vector<uint64_t>* slots, uint64_t key) {
        const size_t mask = slots->size() - 1;
        for (size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
            uint64_t& slot = (*slots)[i];
            if (slot == key) return false;
            if (slot == 0) {
                slot = key;
                return true;
            }
        }
    }
    // The keys are hashes already; this only stirs the low bits the mask keeps.
    static size_t Spread(uint64_t key) { return static_cast<size_t>(key ^ (key >> 29) ^ (key >> 47)); }
    void Grow() {
        std::vector<uint64_t> bigger(slots_.size() * 2, 0);
        for (uint64_t key : slots_)
            if (key != 0) Place(&bigger, key);
        slots_.swap(bigger);
    }
    std::vector<uint64_t> slots_;
    size_t count_ = 0;
    bool hasZero_ = false;
};

struct Search {
    GameSnapshot root;
    std::vector<MapCell> markerCells;  // the root's
    long long rootTicks = 0;
    double progressWeight = PROGRESS_WEIGHT;
    double goalX = 0;
    std::vector<Node> nodes;
    std::vector<PackedSnapshot> states;  // freed once a node is expanded
    KeySet seen;
    struct Open {
        double f;
        int node;
        bool operator<(const Open& o) const { return f != o.f ? f > o.f : node > o.node; }
    };
    std::priority_queue<Open> open;
    int furthestNode = 0;
    float furthestX = 0;
    float furthestY = 0;
};

std::vector<unsigned> PathKeys(const Search& s, int node, int lastMacroPasses) {
    std::vector<int> chain;
    for (int n = node; n > 0; n = s.nodes[n].parent) chain.push_back(n);
    std::vector<unsigned> keys;
    for (size_t k = chain.size(); k-- > 0;) {
        int passes = k == 0 ? lastMacroPasses : MACRO_PASSES;
        for (int i = 0; i < passes; ++i) keys.push_back(MacroKeys(s.nodes[chain[k]].macro, i));
    }
    return keys;
}

// A foe with a solid tile right above it stands in a passage too low to
// jump over it: it can only be shot down or waited out of the way.
bool UnderLowCeiling(float x, float y) {
    int column = static_cast<int>(std::floor((x + 25.0f) / 50.0f));
    int row = static_cast<int>(std::floor(y / 50.0f));
    return IsSolidTile(row - 1, column) != 0;
}

bool IsFoe(int kind) {
    return kind == KIND_WALKER || kind == KIND_TURRET || kind == KIND_WALKING_TURRET ||
           kind == KIND_ENEMY_SHOT;
}

// Hit points of the foes ahead of the player that stand under a low
// ceiling, live or still a marker (a wall of blocks needs only the one in
// the way shot, so blocks are left out). They count as ground still to cover:
// without that a wave of shots at one looks like no progress at all, and
// the search drowns in the states around it. Foes in the open do not
// count, so the search is as free as before to jump them.
int BlockingHitPoints(const std::vector<MapCell>& markerCells) {
    int hp = 0;
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        const EnemySlot& e = EnemyPool[i];
        if (e.active && IsFoe(e.kind) && e.hp > 0 && e.x > PlayerState.x &&
            UnderLowCeiling(e.x, e.y))
            hp += e.hp;
    }
    // Every foe still a marker is a marker: only those cells are read.
    int first = static_cast<int>(std::floor(PlayerState.x / 50.0f)) + 1;
    for (const MapCell& m : markerCells) {
        const char tile = StageMap[m.row][m.column];
        if (m.column >= first && IsFoe(tile - '0') && IsSolidTile(m.row - 1, m.column))
            hp += SpawnHitPoints(tile - '0', 1);
    }
    return hp;
}

// Passes one hit point costs at best: fire is tapped every other pass.
const double PASSES_PER_HIT = 2.0;

double Priority(const Search& s, int passes, float x, int blockingHp) {
    double left = s.goalX - x;
    return passes + s.progressWeight * ((left > 0 ? left / BEST_PX_PER_PASS : 0) +
                                       PASSES_PER_HIT * blockingHp);
}

void AddNode(Search* s, int parent, int macro, int passes, const GameSnapshot& state) {
    Node n = {parent, macro, passes};
    s->nodes.push_back(n);
    s->states.emplace_back();
    PackSnapshot(s->root, state, &s->states.back());
    int id = static_cast<int>(s->nodes.size()) - 1;
    s->open.push({Priority(*s, passes, state.player.x, BlockingHitPoints(s->markerCells)), id});
    if (state.player.gravityOn == 0 && state.player.x > s->furthestX) {
        s->furthestX = state.player.x;
        s->furthestY = state.player.y;
        s->furthestNode = id;
    }
}

// ---- Walls no route climbs, found before any search ----
//
// A stage sealed by a wall would otherwise be searched state by state
// until every place left of the wall had been tried at every speed, screen
// offset and shot count. The rule below only ever says "blocked" where the
// search would have tried every state in vain: it over-approximates where
// the player's box can get under the game's own rules.
//
// The longest pass the search plays: it sets the clock two 60 Hz ticks on
// for each, 34 ms at most, and a little more for the rounding to a float.
const double LONGEST_PASS_SECONDS = 0.0345;

// How far a jump can lift the box's top edge: the pass that presses up only
// sets the speed, and each pass after it takes gravity off before moving.
double JumpRiseBound(void) {
    double rise = 0;
    for (double vy = JUMP_SPEED - PLAYER_GRAVITY; vy > 0; vy -= PLAYER_GRAVITY)
        rise += vy * LONGEST_PASS_SECONDS;
    return rise;
}

// Rows of standing height one jump can gain, rounded up, and one more when
// the rise is a whole number of rows, so it errs toward "climbable".
int ClimbRows(void) { return static_cast<int>(std::floor(JumpRiseBound() / TILE_SIZE)) + 1; }

// Tiles that stay as they are for the whole attempt: markers turn into
// enemies and leave an empty cell behind, so they are never counted on.
bool PermanentSolid(int row, int column) {
    if (row < 0 || row >= MAP_ROWS || column < 0 || column >= mapLength) return false;
    char tile = StageMap[row][column];
    return tile >= '1' && tile <= '4';
}

// Why no route gets past a wall. Every jump starts on a pass that stands
// the box on a tile (standing snaps its top to a row's top), with the jump
// latch free, and lifts the box's top less than the rise bound above that.
// The latch is freed only by a pass that ends standing without up, which
// the search refuses inside a tile; from there to the jump the box falls or
// walks, its leading edge stopped by every tile, and the jump's foot tile is
// under where it stood a pass before. So every jump starts on a tile, any
// solid tile, in a column left of the wall, and reaches it from a row no
// more than ClimbRows() below. A wall whose solid run, from the floor up to
// row `top`, stands ClimbRows() rows or more above the highest such start
// keeps every box top at or below row `top`'s top edge: the box can only
// enter the wall's column drifting in the air (facing away from it), and
// the first pass it stays there stands it inside the wall, which the search
// refuses, since the drift means it jumped and the latch is still held. A
// drop below the floor dies before the box gets through.
//
// Returns the first such wall's column left of the goal line, or -1.
int WallNoRouteClimbs(void) {
    const ActorRecord& p = PlayerState;
    if (p.gravityOn || p.vy != 0 || p.vx != 0 || std::fmod(p.y, static_cast<float>(TILE_SIZE)) != 0)
        return -1;
    const int startRow = static_cast<int>(p.y) / TILE_SIZE;
    const int climb = ClimbRows();
    // The leftmost column holding any solid tile, row by row: a jump's foot
    // tile may be anything solid, a marker too.
    int leftmostSolid[MAP_ROWS];
    for (int r = 0; r < MAP_ROWS; ++r) {
        leftmostSolid[r] = mapLength;
        for (int c = mapLength - 1; c >= 0; --c)
            if (IsSolidTile(r, c)) leftmostSolid[r] = c;
    }
    const double goalX = (static_cast<double>(mapLength) - 10.5) * TILE_SIZE;
    const int first = static_cast<int>(std::floor((p.x + TILE_SIZE - 1) / TILE_SIZE)) + 1;
    for (int c = std::max(first, 0); TILE_SIZE * (c + 1.0) <= goalX; ++c) {
        int top = MAP_ROWS;
        while (top > 0 && PermanentSolid(top - 1, c)) --top;
        if (top == MAP_ROWS) continue;
        // The highest row a jump can start from left of the wall: from each
        // start, any row with a tile under it within reach.
        int highest = startRow;
        for (bool raised = true; raised;) {
            raised = false;
            for (int k = std::max(highest - climb, -1); k < highest; ++k) {
                if (leftmostSolid[k + 1] < c) {
                    highest = k;
                    raised = true;
                    break;
                }
            }
        }
        if (highest >= top + climb) return c;
    }
    return -1;
}

}  // namespace

ProofResult ProveStage(const SimOptions& sim, const ProofLimits& limits) {
    ProofResult result;
    SimOptions options = sim;
    options.ticks = -1;
    if (SimStart(options, &PrefixScript()) != 0) {
        result.why = "the game did not start";
        return result;
    }
    for (long long i = 0; i < PROOF_PREFIX_PASSES; ++i) SimPass();
    RemoveKeyScript();
    FakeCloseAtTick(-1);
    FakeSetRecording(0);
    if (GameState.scene != SCENE_PLAY) {
        result.why = "the title did not lead to play";
        return result;
    }

    int wall = WallNoRouteClimbs();
    if (wall >= 0) {
        result.exhausted = true;
        result.why = "every route is blocked: the wall in column " + std::to_string(wall + 1) +
                     " is too high to climb";
        result.furthestX = PlayerState.x;
        result.furthestY = PlayerState.y;
        return result;
    }

    Search s;
    s.progressWeight = limits.progressWeight;
    SaveGameSnapshot(&s.root);
    s.rootTicks = FakeTicks();
    s.goalX = (static_cast<double>(mapLength) - 10.5) * 50.0;
    s.furthestX = s.root.player.x;
    s.furthestY = s.root.player.y;
    s.markerCells = MarkerCells();
    s.seen.Insert(StateKey(s.markerCells));
    AddNode(&s, -1, 0, 0, s.root);

    GameSnapshot parent, child;
    while (!s.open.empty()) {
        int id = s.open.top().node;
        s.open.pop();
        UnpackSnapshot(s.root, s.states[id], &parent);
        PackedSnapshot().swap(s.states[id]);
        const int passes = s.nodes[id].passes;
        for (int m = 0; m < MACRO_COUNT; ++m) {
            if (result.explored >= limits.budget) {
                result.why = "budget of " + std::to_string(limits.budget) + " states spent";
                result.keys = PathKeys(s, s.furthestNode, MACRO_PASSES);
                result.furthestX = s.furthestX;
                result.furthestY = s.furthestY;
                return result;
            }
            ++result.explored;
            if (limits.progress && result.explored % PROGRESS_STATES == 0)
                limits.progress(result.explored, limits.progressUser);
            RestoreGameSnapshot(&parent);
            FakeSetTicks(s.rootTicks + 2LL * passes);
            bool dead = false;
            for (int i = 0; i < MACRO_PASSES && !dead; ++i) {
                HoldScriptKeys(MacroKeys(m, i));
                SimPass();
                if (GameState.scene == SCENE_CLEAR) {
                    s.nodes.push_back({id, m, passes + i + 1});
                    result.ok = true;
                    result.keys = PathKeys(s, static_cast<int>(s.nodes.size()) - 1, i + 1);
                    result.playPasses = 1 + static_cast<long long>(result.keys.size());
                    return result;
                }
                dead = GameState.scene != SCENE_PLAY || PlayerState.y > FALLEN_Y ||
                       StandingInsideTile();
            }
            if (dead || !s.seen.Insert(StateKey(s.markerCells))) continue;
            SaveGameSnapshot(&child);
            AddNode(&s, id, m, passes + MACRO_PASSES, child);
        }
    }
    result.exhausted = true;
    result.why = "every route is blocked: search exhausted after " + std::to_string(result.explored) +
                 " states";
    result.keys = PathKeys(s, s.furthestNode, MACRO_PASSES);
    result.furthestX = s.furthestX;
    result.furthestY = s.furthestY;
    return result;
}
