// The stage file rules, the tile probe and the tile passes with spawning.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/world_frame.h"
#include "core/assets.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "harness.h"
#include "platform/platform.h"
#include "world/stage_map.h"
#include "world/tile_passes.h"
#include "world/tile_probe.h"

namespace {

// Every test works in its own temporary data folder: it writes stage files there, loads them by
// number, then reads the globals the load and the tile passes change, such as StageMap, mapLength,
// cameraX and EnemyPool. SetUp hands the new folder to ResetWorld, so a stage file written by one
// test is not found by the next.
class StageWorld : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempDataFolder();
        ResetWorld(folder);
    }
    std::string folder;
};

TEST_F(StageWorld, FileNumberIsStageIndexPlusOneAndPlayerIsReset) {
    WriteStageFile(folder, 1, FlatStage(40));
    // The two lengths differ so that mapLength tells which file was read.
    WriteStageFile(folder, 10, FlatStage(77));
    LoadFixtureStage(folder, 10);
    EXPECT_EQ(mapLength, 77);
    // Position and mirrored get values unlike the ones expected after the load, so a field the
    // load forgets to reset fails below. The flight values 1, 123 and -100 must come through
    // unchanged.
    PlayerState = {3, 4, 1, 1, 123.0f, -100.0f, 0, 0, 0};
    cameraX = 500;
    EnemyPool[7].active = 1;
    ShotPool[2].active = 1;
    LoadFixtureStage(folder, 1);
    EXPECT_EQ(mapLength, 40);
    EXPECT_EQ(PlayerState.x, 100.0f);
    EXPECT_EQ(PlayerState.y, 500.0f);
    EXPECT_EQ(PlayerState.mirrored, 0);
    // A flight in progress survives the load.
    EXPECT_EQ(PlayerState.gravityOn, 1);
    EXPECT_EQ(PlayerState.vy, 123.0f);
    EXPECT_EQ(PlayerState.vx, -100.0f);
    EXPECT_EQ(cameraX, 0.0f);
    EXPECT_EQ(FindFreeEnemySlot(), 0);
    EXPECT_EQ(ShotPool[2].active, 0);
}

TEST_F(StageWorld, ShortLongAndMissingLines) {
    // The '3' at row 3, column 5 is there to be overwritten: the second load has to turn it back
    // into '0'.
    WriteStageFile(folder, 1, FlatStage(40, {{3, 5, '3'}}));
    LoadFixtureStage(folder, 1);
    // Stage 2: first line 20 wide, row 3 only 10 wide, row 4 wider than row 0,
    // and only eleven lines.
    std::vector<std::string> rows = FlatStage(20);
    // Ten characters fill columns 0 to 9 and the zero byte goes to column 10. Column 11 is not
    // written, so it still holds stage 1's '0'.
    rows[3] = "0000000000";
    // Column 25 gets a '1' in memory, but mapLength is 20 from the first line, so the tile must
    // still count as empty.
    rows[4] = std::string(30, '1');
    rows.pop_back();
    WriteStageFile(folder, 2, rows);
    LoadFixtureStage(folder, 2);
    EXPECT_EQ(mapLength, 20);
    EXPECT_EQ(StageMap[3][10], 0) << "the zero byte after a short line";
    EXPECT_EQ(IsSolidTile(3, 10), 1) << "and it is a solid, invisible tile";
    EXPECT_EQ(StageMap[3][5], '0');
    EXPECT_EQ(StageMap[3][11], '0') << "bytes past a short line keep the longer line before";
    EXPECT_EQ(IsSolidTile(4, 25), 0) << "columns past the first line's length never count";
    // The comparison takes 40 bytes, stage 1's width and not stage 2's 20, to show that the whole
    // old row is still there.
    EXPECT_EQ(std::string(StageMap[11], 40), std::string(40, '1'))
        << "a missing twelfth line keeps the previous stage's bottom row";
}

TEST_F(StageWorld, LongLinesShiftRowsAndCapTheLength) {
    std::vector<std::string> rows = FlatStage(300);
    rows[0] = std::string(300, '0');
    WriteStageFile(folder, 1, rows);
    LoadFixtureStage(folder, 1);
    // A row takes at most 255 characters. The 300 of the first line are split 255 + 45 over rows 0
    // and 1, which moves the file's second line to row 2.
    EXPECT_EQ(mapLength, 255);
    // The 45 characters after the first 255 became row 1.
    EXPECT_EQ(strlen(StageMap[1]), 45u);
    EXPECT_EQ(StageMap[2][0], '0');
}

