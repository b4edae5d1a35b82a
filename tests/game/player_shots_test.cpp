// The player's movement, jump and camera, and the player's shots.
#include <gtest/gtest.h>

#include <cmath>

#include "core/assets.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "harness.h"
#include "platform/platform.h"
#include "world/stage_map.h"

namespace {

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempDataFolder();
        ResetWorld(folder);
        Assets.jumpSound = 0;  // sound handles come from the fake's loads below
    }
    void Load(const std::vector<std::string>& rows) {
        WriteStageFile(folder, 1, rows);
        LoadFixtureStage(folder, 1);
        PlayerState.gravityOn = 0;
        PlayerState.vy = PlayerState.vx = 0;
    }
    std::string folder;
};

TEST_F(Player, WalkAndDashSpeedsOnTheGround) {
    struct Case {
        std::vector<int> keys;
        float dx;
    } cases[] = {
        {{KEY_RIGHT}, 200.0f},
        {{KEY_RIGHT, KEY_C}, 400.0f},
        {{KEY_RIGHT, KEY_C, KEY_X}, 200.0f},   // dash and fire together: a walk
        {{KEY_LEFT, KEY_RIGHT}, 0.0f},
    };
    for (const Case& c : cases) {
        Load(FlatStage(200));
        RunWorldPasses(30, c.keys);
        EXPECT_NEAR(PlayerState.x - 100.0f, c.dx, 0.01f) << c.keys.size();
        EXPECT_EQ(PlayerState.y, 500.0f);
        EXPECT_EQ(PlayerState.mirrored, 0);
    }
    // At 60 passes a second the distance per second is the same.
    Load(FlatStage(200));
    RunWorldPasses(60, {KEY_RIGHT}, 1.0f / 60.0f);
    EXPECT_NEAR(PlayerState.x, 300.0f, 0.01f);
}

TEST_F(Player, StandingJumpRisesAndLandsOnSchedule) {
    Load(FlatStage(200));
    RunWorldPasses(1, {KEY_UP});  // the jump pass: no movement yet
    EXPECT_EQ(PlayerState.y, 500.0f);
    EXPECT_EQ(PlayerState.vy, 700.0f);
    EXPECT_EQ(GameState.jumpLatch, 1);
    float top = 500.0f;
    int landedAfter = 0;
    for (int pass = 1; pass <= 60 && !landedAfter; ++pass) {
        RunWorldPasses(1, {KEY_UP});
        top = std::min(top, PlayerState.y);
        if (PlayerState.gravityOn == 0) landedAfter = pass;
    }
    EXPECT_NEAR(500.0f - top, 192.7f, 0.1f);
    EXPECT_GE(landedAfter, 33);
    EXPECT_LE(landedAfter, 36);
    EXPECT_EQ(PlayerState.y, 500.0f) << "snapped onto the ground tile";
    // Up still held: no second jump until it is released.
    RunWorldPasses(3, {KEY_UP});
    EXPECT_EQ(PlayerState.gravityOn, 0);
    RunWorldPasses(1, {});
    RunWorldPasses(1, {KEY_UP});
    EXPECT_EQ(PlayerState.gravityOn, 1);
}

TEST_F(Player, JumpDriftFollowsHeldDirectionRightWinning) {
    Load(FlatStage(200));
    RunWorldPasses(1, {KEY_UP, KEY_LEFT, KEY_RIGHT});
    EXPECT_EQ(PlayerState.vx, 100.0f);
    Load(FlatStage(200));
    GameState.jumpLatch = 0;
    RunWorldPasses(1, {KEY_UP, KEY_LEFT});
    EXPECT_EQ(PlayerState.vx, -100.0f);
    // In the air the step is per pass: 3 px plus the drift.
    float x = PlayerState.x;
    RunWorldPasses(1, {KEY_LEFT});
    EXPECT_NEAR(x - PlayerState.x, 3.0f + 100.0f / 30.0f, 0.001f);
}

TEST_F(Player, HeadBumpStopsTheRise) {
    // A ceiling two tiles above the player's head.
    Load(FlatStage(40, {{8, 2, '1'}, {8, 3, '1'}}));
    RunWorldPasses(1, {KEY_UP});
    float lowest = 1000.0f;
    for (int i = 0; i < 10; ++i) {
        RunWorldPasses(1, {KEY_UP});
        lowest = std::min(lowest, PlayerState.y);
        if (PlayerState.vy == 0.0f) break;
    }
    EXPECT_EQ(PlayerState.vy, 0.0f);
    EXPECT_EQ(PlayerState.vx, 0.0f);
    EXPECT_LT(PlayerState.y, 450.0f) << "the head is inside the ceiling tile";
    EXPECT_GT(PlayerState.y, 400.0f);
    RunWorldPasses(40, {});
    EXPECT_EQ(PlayerState.y, 500.0f);
    EXPECT_EQ(PlayerState.gravityOn, 0);
}

