// tovak-action --replay: a recorded run shown in the window.
#include <cstdio>
#include <cstring>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/fonts.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "modes/runs.h"
#include "modes/watch.h"
#include "platform/platform.h"
#include "profile/days.h"
#include "scenes/scenes.h"
#include "world/stage_gen.h"

namespace {

RunRecord shown;

bool KnownStage(const char* sha) {
    for (int n = 1; n <= STAGE_COUNT; ++n)
        if (strcmp(sha, StageHash(n)) == 0) return true;
    return false;
}

// A run of a day's stage names only the stage's SHA-256: when this player
// has made that day, it is made again (the same bytes) to replay the run.
// 1 made, 0 no day known or not made (why says so), -1 the window closed.
int MakeDayOfRun(const RunRecord& run, char* why, int whySize) {
    const DayEntry* day = FindDayOfStage(run.start.stage);
    int y, m, d;
    if (!day || ParseDayDate(day->date, &y, &m, &d) != 0) {
        snprintf(why, static_cast<size_t>(whySize),
                 "the run's stage (SHA-256 %.12s...) is none of the ten stages here nor a day's stage made here: "
                 "play that day's stage once (D on the title, or --daily YYYY-MM-DD), or give its file with --stage",
                 run.start.stage);
        return 0;
    }
    int made = RunSeedStageScreen(DaySeed(y, m, d), 0, 0);
    if (made == 0) snprintf(why, static_cast<size_t>(whySize), "the stage of %s was not made", day->date);
    return made;
}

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
    if (!KnownStage(shown.start.stage)) {
        int made = MakeDayOfRun(shown, why, sizeof why);
        if (made <= 0) {
            fprintf(stderr, "tovak-action: %s: %s\n", name, why);
            EndLibrary();
            return made < 0 ? 0 : 1;
        }
    }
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
