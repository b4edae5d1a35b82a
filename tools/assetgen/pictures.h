// Every picture of media/ has a maker; the int is the picture's number
// where a family shares one maker (lives, countdown, screens).
#pragma once
#include "canvas.h"

// characters.cpp: 100 × 50 two-cell strips.
Picture MakePlayerStrip(int);
Picture MakeWalkerStrip(int);
Picture MakeTurretStrip(int);
Picture MakeWalkingTurretStrip(int);
Picture MakeBlockEnemyStrip(int);

// tiles.cpp: 50 × 50 tiles and shots.
Picture MakeSkyTile(int);
Picture MakeBrickTile(int);
Picture MakeStoneTile(int);
Picture MakeGoldTile(int);
Picture MakeGoalTile(int);
Picture MakeClockTile(int);
Picture MakeEnemyShot(int);
Picture MakePlayerShot(int);

// hud.cpp
Picture MakeHudBand(int);
Picture MakeLifeIcon(int lives);  // 100 for the endless lives of Easy
Picture MakeMenuArrow(int);
Picture MakeCountdown(int seconds);

// screens.cpp: 800 × 600 screens, numbered as their files.
Picture MakeTitleScreen(int);
Picture MakeEnglishSubtitle(int);  // the title's subtitle band, in English
Picture MakeMissScreen(int);
Picture MakeHowToPlayScreen(int);
Picture MakeGameOverScreen(int);
Picture MakeTimeUpScreen(int);
