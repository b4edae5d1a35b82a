// Enemies: behaviours, the pool pass, contacts and scoring, and the order
// of a world frame.
#include <gtest/gtest.h>

#include "actors/enemies.h"
#include "actors/world_frame.h"
#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "harness.h"
#include "platform/platform.h"
#include "world/stage_map.h"
#include "world/tile_passes.h"

namespace {

class Enemies : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempDataFolder();
        ResetWorld(folder);
        FrameClock.deltaSeconds = 1.0f / 30.0f;
    }
    void Load(const std::vector<std::string>& rows) {
        WriteStageFile(folder, 1, rows);
        LoadFixtureStage(folder, 1);
    }
    EnemySlot& Place(int slot, int kind, float x, float y, int hp = 4) {
        EnemySlot& e = EnemyPool[slot];
        e = EnemySlot{};
        e.active = 1;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.hp = hp;
        return e;
    }
    std::string folder;
};

TEST_F(Enemies, WalkerTurnsAtWallsWithoutMovingAndPaces) {
    // Walls at columns 4 and 9 on row 10.
    Load(FlatStage(40, {{10, 4, '1'}, {10, 9, '1'}}));
    EnemySlot w = Place(0, KIND_WALKER, 300, 500);
    int turns = 0;
    for (int i = 0; i < 300; ++i) {
        EnemySlot next = StepWalker(w);
        if (next.mirrored != w.mirrored) {
            ++turns;
            EXPECT_EQ(next.x, w.x) << "no horizontal move in the turning pass";
        }
        w = next;
        EXPECT_GE(w.x, 250.0f);
        EXPECT_LT(w.x + 49.0f, 450.0f);
    }
    EXPECT_GE(turns, 4);
    EXPECT_EQ(w.y, 500.0f);
}

TEST_F(Enemies, WalkerWalksOffLedgesAndLandsOnATile) {
    // Spawned in the air above column 10; ground only up to column 12.
    std::vector<std::string> rows = FlatStage(40);
    for (int c = 13; c < 40; ++c) rows[11][c] = '0';
    Load(rows);
    EnemySlot w = Place(0, KIND_WALKER, 500, 103);
    w = StepWalker(w);
    EXPECT_EQ(w.gravityOn, 1);
    EXPECT_EQ(w.y, 103.0f) << "the first pass without ground only sets gravity";
    for (int i = 0; i < 60 && w.gravityOn; ++i) w = StepWalker(w);
    EXPECT_EQ(w.gravityOn, 0);
    EXPECT_EQ(w.y, 500.0f);
    // Heading right, it does not turn at the edge: it falls off.
    w.mirrored = 1;
    for (int i = 0; i < 120; ++i) w = StepWalker(w);
    EXPECT_EQ(w.mirrored, 1);
    EXPECT_GT(w.y, 600.0f);
    // With no time passing a falling walker still gains speed.
    FrameClock.deltaSeconds = 0.0f;
    float vy = w.vy;
    float x = w.x;
    w = StepWalker(w);
    EXPECT_EQ(w.vy, vy - 40.0f);
    EXPECT_EQ(w.x, x);
}

TEST_F(Enemies, TurretsFireOnTheScheduleFromTheirPosition) {
    Load(FlatStage(40));
    struct Case {
        int counter;
        bool fires;
    } cases[] = {{300, true}, {310, true}, {305, false}, {311, false}, {0, true}, {600, true}};
    for (const Case& c : cases) {
        for (EnemySlot& e : EnemyPool) e.active = 0;
        Place(0, KIND_TURRET, 600, 300, 10);
        Place(1, KIND_WALKING_TURRET, 700, 500, 50);
        frameCounter = c.counter;
        EnemySlot t0 = StepTurret(EnemyPool[0]);
        EXPECT_EQ(t0.x, 600.0f);
        StepWalkingTurret(EnemyPool[1]);
        EXPECT_EQ(EnemyPool[2].active == 1, c.fires) << c.counter;
        EXPECT_EQ(EnemyPool[3].active == 1, c.fires) << c.counter;
        if (c.fires) {
            EXPECT_EQ(EnemyPool[2].kind, KIND_ENEMY_SHOT);
            EXPECT_EQ(EnemyPool[2].x, 575.0f);
            EXPECT_EQ(EnemyPool[2].y, 300.0f);
            EXPECT_EQ(EnemyPool[2].hp, 1);
            EXPECT_EQ(EnemyPool[3].x, 675.0f);
        }
    }
    // A full pool drops the shot and its sound.
    for (int i = 0; i < ENEMY_SLOTS; ++i) Place(i, KIND_BLOCK, 0, 0);
    frameCounter = 300;
    long long sounds = FakeSoundEventCount();
    StepTurret(EnemyPool[0]);
    EXPECT_EQ(FakeSoundEventCount(), sounds);
}

