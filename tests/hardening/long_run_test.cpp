// Long runs: the world frame counter across its wrap, and an hour of
// scripted play through every difficulty with memory that stays flat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "actors/world_frame.h"
#include "app/game_main.h"
#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "data_copy.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "world/stage_map.h"

namespace {

int SoundPlays(int handle, long long fromEvent) {
    int n = 0;
    for (long long i = fromEvent; i < FakeSoundEventCount(); ++i) {
        const FakeSoundEvent* e = FakeSoundEventAt(i);
        if (e && e->op == FAKE_SOUND_PLAY && e->handle == handle) ++n;
    }
    return n;
}

// Turrets fire on the counter (a pair every 300 passes); the counter wraps
// to 0 after 2147483647, about two years of play, and must neither go
// negative nor skip or double a volley there.
TEST(LongRun, TurretsKeepFiringOnScheduleAcrossTheCounterWrap) {
    FreshProcess(TOVAK_SOURCE_DIR);
    ASSERT_EQ(GameStartUp(), 0) << PlatformError();
    FakeSetRecording(0);
    for (auto& row : StageMap) memset(row, '0', MAP_ROW_BYTES - 1);
    memset(StageMap[11], '1', 40);
    mapLength = 40;
    PlayerState.x = 100.0f;
    PlayerState.y = 500.0f;
    EnemyPool[0] = EnemySlot{};
    EnemyPool[0].active = 1;
    EnemyPool[0].kind = KIND_TURRET;
    EnemyPool[0].hp = 10;
    EnemyPool[0].x = 600.0f;
    EnemyPool[0].y = 300.0f;  // in the air: its shots fly over the player

    frameCounter = 2147483647 - 650;
    std::vector<int> volleys;
    bool wrapped = false;
    for (int pass = 0; pass < 1300; ++pass) {
        long long events = FakeSoundEventCount();
        FrameClock.deltaSeconds = 1.0f / 30.0f;
        UpdateWorld();
        ASSERT_GE(frameCounter, 0);
        wrapped = wrapped || frameCounter == 0;
        int plays = SoundPlays(Assets.gun2Sound, events);
        ASSERT_LE(plays, 1);
        if (plays == 1) volleys.push_back(frameCounter);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(volleys, (std::vector<int>{2147483100, 2147483110, 2147483400, 2147483410, 0, 10, 300,
                                         310, 600, 610}));
}

// ---- an hour of play ----

enum Plan { RUN, FORCE_MISS, FORCE_CLEAR, WAIT_FOR_TIME_UP, JUMP_THE_CLOCK, ESCAPE_AND_RUN };

struct Tally {
    int games[4];
    int misses, timeUps, clears, gameOvers, titleAfterStageTen, retries, escapes, waits;
};

// Plays the game from the tick hook: picks the next difficulty on the
// title, then for each attempt a plan that ends it one way or another.
struct Player {
    int scene;
    int sceneTicks;
    int game;      // games started
    int attempt;   // attempts in the current game
    int plan;
    int playTicks;
    Tally tally;
};

// A block where the player will be after the next pass. A player who fell
// into a pit keeps that speed into later attempts (the flight survives a
// stage load) and may be hundreds of pixels lower by then.
void PutEnemyInPlayersWay(void) {
    EnemySlot& e = EnemyPool[ENEMY_SLOTS - 1];
    e = EnemySlot{};
    e.active = 1;
    e.kind = KIND_BLOCK;
    e.hp = 1;
    float vy = PlayerState.gravityOn ? PlayerState.vy - 40.0f : 0.0f;
    e.x = PlayerState.x;
    e.y = PlayerState.y - vy * FrameClock.deltaSeconds;
}

int NextPlan(const Player& p) {
    static const int opening[] = {RUN, FORCE_CLEAR, JUMP_THE_CLOCK, ESCAPE_AND_RUN, FORCE_MISS, FORCE_CLEAR};
    const int openingCount = sizeof opening / sizeof opening[0];
    // Waiting out the whole 200 s is slow: one game in four does it once.
    if (p.game % 4 == 1 && p.attempt == 1) return WAIT_FOR_TIME_UP;
    if (p.attempt < openingCount) return opening[(p.attempt + p.game) % openingCount];
    // Then end the game: Easy by clearing to the last stage, the rest by missing.
    return GameState.difficulty == DIFFICULTY_EASY ? FORCE_CLEAR : FORCE_MISS;
}

void EnterScene(Player& p, int from, int to) {
    Tally& t = p.tally;
    if (to == SCENE_PLAY) {
        if (from == SCENE_TITLE) {
            ++p.game;
            p.attempt = 0;
            ++t.games[GameState.difficulty & 3];
        } else {
            ++p.attempt;
        }
        p.plan = NextPlan(p);
        p.playTicks = 0;
    }
    if (to == SCENE_MISS) ++t.misses;
    if (to == SCENE_TIMEUP) ++t.timeUps;
    if (to == SCENE_CLEAR) ++t.clears;
    if (to == SCENE_RETRY_MISS || to == SCENE_RETRY_TIMEUP) ++t.retries;
    if (to == SCENE_TITLE && (from == SCENE_MISS || from == SCENE_TIMEUP)) ++t.gameOvers;
    if (to == SCENE_TITLE && from == SCENE_CLEAR) ++t.titleAfterStageTen;
}

void PlayKeys(Player& p) {
    int t = ++p.playTicks;
    switch (p.plan) {
    case WAIT_FOR_TIME_UP:
        if (t == 1) ++p.tally.waits;
        return;  // hands off: time runs out unless a walker comes first
    case FORCE_MISS:
        if (t == 40 + (p.attempt * 13) % 60) PutEnemyInPlayersWay();
        break;
    case FORCE_CLEAR:
        if (t == 30) PlayerState.x = (mapLength - 10) * 50.0f;
        break;
    case JUMP_THE_CLOCK:
        if (t == 50) FakeSetTicks(FakeTicks() + 201 * 60);
        break;
    case ESCAPE_AND_RUN:
        if (t == 30 || t == 31) FakeSetKey(KEY_ESCAPE, 1);
        if (t == 31) {
            ++p.tally.escapes;
            p.plan = RUN;
            p.playTicks = 0;
        }
        return;
    default:
        break;
    }
    // Run right, jumping and shooting, dashing now and then; give up with a
    // miss after half a minute.
    FakeSetKey(KEY_RIGHT, 1);
    if ((t / 20) % 3 == 0) FakeSetKey(KEY_UP, 1);
    if (t % 8 < 2) FakeSetKey(KEY_X, 1);
    if ((t / 90) % 2 == 1) FakeSetKey(KEY_C, 1);
    if (t == 1800) PutEnemyInPlayersWay();
}

void PlayTick(long long, void* user) {
    Player& p = *static_cast<Player*>(user);
    if (GameState.scene != p.scene) {
        EnterScene(p, p.scene, GameState.scene);
        p.scene = GameState.scene;
        p.sceneTicks = 0;
    }
    int s = ++p.sceneTicks;
    FakeReleaseAllKeys();
    if (p.scene == SCENE_TITLE) {
        int downs = (p.game + 1) % 4;  // the next game's difficulty
        if (s > 2 && s < 2 + 2 * downs && s % 2 == 1) FakeSetKey(KEY_DOWN, 1);
        if (s > 3 + 2 * downs) FakeSetKey(KEY_SPACE, 1);
    } else if (p.scene == SCENE_PLAY) {
        PlayKeys(p);
    } else if (p.scene == SCENE_RETRY_MISS || p.scene == SCENE_RETRY_TIMEUP) {
        if (s >= 10) FakeSetKey(KEY_Z, 1);
    }
}

bool KnownScene(int scene) {
    for (int s : {SCENE_TITLE, SCENE_RETRY_MISS, SCENE_RETRY_TIMEUP, SCENE_PLAY, SCENE_CLEAR, SCENE_MISS,
                  SCENE_TIMEUP})
        if (scene == s) return true;
    return false;
}

const long long HOUR_OF_PASSES = 60LL * 60 * 30;  // 30 passes a second
const long long WARM_UP_PASSES = 10000;
const long long SAMPLE_EVERY = 10000;
// Fixed stores and no allocation in the frame loop: after warm-up memory
// may only wobble by allocator pages, not grow with play.
const long MEMORY_TOLERANCE_KB = 512;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine on purpose, so the
// resident size grows by every stage load's file buffer; its count of live
// heap bytes is what must stay flat there.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
long MemoryKb(void) { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
const char* const MEMORY_MEASURE = "live heap";
#else
long MemoryKb(void) { return ResidentKb(); }
const char* const MEMORY_MEASURE = "VmRSS";
#endif

TEST(LongRun, AnHourOfPlayOnEveryDifficultyKeepsMemoryFlat) {
    FreshProcess(TOVAK_SOURCE_DIR);
    ASSERT_EQ(GameStartUp(), 0) << PlatformError();
    FakeSetRecording(0);
    Player p = {};
    p.scene = GameState.scene;
    p.game = -1;
    FakeSetTickHook(PlayTick, &p);
    long startKb = MemoryKb(), warmKb = 0, highestKb = 0;
    for (long long pass = 1; pass <= HOUR_OF_PASSES; ++pass) {
        ASSERT_EQ(GameFramePass(), 0) << "pass " << pass;
        ASSERT_TRUE(KnownScene(GameState.scene)) << GameState.scene;
        ASSERT_TRUE(GameState.stageIndex >= 0 && GameState.stageIndex < STAGE_COUNT);
        ASSERT_TRUE(GameState.lives >= 0 && GameState.lives <= EASY_LIVES) << GameState.lives;
        ASSERT_TRUE(mapLength >= 0 && mapLength < MAP_ROW_BYTES);
        ASSERT_TRUE(std::isfinite(PlayerState.x) && std::isfinite(PlayerState.y));
        if (pass == WARM_UP_PASSES) warmKb = highestKb = MemoryKb();
        if (pass > WARM_UP_PASSES && pass % SAMPLE_EVERY == 0) highestKb = std::max(highestKb, MemoryKb());
    }
    FakeSetTickHook(nullptr, nullptr);
    long endKb = MemoryKb();
    const Tally& t = p.tally;
    printf("hour of play: %lld passes, %lld ticks (%.2f h virtual), games %d/%d/%d/%d, misses %d, "
           "time-ups %d (%d waited out), clears %d, game overs %d, stage-ten finishes %d, retries %d, "
           "escapes %d; %s %ld kB at start, %ld kB after warm-up, %ld kB highest, %ld kB at the end "
           "(VmRSS %ld kB)\n",
           HOUR_OF_PASSES, FakeTicks(), FakeTicks() / 216000.0, t.games[0], t.games[1], t.games[2],
           t.games[3], t.misses, t.timeUps, t.waits, t.clears, t.gameOvers, t.titleAfterStageTen,
           t.retries, t.escapes, MEMORY_MEASURE, startKb, warmKb, highestKb, endKb, ResidentKb());
    for (int d = 0; d < 4; ++d) EXPECT_GE(t.games[d], 2) << "difficulty " << d;
    EXPECT_GE(t.gameOvers, 6);
    EXPECT_GE(t.titleAfterStageTen, 1);
    EXPECT_GE(t.misses, 10);
    EXPECT_GE(t.timeUps, 4);
    EXPECT_GE(t.retries, 10);
    EXPECT_GE(t.escapes, 2);
    EXPECT_LE(highestKb - warmKb, MEMORY_TOLERANCE_KB) << MEMORY_MEASURE;
    EXPECT_LE(endKb - warmKb, MEMORY_TOLERANCE_KB) << MEMORY_MEASURE;
}

}  // namespace