TEST_F(Player, WallsStopTheFacingSideOnly) {
    Load(FlatStage(40, {{10, 5, '1'}}));
    RunWorldPasses(30, {KEY_RIGHT});
    EXPECT_LE(PlayerState.x + 49.0f, 250.0f);
    EXPECT_GT(PlayerState.x, 190.0f);
    // Standing against a wall on the right while facing left: the left
    // corners are tested, so walking left is free.
    RunWorldPasses(5, {KEY_LEFT});
    EXPECT_LT(PlayerState.x, 190.0f);
    EXPECT_EQ(PlayerState.mirrored, 1);
}

TEST_F(Player, WalkingOffAnEdgeFallsForEverBelowTheMap) {
    std::vector<std::string> rows = FlatStage(40);
    for (int c = 5; c < 40; ++c) rows[11][c] = '0';
    Load(rows);
    RunWorldPasses(60, {KEY_RIGHT});
    EXPECT_EQ(PlayerState.gravityOn, 1);
    EXPECT_GT(PlayerState.y, 600.0f);
}

TEST_F(Player, AFallOutOfTheMapIsNotCarriedIntoTheNextAttempt) {
    std::vector<std::string> rows = FlatStage(40);
    for (int c = 5; c < 40; ++c) rows[11][c] = '0';
    Load(rows);
    RunWorldPasses(150, {KEY_RIGHT});
    ASSERT_GT(PlayerState.y, 600.0f);
    ASSERT_LT(PlayerState.vy, -2000.0f);
    LoadFixtureStage(folder, 1);
    RunWorldPasses(5, {});
    EXPECT_EQ(PlayerState.y, 500.0f);
    EXPECT_EQ(PlayerState.gravityOn, 0);
    // A jump cut short by the restart still goes on.
    RunWorldPasses(1, {KEY_UP});
    RunWorldPasses(3, {});
    LoadFixtureStage(folder, 1);
    EXPECT_EQ(PlayerState.gravityOn, 1);
    EXPECT_GT(PlayerState.vy, 0.0f);
}

TEST_F(Player, CameraFollowsPastTheLineAndBlocksTheLeftEdge) {
    Load(FlatStage(200));
    RunWorldPasses(60, {KEY_RIGHT});
    EXPECT_GT(cameraX, 0.0f);
    EXPECT_NEAR(PlayerState.x - cameraX, 350.0f, 200.0f / 30.0f);
    float cam = cameraX;
    // Walking left inside the line: the camera stands still and the player
    // stops up to one step short of the screen's left edge.
    RunWorldPasses(120, {KEY_LEFT});
    EXPECT_EQ(cameraX, cam);
    EXPECT_GE(PlayerState.x, cameraX);
    EXPECT_LT(PlayerState.x - cameraX, 200.0f / 30.0f + 0.001f);
}

TEST_F(Player, DrawnAtTheCameraWithFacingAndCell) {
    Assets.charaCells[0][0] = 20;
    Assets.charaCells[0][1] = 21;
    Load(FlatStage(100));
    frameCounter = 7;  // next pass is 8: the second cell
    RunWorldPasses(1, {KEY_LEFT});
    int found = 0;
    for (int i = 0; i < FakeFrameDrawCount(); ++i) {
        const FakeDraw* d = FakeFrameDraw(i);
        if (d->op != FAKE_DRAW_IMAGE_EX || (d->handle != 20 && d->handle != 21)) continue;
        ++found;
        EXPECT_EQ(d->handle, 21);
        EXPECT_EQ(d->mirror, 1);
        EXPECT_EQ(d->x, static_cast<int>(PlayerState.x - cameraX));
        EXPECT_EQ(d->y, 500);
    }
    EXPECT_EQ(found, 1);
}

// In the air the wall test looks at the side the player faces, not at the
// way the move goes: drifting left while facing right enters a wall.
TEST_F(Player, WallTestFollowsTheFacingNotTheMove) {
    struct Case {
        int mirrored;
        float x;
    } cases[] = {
        {0, 100.0f - 100.0f / 30.0f},  // facing right: the left drift is kept
        {1, 100.0f},                   // facing left: the drift is undone
    };
    for (const Case& c : cases) {
        Load(FlatStage(40, {{5, 1, '1'}, {6, 1, '1'}, {7, 1, '1'}}));
        PlayerState.y = 300.0f;
        PlayerState.gravityOn = 1;
        PlayerState.vx = -100.0f;
        PlayerState.mirrored = c.mirrored;
        RunWorldPasses(1);
        EXPECT_NEAR(PlayerState.x, c.x, 0.001f) << "mirrored " << c.mirrored;
    }
}

// Past the line the camera moves by the player's own step, so the player
// keeps the screen x it had instead of being pulled back to the line.
TEST_F(Player, CameraMovesByThePlayersOwnStep) {
    struct Case {
        std::vector<int> keys;
        float step;
    } cases[] = {
        {{KEY_RIGHT}, 200.0f / 30.0f},
        {{KEY_RIGHT, KEY_C}, 400.0f / 30.0f},
    };
    for (const Case& c : cases) {
        Load(FlatStage(200));
        PlayerState.x = 349.0f;
        RunWorldPasses(1, c.keys);
        EXPECT_NEAR(cameraX, c.step, 0.001f);
        EXPECT_NEAR(PlayerState.x - cameraX, 349.0f, 0.001f);
    }
    // Just short of the line the camera stays.
    Load(FlatStage(200));
    PlayerState.x = 343.0f;
    RunWorldPasses(1, {KEY_RIGHT});
    EXPECT_EQ(cameraX, 0.0f);
}