TEST_F(Enemies, EnemyShotStopsAtAWallAfterOneMoreDraw) {
    Assets.gun1Image = 30;
    Load(FlatStage(40, {{6, 3, '1'}}));
    Place(0, KIND_ENEMY_SHOT, 205, 300, 1);
    int passes = 0;
    while (EnemyPool[0].active && passes < 100) {
        ClearScreen();
        UpdateEnemies(0);
        ++passes;
    }
    EXPECT_LT(EnemyPool[0].x, 200.0f);
    EXPECT_GT(EnemyPool[0].x, 190.0f);
    EXPECT_EQ(CountFrameDraws(FAKE_DRAW_IMAGE, 30), 1) << "drawn in the pass that freed it";
    // Turret next to a wall: its shot starts inside the wall and dies at once.
    ClearScreen();
    Place(1, KIND_ENEMY_SHOT, 175, 300, 1);
    UpdateEnemies(0);
    EXPECT_EQ(EnemyPool[1].active, 0);
}

// A walking turret that fires while it falls sends its shot between two
// rows: a wall in either row stops it.
TEST_F(Enemies, AnEnemyShotBetweenRowsStopsAtAWallInEither) {
    for (int wallRow : {5, 6}) {
        SCOPED_TRACE(wallRow);
        Load(FlatStage(40, {{wallRow, 3, '1'}}));
        EnemySlot& shot = Place(0, KIND_ENEMY_SHOT, 205, 280, 1);  // rows 5 and 6
        for (int pass = 0; pass < 100 && shot.active; ++pass) shot = StepEnemyShot(shot);
        EXPECT_EQ(shot.active, 0);
        EXPECT_GT(shot.x, 190.0f) << "stopped at the wall, not past it";
    }
}

TEST_F(Enemies, CullingBoundsAreStrict) {
    Load(FlatStage(100));
    cameraX = 1000.0f;
    struct Case {
        float x;
        bool kept;
    } cases[] = {{950.0f, true}, {949.5f, false}, {2600.0f, true}, {2600.5f, false}};
    for (const Case& c : cases) {
        Place(0, KIND_BLOCK, c.x, 100, 1);
        UpdateEnemies(0);
        EXPECT_EQ(EnemyPool[0].active == 1, c.kept) << c.x;
    }
}

TEST_F(Enemies, ContactBoxesTouchOnlyWhenTheyOverlap) {
    Load(FlatStage(40));
    PlayerState.x = 100;
    PlayerState.y = 500;
    struct Case {
        float x, y;
        bool miss;
    } cases[] = {
        {149.9f, 500, true}, {150.0f, 500, false}, {55.1f, 500, true}, {55.0f, 500, false},
        {100, 465.1f, true}, {100, 465.0f, false}, {100, 529.9f, true}, {100, 530.0f, false},
    };
    for (const Case& c : cases) {
        GameState.scene = SCENE_PLAY;
        Place(0, KIND_BLOCK, c.x, c.y, 1);
        CheckContacts(0);
        EXPECT_EQ(GameState.scene == SCENE_MISS, c.miss) << c.x << "," << c.y;
    }
}

