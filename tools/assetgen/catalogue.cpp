/*
 * Pairs each output file name with a maker function and the number to pass it, so the whole set
 * can be produced by walking one table. Makers share one signature, which lets a single function
 * serve several files.
 */
#include "catalogue.h"

#include "pictures.h"

// The character strip makers ignore their argument, hence 0; MakeLifeIcon and MakeCountdown get
// the number in the file name. The header's extern declaration gives this const array external
// linkage.
const PictureEntry kPictures[] = {
    {"chara01.png", MakePlayerStrip, 0},
    {"chara02.png", MakeWalkerStrip, 0},
    {"chara03.png", MakeTurretStrip, 0},
    {"chara04.png", MakeWalkingTurretStrip, 0},
    {"block3.png", MakeBlockEnemyStrip, 0},
    {"back.png", MakeSkyTile, 0},
    {"block1.png", MakeBrickTile, 0},
    {"block2.png", MakeStoneTile, 0},
    {"block4.png", MakeGoldTile, 0},
    {"goal.png", MakeGoalTile, 0},
    {"clock.png", MakeClockTile, 0},
    {"gun1.png", MakeEnemyShot, 0},
    {"gun2.png", MakePlayerShot, 0},
    {"title1.png", MakeTitleScreen, 1},
    {"title2.png", MakeMissScreen, 2},
    {"title3.png", MakeHowToPlayScreen, 3},
    {"title4.png", MakeGameOverScreen, 4},
    {"title5.png", MakeTimeUpScreen, 5},
    {"up.png", MakeHudBand, 0},
    {"life0.png", MakeLifeIcon, 0},
    {"life1.png", MakeLifeIcon, 1},
    {"life2.png", MakeLifeIcon, 2},
    {"life3.png", MakeLifeIcon, 3},
    {"life4.png", MakeLifeIcon, 4},
    {"life5.png", MakeLifeIcon, 5},
    {"life6.png", MakeLifeIcon, 6},
    {"life7.png", MakeLifeIcon, 7},
    {"life100.png", MakeLifeIcon, 100},
    {"arrow.png", MakeMenuArrow, 0},
    {"time0.png", MakeCountdown, 0},
    {"time1.png", MakeCountdown, 1},
    {"time2.png", MakeCountdown, 2},
    {"time3.png", MakeCountdown, 3},
    {"time4.png", MakeCountdown, 4},
    {"time5.png", MakeCountdown, 5},
    {"time6.png", MakeCountdown, 6},
    {"time7.png", MakeCountdown, 7},
    {"time8.png", MakeCountdown, 8},
    {"time9.png", MakeCountdown, 9},
    {"time10.png", MakeCountdown, 10},
};

// Computed here, where the array's size is known; the header declares it without one. Adding a row
// updates the count.
const int kPictureCount = static_cast<int>(sizeof kPictures / sizeof kPictures[0]);

