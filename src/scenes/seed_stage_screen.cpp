// Between the title and a stage made from a seed: the stage is made and
// proven beside the game while this screen says how it goes, then play
// starts as Space starts it. From the title's D (or the pad's Y), and from
// today's row on the records screen.
#include <cstdio>

#include "core/assets.h"
#include "core/texts.h"
#include "modes/seed_stage.h"
#include "platform/platform.h"
#include "scenes/menu.h"
#include "scenes/scenes.h"
#include "world/stage_gen.h"

namespace {

const int PAD_Y = PAD_BUTTON1 << 3;

// The made stage and its run, kept off the stack.
char madeStage[GENERATED_STAGE_BYTES + 1];
char madeRun[1 << 19];

void DrawMaking(const char* headline, const char* what, const char* line, const char* help) {
    FillBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
    DrawMenuPanel(60, 180, 740, 420, headline);
    DrawMenuNote(90, 260, what);
    DrawMenuNote(90, 290, line);
    DrawMenuNote(90, 380, help);
}

}  // namespace

int SeedStageKeyPressed(const int* keyHoldCount, int padButtons, int* padLatch) {
    bool pad = (padButtons & PAD_Y) != 0;
    bool newPad = pad && !*padLatch;
    *padLatch = pad;
    return keyHoldCount[KEY_D] == 1 || newPad;
}

int RunSeedStageScreen(unsigned long long seed, int fromTitle, int fromRecords) {
    char label[40], headline[160], line[200];
    SeedLabel(seed, label, sizeof label);
    bool day = seed >= DAY_SEED_BASE;
    snprintf(headline, sizeof headline, Text(day ? TEXT_HUD_DAY : TEXT_HUD_SEED), day ? label : label + 5);
    char seedText[48];
    if (seed >= DAY_SEED_BASE) snprintf(seedText, sizeof seedText, "%s", label);
    else snprintf(seedText, sizeof seedText, "%llu", static_cast<unsigned long long>(seed));
    ResetMenuInput();
    int state = StartStageMaker(seedText) == 0 ? 0 : -1;
    if (state < 0) snprintf(line, sizeof line, "%s", PlatformError());
    MenuInput in;
    while (state == 0) {
        if (FlipScreen() != 0 || PumpMessages() != 0) {
            StopStageMaker();
            return -1;
        }
        state = PollStageMaker(line, sizeof line);
        ReadMenuInput(&in);
        if (in.back) {
            StopStageMaker();
            return 0;
        }
        DrawMaking(headline, Text(TEXT_SEED_MAKING), line,
                   Text(fromRecords ? TEXT_SEED_WAIT_HELP_RECORDS : TEXT_SEED_WAIT_HELP));
    }
    if (state == 1) {
        int n = StageMakerStage(madeStage, sizeof madeStage);
        int r = StageMakerRun(madeRun, sizeof madeRun);
        StopStageMaker();
        if (n < 0 || r < 0) {
            snprintf(line, sizeof line, "%s", PlatformError());
        } else if (BeginSeedStage(seed, madeStage, n, madeRun, r, fromTitle, line, sizeof line) == 0) {
            return 1;
        }
    }
    StopStageMaker();
    for (;;) {
        if (FlipScreen() != 0 || PumpMessages() != 0) return -1;
        ReadMenuInput(&in);
        if (in.back || in.choose) return 0;
        DrawMaking(headline, Text(TEXT_SEED_FAILED), line,
                   Text(fromRecords ? TEXT_SEED_FAILED_HELP_RECORDS : TEXT_SEED_FAILED_HELP));
    }
}