TEST_F(Enemies, ShotsWearEnemiesDownAndScoreOncePerEnemy) {
    Load(FlatStage(40));
    PlayerState.x = -1000;  // far from every enemy
    Place(0, KIND_WALKER, 500, 300, 4);
    auto fireAt = [](int slot, float x) {
        ShotPool[slot].active = 1;
        ShotPool[slot].x = x;
        ShotPool[slot].y = 300;
    };
    // Shot boxes that are 45 px right or 30 px left do not strike.
    fireAt(0, 545);
    fireAt(1, 470);
    CheckContacts(0);
    EXPECT_EQ(EnemyPool[0].hp, 4);
    EXPECT_EQ(ShotPool[0].active + ShotPool[1].active, 2);
    // Three overlapping shots on a 2-hp enemy: two strike, one flies on.
    EnemyPool[0].hp = 2;
    fireAt(0, 500);
    fireAt(1, 510);
    fireAt(2, 520);
    CheckContacts(0);
    EXPECT_EQ(EnemyPool[0].active, 0);
    EXPECT_EQ(GameState.score, 1);
    EXPECT_EQ(ShotPool[0].active, 0);
    EXPECT_EQ(ShotPool[1].active, 0);
    EXPECT_EQ(ShotPool[2].active, 1);
    // A 1-hp enemy shot under two shots scores one point.
    Place(1, KIND_ENEMY_SHOT, 500, 300, 1);
    fireAt(0, 500);
    CheckContacts(1);
    EXPECT_EQ(GameState.score, 2);
    EXPECT_EQ(ShotPool[0].active, 0);
    EXPECT_EQ(ShotPool[2].active, 1);
}

TEST_F(Enemies, PlayerTestComesBeforeTheShotThatDestroys) {
    Load(FlatStage(40));
    GameState.scene = SCENE_PLAY;
    Place(0, KIND_BLOCK, 120, 500, 1);
    ShotPool[0] = {120, 500, 0, 0, 0, 0, 1, 0, 0};
    CheckContacts(0);
    EXPECT_EQ(GameState.scene, SCENE_MISS);
    EXPECT_EQ(EnemyPool[0].active, 0);
}

TEST_F(Enemies, FreeSlotSearchTakesTheLowest) {
    for (EnemySlot& e : EnemyPool) e.active = 1;
    EnemyPool[0].active = 0;
    EnemyPool[2].active = 0;
    EXPECT_EQ(FindFreeEnemySlot(), 0);
    EnemyPool[0].active = 1;
    EXPECT_EQ(FindFreeEnemySlot(), 2);
}

TEST_F(Enemies, UnknownKindsAreNeitherSteppedNorDrawn) {
    Load(FlatStage(40));
    Place(0, 12, 300, 300, 0);
    ClearScreen();
    UpdateEnemies(0);
    EXPECT_EQ(EnemyPool[0].x, 300.0f);
    EXPECT_EQ(FakeFrameDrawCount(), 0);
    EXPECT_EQ(EnemyPool[0].active, 1);
}

TEST_F(Enemies, GoalLineIsTenAndAHalfTilesBeforeTheMapEnd) {
    struct Case {
        int length;
        float x;
        bool reached;
    } cases[] = {{12, 100, true}, {13, 124.9f, false}, {13, 125, true}, {255, 12224.9f, false},
                 {255, 12225, true}};
    for (const Case& c : cases) {
        mapLength = c.length;
        EXPECT_EQ(ReachedGoal(c.x), c.reached) << c.length << " " << c.x;
    }
}

TEST_F(Enemies, FrameDrawsTilesShotsPlayerThenEnemiesInSlotOrder) {
    Assets.backImage = 10;
    Assets.block1Image = 11;
    Assets.gun2Image = 12;
    Assets.charaCells[0][0] = Assets.charaCells[0][1] = 20;
    Assets.charaCells[4][0] = Assets.charaCells[4][1] = 24;
    Assets.charaCells[7][0] = Assets.charaCells[7][1] = 27;
    Load(FlatStage(40, {{10, 8, '8'}, {10, 12, '5'}}));
    HoldKeys({KEY_X});
    FrameClock.deltaSeconds = 1.0f / 30.0f;
    UpdateWorld();
    std::vector<int> order;
    for (int i = 0; i < FakeFrameDrawCount(); ++i) {
        int h = FakeFrameDraw(i)->handle;
        if (order.empty() || order.back() != h) order.push_back(h);
    }
    // Blocks are drawn by the first pass, the sky by the second.
    EXPECT_EQ(order, (std::vector<int>{11, 10, 12, 20, 27, 24}));
    EXPECT_EQ(frameCounter, 1);
}