TEST_F(StageWorld, LoneLineFeedDoesNotEndALine) {
    std::vector<std::string> rows = FlatStage(12);
    WriteStageFile(folder, 1, rows, "\n");
    LoadFixtureStage(folder, 1);
    // Twelve rows of 12 characters, each followed by one LF, make 12 * 13 = 156 bytes. That is
    // under the cap of 255, so all of it lands in row 0, with the first LF at column 12.
    EXPECT_EQ(mapLength, 156) << "the rows run together, LF bytes included";
    EXPECT_EQ(StageMap[0][12], '\n');
    EXPECT_EQ(IsSolidTile(0, 12), 1);
}

TEST_F(StageWorld, MissingFileKeepsThePreviousMap) {
    WriteStageFile(folder, 1, FlatStage(30));
    LoadFixtureStage(folder, 1);
    LoadFixtureStage(folder, 2);  // no such file
    EXPECT_EQ(mapLength, 30);
    EXPECT_EQ(StageMap[11][0], '1');
}

// One probe and its expected flags, in the order top left, top right, bottom left, bottom right,
// foot left, foot right. The text names the case when it fails.
struct ProbeCase {
    const char* what;
    // footX is separate because the two foot samples take their column from it and not from x.
    float x, y, footX;
    TileProbe expected;
};

TEST_F(StageWorld, ProbeSamplePointsAndBounds) {
    // Solid tiles: column 3 rows 0-11 ('1' wall), row 11 ground, row 5
    // column 0 a marker, row 2 column 8 the end of a short row.
    std::vector<std::string> rows = FlatStage(20, {{5, 0, '7'}});
    for (int r = 0; r < 12; ++r) rows[r][3] = '1';
    // Set after the loop, so the wall's '1' at column 3 has to be repeated here. Eight characters
    // put the zero byte at column 8, which x 400 samples.
    rows[2] = "00010000";
    WriteStageFile(folder, 1, rows);
    LoadFixtureStage(folder, 1);
    // Tiles are 50 units wide, and the right samples lie 49 beyond x: 100 + 49 = 149 is still
    // column 2, 101 + 49 = 150 is column 3. The foot row is taken 50 below y, so 500 gives row 11
    // and 499.5 gives row 10. Division cuts toward zero, so -30 falls in tile 0 while -50 falls in
    // tile -1, outside the map.
    const ProbeCase cases[] = {
        {"x 100: right samples still in column 2", 100, 300, 100, {0, 0, 0, 0, 0, 0}},
        {"x 101: right samples reach column 3", 101, 300, 101, {0, 1, 0, 1, 0, 1}},
        {"y 500: foot row 11", 0, 500, 0, {0, 0, 0, 0, 1, 1}},
        {"y 499.5: foot row 10", 0, 499.5f, 0, {0, 0, 0, 0, 0, 0}},
        {"y 550: foot row 12 is outside", 0, 550, 0, {1, 1, 1, 1, 0, 0}},
        {"x -30: left samples in column 0", -30, 250, -30, {1, 1, 1, 1, 0, 0}},
        {"x -50: left samples outside", -50, 250, -50, {0, 1, 0, 1, 0, 0}},
        {"y -30: top samples in row 0", 150, -30, 150, {1, 1, 1, 1, 1, 1}},
        {"y -50: top samples outside", 150, -50, 150, {0, 0, 1, 1, 1, 1}},
        {"foot samples follow footX", 0, 300, 160, {0, 0, 0, 0, 1, 0}},
        {"a short row's end byte is solid", 400, 100, 400, {1, 1, 1, 1, 0, 0}},
        {"an unspawned marker is solid", 0, 250, 0, {1, 1, 1, 1, 0, 0}},
    };
    for (const ProbeCase& c : cases) {
        TileProbe p = ProbeTiles(c.x, c.y, c.footX);
        // All six flags are compared as raw bytes, so a flag must be exactly 0 or 1, not merely
        // nonzero, and any padding added to TileProbe would be compared too.
        EXPECT_EQ(memcmp(&p, &c.expected, sizeof p), 0)
            << c.what << ": got " << p.topLeft << p.topRight << p.bottomLeft << p.bottomRight
            << p.footLeft << p.footRight;
    }
    // The wall and the ground are still in StageMap at this position, but with length 0 no column
    // counts.
    mapLength = 0;
    TileProbe none = ProbeTiles(150, 500, 150);
    EXPECT_EQ(none.topLeft + none.topRight + none.bottomLeft + none.bottomRight + none.footLeft +
                  none.footRight,
              0);
}