// In the air the horizontal step is counted per pass, not per second, and
// gravity takes 40 off the vertical speed every pass.
TEST_F(Player, AirStepsAndGravityArePerPass) {
    struct Case {
        std::vector<int> keys;
        float dt;
        float dx;
    } cases[] = {
        {{KEY_RIGHT}, 1.0f / 30.0f, 3.0f},
        {{KEY_RIGHT}, 1.0f / 60.0f, 3.0f},
        {{KEY_RIGHT, KEY_C}, 1.0f / 30.0f, 6.0f},
        {{KEY_LEFT}, 1.0f / 30.0f, -3.0f},
    };
    for (const Case& c : cases) {
        Load(FlatStage(200));
        PlayerState.x = 200.0f;
        PlayerState.y = 100.0f;
        PlayerState.gravityOn = 1;
        PlayerState.vy = 100.0f;
        RunWorldPasses(1, c.keys, c.dt);
        EXPECT_NEAR(PlayerState.x - 200.0f, c.dx, 0.001f);
        EXPECT_EQ(PlayerState.vy, 60.0f);
        EXPECT_NEAR(PlayerState.y, 100.0f - 60.0f * c.dt, 0.001f);
    }
}

class Shots : public Player {};

int ActiveShots() {
    int n = 0;
    for (const ShotSlot& s : ShotPool) n += s.active;
    return n;
}

TEST_F(Shots, OneShotPerPressFiveAtMost) {
    Load(FlatStage(200));
    RunWorldPasses(1, {KEY_X});
    ASSERT_EQ(ActiveShots(), 1);
    EXPECT_NEAR(ShotPool[0].x, 100.0f + 25.0f + 15.0f, 0.001f) << "fired and moved in the same pass";
    EXPECT_EQ(ShotPool[0].y, 500.0f);
    RunWorldPasses(5, {KEY_X});
    EXPECT_EQ(ActiveShots(), 1) << "holding the button fires once";
    for (int i = 0; i < 6; ++i) {
        RunWorldPasses(1, {});
        RunWorldPasses(1, {KEY_X});
    }
    EXPECT_EQ(ActiveShots(), 5);
}

TEST_F(Shots, NoShotWhileFacingLeftAndThePressIsUsedUp) {
    Load(FlatStage(200));
    RunWorldPasses(1, {KEY_LEFT});
    RunWorldPasses(1, {KEY_LEFT, KEY_X});
    RunWorldPasses(3, {KEY_RIGHT, KEY_X});
    EXPECT_EQ(ActiveShots(), 0);
    RunWorldPasses(1, {});
    RunWorldPasses(1, {KEY_X});
    EXPECT_EQ(ActiveShots(), 1);
}

TEST_F(Shots, FreedByWallsAndBeyondRange) {
    Load(FlatStage(200, {{10, 9, '3'}}));
    RunWorldPasses(1, {KEY_X});
    RunWorldPasses(30, {});
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_LT(ShotPool[0].x + 49.0f, 500.0f) << "stopped at the wall in column 9";

    Load(FlatStage(200));
    RunWorldPasses(1, {KEY_X});
    int freedAfter = 0;
    for (int i = 1; i < 100 && !freedAfter; ++i) {
        RunWorldPasses(1, {});
        if (!ShotPool[0].active) freedAfter = i;
    }
    EXPECT_GT(ShotPool[0].x, 1000.0f);
    EXPECT_LE(ShotPool[0].x, 1015.0f);
}

// A shot freed by a wall or by its range is still drawn in that frame.
TEST_F(Shots, AShotFreedInAFrameIsStillDrawnInIt) {
    Assets.gun2Image = 30;
    struct Case {
        float x;
        int drawnX;
    } cases[] = {
        {990.0f, 1005},  // passes cameraX + 1000
        {390.0f, 405},   // its right edge enters the block in column 9
    };
    for (const Case& c : cases) {
        Load(FlatStage(200, {{10, 9, '3'}}));
        ShotPool[0] = ShotSlot{};
        ShotPool[0].active = 1;
        ShotPool[0].x = c.x;
        ShotPool[0].y = 500.0f;
        RunWorldPasses(1);
        EXPECT_EQ(ShotPool[0].active, 0) << c.x;
        ASSERT_EQ(CountFrameDraws(FAKE_DRAW_IMAGE, 30), 1) << c.x;
        for (int i = 0; i < FakeFrameDrawCount(); ++i) {
            if (FakeFrameDraw(i)->handle == 30) {
                EXPECT_EQ(FakeFrameDraw(i)->x, c.drawnX);
            }
        }
    }
}

}  // namespace
