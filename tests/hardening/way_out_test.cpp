// Closing the window ends the program with 0 from whichever scene is
// showing, and nothing is presented after the close.
#include <gtest/gtest.h>

#include "app/game_main.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "data_copy.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "world/stage_map.h"

namespace {

enum Outcome { NO_OUTCOME, REACH_GOAL, TOUCH_ENEMY, RUN_OUT_OF_TIME };

struct WayOut {
    const char* name;
    // Also the value GameState.difficulty must hold at the end, so the constants have to count
    // menu entries from the top.
    int difficulty;    // menu entries moved down on the title
    int outcome;       // forced a few passes into play
    int scene;         // the window closes once this scene has shown
    int linger;        // for this many presentations
};

const WayOut waysOut[] = {
    {"Title", DIFFICULTY_NORMAL, NO_OUTCOME, SCENE_TITLE, 10},
    {"Play", DIFFICULTY_NORMAL, NO_OUTCOME, SCENE_PLAY, 40},
    {"Clear", DIFFICULTY_NORMAL, REACH_GOAL, SCENE_CLEAR, 10},
    // The miss screen passes on to the retry screen within one pass.
    {"Miss", DIFFICULTY_NORMAL, TOUCH_ENEMY, SCENE_MISS, 1},
    {"TimeUp", DIFFICULTY_NORMAL, RUN_OUT_OF_TIME, SCENE_TIMEUP, 1},
    {"GameOver", DIFFICULTY_VERY_HARD, TOUCH_ENEMY, SCENE_MISS, 20},
    {"RetryAfterMiss", DIFFICULTY_NORMAL, TOUCH_ENEMY, SCENE_RETRY_MISS, 10},
    {"RetryAfterTimeUp", DIFFICULTY_NORMAL, RUN_OUT_OF_TIME, SCENE_RETRY_TIMEUP, 10},
};

const int GIVE_UP_CALLS = 60 * 60;  // a route that never arrives fails, not hangs

// What Drive carries from one tick to the next. closedIn stays -1 until the wanted scene has
// lingered long enough, which is how the test tells an arrival from giving up.
struct Route {
    WayOut way;
    int calls, titleTicks, playTicks, sceneTicks;
    int closedIn;
    long long closedAtTick;
};

void PutEnemyOnPlayer(void) {
    EnemySlot& e = EnemyPool[ENEMY_SLOTS - 1];
    e = EnemySlot{};
    e.active = 1;
    e.kind = KIND_BLOCK;
    e.hp = 1;
    e.x = PlayerState.x;
    e.y = PlayerState.y;
}

void Force(int outcome) {
    // Ten 50 px cells short of the map's end: a mapLength of 200 puts the player at x = 9500.
    if (outcome == REACH_GOAL) PlayerState.x = (mapLength - 10) * 50.0f;
    if (outcome == TOUCH_ENEMY) PutEnemyOnPlayer();
    // Jumps 12060 ticks, which is 201 seconds at 60 ticks a second.
    if (outcome == RUN_OUT_OF_TIME) FakeSetTicks(FakeTicks() + 201 * 60);
}

// Tick hook that steers one route. Keys are released on every call, so a press lasts only until
// the next call unless it is set again.
void Drive(long long, void* user) {
    Route& r = *static_cast<Route*>(user);
    FakeReleaseAllKeys();
    if (++r.calls >= GIVE_UP_CALLS) {
        FakeCloseNow();
        return;
    }
    int scene = GameState.scene;
    // Counts calls in a row that see the wanted scene; any other scene sets it back to 0.
    r.sceneTicks = scene == r.way.scene ? r.sceneTicks + 1 : 0;
    if (r.sceneTicks >= r.way.linger) {
        r.closedIn = scene;
        FakeCloseNow();
        r.closedAtTick = FakeTicks();
        return;
    }
    if (scene == SCENE_TITLE) {
        int t = ++r.titleTicks;
        // Down goes on odd ticks, with even ticks between to release it. For difficulty 2 that is
        // ticks 3 and 5, and space follows from tick 8.
        if (t > 2 && t < 2 + 2 * r.way.difficulty && t % 2 == 1) FakeSetKey(KEY_DOWN, 1);
        if (t > 3 + 2 * r.way.difficulty && r.way.scene != SCENE_TITLE) FakeSetKey(KEY_SPACE, 1);
    }
    // playTicks is never set back, so the outcome is forced once per route, on the 20th play tick.
    if (scene == SCENE_PLAY && ++r.playTicks == 20) Force(r.way.outcome);
}

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, ClosingTheWindowEndsWithZero) {
    Route r = {};
    r.way = GetParam();
    r.closedIn = -1;
    FreshProcess(TOVAK_SOURCE_DIR);
    FakeSetRecording(0);
    FakeSetTickHook(Drive, &r);
    EXPECT_EQ(GameMain(), 0);
    FakeSetTickHook(nullptr, nullptr);
    // Checked first, because after giving up closedAtTick is still 0 and the tick comparison would
    // mean nothing.
    ASSERT_EQ(r.closedIn, r.way.scene) << "the route never reached the scene";
    EXPECT_EQ(FakeTicks(), r.closedAtTick) << "presented after the close";
    EXPECT_EQ(GameState.difficulty, r.way.difficulty);
    // An ordinary miss shows SCENE_MISS too, so the scene alone does not prove a game over; the
    // latch is checked as well.
    if (r.way.difficulty == DIFFICULTY_VERY_HARD) {
        EXPECT_GT(GameState.gameOverSoundLatch, 1) << "the game over screen was showing";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WaysOut, ::testing::ValuesIn(waysOut),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; });

}  // namespace
