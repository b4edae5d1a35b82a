/*
 * Fills the one global table of handles that drawing and sound code can read. Constant lists pair
 * each file with its destination: a strip with a row of cells, a single picture or sound with a
 * pointer straight into the table. LoadAssets walks the strips, then the pictures, then the
 * sounds, and loads one last picture on its own. It stops at the first handle of -1, so after a
 * false result the table is only partly filled.
 */
#include "core/assets.h"

#include "platform/platform.h"

AssetTable Assets;

namespace {

struct StripLoad {
    const char* file;
    // Index into charaCells, so it must stay within 0 to CHARA_ROWS - 1. The list uses 0 and 4 to
    // 7; rows 1 to 3 get nothing from it.
    int row;
};

// The catalogue, in load order. block3 is loaded twice: as the block
// enemy's strip and as a whole picture.
const StripLoad stripLoads[] = {
    {"media\\chara01.png", 0}, {"media\\chara02.png", 4}, {"media\\chara03.png", 5},
    {"media\\chara04.png", 6}, {"media\\block3.png", 7},
};

// A picture or a sound: the file and where its handle goes.
struct HandleLoad {
    const char* file;
    // Points into the global table, whose address is fixed for the whole run, so the lists can be
    // constant.
    int* handle;
};

// Where a handle goes depends on its pointer, not on its place in the list: time10 comes before
// time9 yet lands at index 10, and life100 lands at LIFE_ENDLESS, right after life7.
const HandleLoad imageLoads[] = {
    {"media\\block1.png", &Assets.block1Image},
    {"media\\block2.png", &Assets.block2Image},
    {"media\\block3.png", &Assets.block3Image},
    {"media\\block4.png", &Assets.block4Image},
    {"media\\goal.png", &Assets.goalImage},
    {"media\\gun1.png", &Assets.gun1Image},
    {"media\\gun2.png", &Assets.gun2Image},
    {"media\\clock.png", &Assets.clockImage},
    {"media\\back.png", &Assets.backImage},
    {"media\\title1.png", &Assets.title1Image},
    {"media\\title2.png", &Assets.title2Image},
    {"media\\title3.png", &Assets.title3Image},
    {"media\\title4.png", &Assets.title4Image},
    {"media\\title5.png", &Assets.title5Image},
    {"media\\up.png", &Assets.upImage},
    {"media\\life0.png", &Assets.lifeImages[0]},
    {"media\\life1.png", &Assets.lifeImages[1]},
    {"media\\life2.png", &Assets.lifeImages[2]},
    {"media\\life3.png", &Assets.lifeImages[3]},
    {"media\\life4.png", &Assets.lifeImages[4]},
    {"media\\life5.png", &Assets.lifeImages[5]},
    {"media\\life6.png", &Assets.lifeImages[6]},
    {"media\\life7.png", &Assets.lifeImages[7]},
    {"media\\life100.png", &Assets.lifeImages[LIFE_ENDLESS]},
    {"media\\arrow.png", &Assets.arrowImage},
    {"media\\time10.png", &Assets.countdownImages[10]},
    {"media\\time9.png", &Assets.countdownImages[9]},
    {"media\\time8.png", &Assets.countdownImages[8]},
    {"media\\time7.png", &Assets.countdownImages[7]},
    {"media\\time6.png", &Assets.countdownImages[6]},
    {"media\\time5.png", &Assets.countdownImages[5]},
    {"media\\time4.png", &Assets.countdownImages[4]},
    {"media\\time3.png", &Assets.countdownImages[3]},
    {"media\\time2.png", &Assets.countdownImages[2]},
    {"media\\time1.png", &Assets.countdownImages[1]},
    {"media\\time0.png", &Assets.countdownImages[0]},
};

const HandleLoad soundLoads[] = {
    {"media\\music01.wav", &Assets.musicSound},
    {"media\\gun.wav", &Assets.gunSound},
    {"media\\gun2.wav", &Assets.gun2Sound},
    {"media\\gun3.wav", &Assets.gun3Sound},
    {"media\\miss.wav", &Assets.missSound},
    {"media\\clear.wav", &Assets.clearSound},
    {"media\\jump.wav", &Assets.jumpSound},
    {"media\\titlecall1.wav", &Assets.titleCallSound},
    {"media\\titlecall2.wav", &Assets.titleCall2Sound},
    {"media\\select.wav", &Assets.selectSound},
    {"media\\time1.wav", &Assets.time1Sound},
    {"media\\time2.wav", &Assets.time2Sound},
    {"media\\time3.wav", &Assets.time3Sound},
};

}  // namespace

bool LoadAssets(void) {
    // Each strip gives two 50x50 cells, side by side, which is exactly what a row of charaCells
    // has room for.
    for (const StripLoad& s : stripLoads)
        if (LoadImageStrip(s.file, 2, 2, 1, 50, 50, Assets.charaCells[s.row], 0) == -1) return false;
    for (const HandleLoad& l : imageLoads) {
        *l.handle = LoadImage(l.file, 0);
        // The handle is stored before it is tested, so the entry that failed is left holding -1.
        if (*l.handle == -1) return false;
    }
    for (const HandleLoad& l : soundLoads) {
        *l.handle = LoadSound(l.file, 3, -1);
        if (*l.handle == -1) return false;
    }
    // Ours, after the game's first pictures and sounds, so theirs keep the
    // handles they always had.
    Assets.titleSubtitleEnImage = LoadImage("media\\title1en.png", 0);
    return Assets.titleSubtitleEnImage != -1;
}