TEST_F(StageWorld, TilePassesDrawTheWindowAtItsScreenPositions) {
    Assets.block1Image = 11;
    Assets.backImage = 10;
    std::vector<std::string> rows = FlatStage(30);
    WriteStageFile(folder, 1, rows);
    LoadFixtureStage(folder, 1);
    ClearScreen();
    DrawBlocksAndSpawn();
    // The window is 17 columns wide, and only the ground in row 11 uses this picture, hence y = 11
    // * 50. The count is asserted because the loop reads draws by index.
    ASSERT_EQ(CountFrameDraws(FAKE_DRAW_IMAGE, 11), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(FakeFrameDraw(i)->x, 50 * i);
        EXPECT_EQ(FakeFrameDraw(i)->y, 550);
    }
    cameraX = 120.7f;
    ClearScreen();
    DrawBlocksAndSpawn();
    // The camera is cut to 120 before it is subtracted: column 2 lands at 100 - 120 = -20 and
    // column 18 at 900 - 120 = 780. Cutting the difference 779.3 instead would give 779.
    EXPECT_EQ(FakeFrameDraw(0)->x, -20);
    EXPECT_EQ(FakeFrameDraw(16)->x, 780);

    // A stage of 10 columns draws 10 columns.
    WriteStageFile(folder, 2, FlatStage(10));
    LoadFixtureStage(folder, 2);
    ClearScreen();
    DrawBackTiles();
    // The load has put the camera back to 0. Eleven rows of background lie above the ground row.
    EXPECT_EQ(CountFrameDraws(FAKE_DRAW_IMAGE, 10), 10 * 11);
}

TEST_F(StageWorld, MarkersSpawnWhenTheirColumnEntersTheWindow) {
    WriteStageFile(folder, 1, FlatStage(60, {{4, 30, '7'}, {10, 5, '5'}, {10, 8, '8'}}));
    LoadFixtureStage(folder, 1);
    EnemyPool[1].hp = 33;  // a previous occupant's hit points
    DrawBlocksAndSpawn();
    // The digit is the enemy's kind, and its cell gives the position: column 5 * 50 = 250, row 10
    // * 50 = 500. The marker at column 8 takes the next free slot.
    EXPECT_EQ(EnemyPool[0].kind, 5);
    EXPECT_EQ(EnemyPool[0].hp, 4);
    EXPECT_EQ(EnemyPool[0].x, 250.0f);
    EXPECT_EQ(EnemyPool[0].y, 500.0f);
    EXPECT_EQ(EnemyPool[1].kind, 8);
    EXPECT_EQ(EnemyPool[1].hp, 1) << "a reused slot does not carry another enemy's hit points";
    // The marker is replaced by background in memory, so it spawns once and not on each later
    // frame.
    EXPECT_EQ(StageMap[10][5], '0');
    EXPECT_EQ(FindFreeEnemySlot(), 2);

    // 699 / 50 cuts to 13, so the window covers columns 13 to 29. At 700 it starts at 14 and its
    // last column is 30.
    cameraX = 699.0f;
    DrawBlocksAndSpawn();
    EXPECT_EQ(EnemyPool[2].active, 0) << "column 30 is not yet in the window";
    cameraX = 700.0f;
    DrawBlocksAndSpawn();
    EXPECT_EQ(EnemyPool[2].kind, 7);
    EXPECT_EQ(EnemyPool[2].hp, 50);
    EXPECT_EQ(EnemyPool[2].x, 1500.0f);
    EXPECT_EQ(EnemyPool[2].y, 200.0f);

    // Reloading brings the markers back.
    LoadFixtureStage(folder, 1);
    EXPECT_EQ(StageMap[4][30], '7');
    EXPECT_EQ(StageMap[10][5], '5');
}

