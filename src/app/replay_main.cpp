// tovak-action --replay: a recorded run shown in the window.
#include <cstdio>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/fonts.h"
#include "core/texts.h"
#include "modes/runs.h"
#include "modes/watch.h"
#include "platform/platform.h"

namespace {

RunRecord shown;

}  // namespace

int GameReplayMain(int windowMode, const char* name, const char* text, int length) {
    char why[300];
    // What is wrong goes to stderr in English, before any window opens:
    // it is for whoever typed the command, and scripts read it.
    if (ParseRun(text, length, &shown, why, sizeof why) != 0) {
        fprintf(stderr, "tovak-action: %s: %s\n", name, why);
        return 2;
    }
    if (GameStartUp(windowMode) != 0) return -1;
    // The title, which a replay skips, sets the size the HUD is laid out for.
    SetDefaultFontSize(MENU_AND_HUD_FONT_SIZE);
    if (BeginReplay(&shown, why, sizeof why) != 0) {
        fprintf(stderr, "tovak-action: %s: %s\n", name, why);
        EndLibrary();
        return 1;
    }
    PlaySound(Assets.musicSound, PLAY_LOOP);
    const char* line = "";
    PlayReplayInWindow(&shown);
    int state = ReplayStatus(&line);
    if (state != REPLAY_RUNNING) {
        printf("%s\n", line);
        fflush(stdout);  // a script waits for the line while the panel shows
        ShowReplayEnd(ReplayShownLine(), Text(TEXT_REPLAY_QUIT));
    } else {
        printf("stage %d: stopped at pass %d of %d, not played to its end\n", shown.start.stageNumber,
               ReplayPassesDone(), shown.passCount);
    }
    EndReplay();
    EndLibrary();
    if (state == REPLAY_RUNNING) return 3;
    return state == REPLAY_DONE ? 0 : 1;
}