TEST_F(Enemies, FrameCounterWrapsAndTheCellsAlternate) {
    Load(FlatStage(40));
    frameCounter = 2147483647;
    UpdateWorld();
    EXPECT_EQ(frameCounter, 0);
    Assets.charaCells[0][0] = 40;
    Assets.charaCells[0][1] = 41;
    std::vector<int> cells;
    for (int i = 0; i < 32; ++i) {
        UpdateWorld();
        for (int d = 0; d < FakeFrameDrawCount(); ++d)
            if (FakeFrameDraw(d)->op == FAKE_DRAW_IMAGE_EX) cells.push_back(FakeFrameDraw(d)->handle);
    }
    ASSERT_EQ(cells.size(), 32u);
    EXPECT_EQ(cells[0], 40);   // counter 1
    EXPECT_EQ(cells[7], 41);   // counter 8
    EXPECT_EQ(cells[15], 40);  // counter 16
}

// While it falls a walker drops straight down: no walking step, and no
// turn even with a wall in its box.
TEST_F(Enemies, AFallingWalkerNeitherWalksNorTurns) {
    Load(FlatStage(40, {{2, 5, '1'}, {2, 7, '1'}}));
    struct Case {
        float x;
        int mirrored;
    } cases[] = {{310.0f, 1}, {290.0f, 0}};  // each box reaches into a wall
    for (const Case& c : cases) {
        EnemySlot& s = Place(0, KIND_WALKER, c.x, 100.0f);
        s.gravityOn = 1;
        s.mirrored = c.mirrored;
        EnemySlot after = StepWalker(s);
        EXPECT_EQ(after.x, c.x);
        EXPECT_EQ(after.mirrored, c.mirrored);
        EXPECT_EQ(after.vy, -40.0f);
        EXPECT_NEAR(after.y, 100.0f + 40.0f / 30.0f, 0.001f);
        EXPECT_EQ(after.gravityOn, 1);
    }
}

// A falling walker whose box reaches into a tile lands on that tile's top,
// however deep the pass took it: from just in to all but a pixel in.
TEST_F(Enemies, ALandingWalkerStandsOnTheTileItReached) {
    Load(FlatStage(40, {{9, 6, '1'}}));
    for (float depth : {0.5f, 25.0f, 48.9f, 49.5f}) {
        SCOPED_TRACE(depth);
        EnemySlot& s = Place(0, KIND_WALKER, 300.0f, 400.0f + depth - 40.0f / 30.0f);
        s.gravityOn = 1;
        EnemySlot after = StepWalker(s);
        EXPECT_EQ(after.y, 400.0f) << "on row 9's top";
        EXPECT_EQ(after.gravityOn, 0);
        EXPECT_EQ(after.vy, 0.0f);
    }
}

// The cull looks at where the step has put the enemy, and a culled enemy is
// still drawn in the frame it goes.
TEST_F(Enemies, CullingLooksAtThePositionAfterTheStep) {
    Assets.charaCells[4][0] = Assets.charaCells[4][1] = 24;
    struct Case {
        float offset;  // from cameraX
        int mirrored;
        int active;
    } cases[] = {
        {-50.0f, 0, 0},   // on the left bound, steps out of it
        {-51.0f, 1, 1},   // beyond it, steps back in
        {1600.0f, 1, 0},  // on the right bound, steps out
        {1601.0f, 0, 1},  // beyond it, steps back in
    };
    for (const Case& c : cases) {
        Load(FlatStage(100));
        cameraX = 1000.0f;
        Place(0, KIND_WALKER, 1000.0f + c.offset, 500.0f).mirrored = c.mirrored;
        ClearScreen();
        UpdateEnemies(0);
        EXPECT_EQ(EnemyPool[0].active, c.active) << c.offset;
        EXPECT_EQ(CountFrameDraws(FAKE_DRAW_IMAGE_EX, 24), 1) << c.offset;
    }
}