TEST_F(StageWorld, FullPoolLeavesTheMarkerForTheNextFrame) {
    WriteStageFile(folder, 1, FlatStage(20, {{10, 6, '5'}}));
    LoadFixtureStage(folder, 1);
    // Done after the load, which frees the slots. With all taken, FindFreeEnemySlot returns the
    // pool's size, 100, and not a valid index.
    for (EnemySlot& e : EnemyPool) e.active = 1;
    EXPECT_EQ(FindFreeEnemySlot(), 100);
    DrawBlocksAndSpawn();
    EXPECT_EQ(StageMap[10][6], '5');
    EnemyPool[42].active = 0;
    DrawBlocksAndSpawn();
    EXPECT_EQ(StageMap[10][6], '0');
    EXPECT_EQ(EnemyPool[42].kind, 5);
}

TEST_F(StageWorld, BytesAbove0x7FAreNotMarkers) {
    std::vector<std::string> rows = FlatStage(20);
    // As a signed char 0xC8 is -56, below '4', so it spawns nothing. Read unsigned it would be 200
    // and pass for a marker. It is still solid.
    rows[10][6] = static_cast<char>(0xC8);
    WriteStageFile(folder, 1, rows);
    LoadFixtureStage(folder, 1);
    DrawBlocksAndSpawn();
    EXPECT_EQ(FindFreeEnemySlot(), 0);
    EXPECT_EQ(IsSolidTile(10, 6), 1);
}

// A tool that does not keep what is drawn (the prover) skips the drawing of
// the spawn pass: every byte value still spawns exactly when it is above
// '4' read signed, wherever in the window it stands.
TEST_F(StageWorld, UnseenFramesSpawnTheSameMarkers) {
    WriteStageFile(folder, 1, FlatStage(40));
    LoadFixtureStage(folder, 1);
    FakeSetRecording(0);
    // Without this check the test could pass by running the ordinary drawing path.
    ASSERT_EQ(DrawingSeen(), 0);
    for (float camera : {0.0f, 120.0f}) {
        const int firstColumn = static_cast<int>(camera) / 50;
        // Both ends of the 17-column window and two neighbours in its middle.
        for (int at : {0, 7, 8, 15, 16}) {
            for (int value = 0; value < 256; ++value) {
                // Emptying the pool makes slot 0 the one a spawn takes, and refilling the row
                // removes the previous byte, so the result depends on this value alone.
                memset(EnemyPool, 0, sizeof EnemyPool);
                memset(StageMap[3], '0', static_cast<size_t>(mapLength));
                StageMap[3][firstColumn + at] = static_cast<char>(value);
                cameraX = camera;
                DrawBlocksAndSpawn();
                const bool marker = value >= '5' && value <= 0x7F;
                EXPECT_EQ(EnemyPool[0].active, marker ? 1 : 0)
                    << "byte " << value << " in window column " << at << ", camera " << camera;
            }
        }
    }
    FakeSetRecording(1);
}

// Which picture each tile byte is drawn with in a world frame; a marker
// spawns and its cell shows the background from that frame on.
TEST_F(StageWorld, EachTileByteIsDrawnWithItsPicture) {
    Assets.backImage = 10;
    Assets.block1Image = 11;
    Assets.goalImage = 12;
    Assets.block2Image = 13;
    Assets.clockImage = 14;
    std::vector<std::string> rows = FlatStage(17);
    // One byte for each window column. "AB" is a separate literal because a hex escape takes in
    // every hex digit that follows it: "\x7FAB" would be read as a single escape.
    const std::string bytes = std::string("0123456789:/ ") + '\x80' + "\x7F" + "AB";
    ASSERT_EQ(bytes.size(), 17u);
    rows[3] = bytes;
    WriteStageFile(folder, 1, rows);
    LoadFixtureStage(folder, 1);
    ClearScreen();
    UpdateWorld();
    std::vector<int> drawn(17, -1);
    for (int i = 0; i < FakeFrameDrawCount(); ++i) {
        const FakeDraw* d = FakeFrameDraw(i);
        // Keeps the five tile pictures in row 3 (3 * 50 = 150) on the 50-pixel grid. A later draw
        // on the same cell replaces an earlier one, and -1 remains where nothing was drawn.
        if (d->op == FAKE_DRAW_IMAGE && d->y == 150 && d->handle >= 10 && d->handle <= 14 && d->x % 50 == 0)
            drawn[d->x / 50] = d->handle;
    }
    //                        '0' '1' '2' '3' '4' markers '5'..':' spawn  '/' ' ' 0x80 0x7F 'A' 'B'
    std::vector<int> expected = {10, 11, 12, 13, 14, 10, 10, 10, 10, 10, 10, -1, -1, -1, 10, 10, 10};
    EXPECT_EQ(drawn, expected);
}

}  // namespace
