// Handles of every picture and sound, loaded once at start-up.
#pragma once

const int CHARA_ROWS = 8;
const int LIFE_IMAGES = 9;        // life0..life7, then life100 for Easy
const int LIFE_ENDLESS = 8;
const int COUNTDOWN_IMAGES = 11;  // time0..time10

struct AssetTable {
    int charaCells[CHARA_ROWS][2];
    int block1Image, block2Image, block3Image, block4Image;
    int goalImage, gun1Image, gun2Image, clockImage, backImage;
    int title1Image, title2Image, title3Image, title4Image, title5Image;
    int titleSubtitleEnImage;  // the title's subtitle band in English, over title1's
    int upImage;
    int lifeImages[LIFE_IMAGES];
    int arrowImage;
    int countdownImages[COUNTDOWN_IMAGES];
    int musicSound, gunSound, gun2Sound, gun3Sound, missSound, clearSound, jumpSound;
    int titleCallSound, titleCall2Sound, selectSound, time1Sound, time2Sound, time3Sound;
};

extern AssetTable Assets;

// Loads everything in catalogue order; false at the first failure, with
// PlatformError() naming the file.
bool LoadAssets(void);