// A spawn fills every field of a reused slot: the last occupant's fall,
// drift and direction do not carry over.
TEST_F(Enemies, ASpawnIntoAReusedSlotStartsStandingAndFacingLeft) {
    Load(FlatStage(40, {{10, 5, '5'}}));
    EnemySlot& old = EnemyPool[0];
    old.gravityOn = 1;
    old.vy = -300.0f;
    old.vx = 50.0f;
    old.mirrored = 1;
    old.kind = KIND_WALKING_TURRET;
    old.hp = 9;
    DrawBlocksAndSpawn();
    const EnemySlot& e = EnemyPool[0];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.kind, KIND_WALKER);
    EXPECT_EQ(e.x, 250.0f);
    EXPECT_EQ(e.y, 500.0f);
    EXPECT_EQ(e.gravityOn, 0);
    EXPECT_EQ(e.vy, 0.0f);
    EXPECT_EQ(e.vx, 0.0f);
    EXPECT_EQ(e.mirrored, 0);
    EXPECT_EQ(e.hp, 4);
}

// Each kind is drawn from its own strip row, at x - cameraX truncated, with
// its own mirror flag, in the cell the animation value picks.
TEST_F(Enemies, EachKindIsDrawnFromItsRowAtTheCameraWithItsMirror) {
    for (int kind = KIND_WALKER; kind <= KIND_BLOCK; ++kind) {
        Assets.charaCells[kind - 1][0] = 40 + kind;
        Assets.charaCells[kind - 1][1] = 50 + kind;
    }
    Load(FlatStage(100));
    cameraX = 120.7f;
    frameCounter = 1;  // not a firing frame
    FrameClock.deltaSeconds = 0.0f;  // nothing moves
    Place(0, KIND_WALKER, 400.0f, 500.0f).mirrored = 1;
    Place(1, KIND_TURRET, 600.0f, 500.0f);
    Place(2, KIND_WALKING_TURRET, 700.0f, 500.0f).mirrored = 1;
    Place(3, KIND_BLOCK, 800.0f, 300.0f);
    for (int anim : {0, 1}) {
        ClearScreen();
        UpdateEnemies(anim);
        std::vector<std::vector<int>> drawn;
        for (int i = 0; i < FakeFrameDrawCount(); ++i) {
            const FakeDraw* d = FakeFrameDraw(i);
            if (d->op == FAKE_DRAW_IMAGE_EX) drawn.push_back({d->handle, d->x, d->y, d->transparent, d->mirror});
        }
        int cell = anim == 0 ? 40 : 50;
        std::vector<std::vector<int>> expected = {
            {cell + 5, 279, 500, 1, 1},
            {cell + 6, 479, 500, 1, 0},
            {cell + 7, 579, 500, 1, 1},
            {cell + 8, 679, 300, 1, 0},
        };
        EXPECT_EQ(drawn, expected) << "animFrame " << anim;
    }
}

// One pass of each kind's motion on flat ground, at 30 passes a second.
TEST_F(Enemies, EachKindMovesByItsOwnSpeed) {
    Load(FlatStage(40));
    frameCounter = 1;  // not a firing frame
    struct Case {
        int kind;
        int mirrored;
        float dx;
    } cases[] = {
        {KIND_WALKER, 0, -100.0f / 30.0f},
        {KIND_WALKER, 1, 100.0f / 30.0f},
        {KIND_WALKING_TURRET, 0, -100.0f / 30.0f},
        {KIND_ENEMY_SHOT, 0, -280.0f / 30.0f},
        {KIND_ENEMY_SHOT, 1, -280.0f / 30.0f},  // a shot only ever flies left
        {KIND_TURRET, 0, 0.0f},
        {KIND_BLOCK, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Place(0, c.kind, 1000.0f, 500.0f).mirrored = c.mirrored;
        UpdateEnemies(0);
        EXPECT_NEAR(EnemyPool[0].x - 1000.0f, c.dx, 0.001f) << c.kind << " " << c.mirrored;
        EXPECT_EQ(EnemyPool[0].y, 500.0f) << c.kind;
    }
}

}  // namespace
