// Time attack's end of an attempt: the time and whether it is a record,
// then the records screen (a clear) or a fresh attempt (a miss, the time up).
#include <cstdio>

#include "core/assets.h"
#include "core/fonts.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/time_attack.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "scenes/menu.h"
#include "scenes/scenes.h"

namespace {

const int END_DIM = 40;
const int CLEAR_SHOWN_MS = 3000;  // then the records screen
const int MISS_SHOWN_MS = 1500;   // then a fresh attempt

void DrawAttackEnd(void) {
    DrawKeptPicture(END_DIM);
    const char* headline = Text(TimeAttack.endOutcome == OUTCOME_CLEAR  ? TEXT_ATTACK_CLEAR
                                : TimeAttack.endOutcome == OUTCOME_MISS ? TEXT_ATTACK_MISS
                                                                         : TEXT_ATTACK_TIME_UP);
    DrawMenuPanel(200, 170, 600, 410, headline);
    char line[120], t[32], b[32];
    if (TimeAttack.endOutcome == OUTCOME_CLEAR) {
        AttackSeconds(t, sizeof t, TimeAttack.endTimeMs);
        snprintf(line, sizeof line, Text(TEXT_ATTACK_STAGE_TIME), TimeAttack.stageNumber, t);
        DrawTextWithFont(230, 240, line, MakeColor(255, 255, 255), fontMedium, 0, 0);
        // A best of 0 or less means there is no time to show, so the line stays empty. endRecord
        // is tested first, so a record run shows the new-record text even when there is a best to
        // name.
        int best = StageBestMs(StageHash(TimeAttack.stageNumber));
        AttackSeconds(b, sizeof b, best);
        if (TimeAttack.endRecord) snprintf(line, sizeof line, "%s", Text(TEXT_NEW_RECORD));
        else if (best > 0) snprintf(line, sizeof line, Text(TEXT_YOUR_BEST), b);
        else line[0] = 0;
        DrawTextWithFont(230, 280, line, MakeColor(255, 230, 80), fontMedium, 0, 0);
    } else {
        snprintf(line, sizeof line, Text(TEXT_FRESH_ATTEMPT), TimeAttack.stageNumber);
        DrawTextWithFont(230, 240, line, MakeColor(255, 255, 255), fontMedium, 0, 0);
    }
    DrawMenuNote(230, 370, Text(TEXT_ATTACK_END_HELP));
}

// Leaves the end scene however the records screen closes: into the attempt started there, or to
// the title with time attack ended. watched is there only for the call; the pause menu needs it,
// but this scene does not go back to its kept picture.
void ToRecordsScreen(void) {
    int watched = 0;
    int r = RunRecordsScreen(0, &watched);
    if (r == RECORDS_TIME_ATTACK) return;  // the screen started it
    EndTimeAttack();
    GameState.scene = SCENE_TITLE;  // or the window closed: the loop ends
}

}  // namespace

// A key still down from the run, such as Space, must not count as a choice on the first pass and
// skip the result.
void EnterAttackEndScene(void) { ResetMenuInput(); }

void RunAttackEndScene(void) {
    MenuInput in;
    ReadMenuInput(&in);
    int shownMs = FrameClock.lastTick - GameState.sceneEntryTick;
    bool clear = TimeAttack.endOutcome == OUTCOME_CLEAR;
    if (in.choose || in.click) {
        StartFreshAttempt();
        return;
    }
    // Only a clear times out to the records; after a miss or a time up they need the back key. At
    // 3000 ms the result still shows, at 3001 it goes. Choose was tested first, so it wins if both
    // come in one pass.
    if (in.back || (clear && shownMs > CLEAR_SHOWN_MS)) {
        ToRecordsScreen();
        return;
    }
    if (!clear && shownMs > MISS_SHOWN_MS) {
        StartFreshAttempt();
        return;
    }
    DrawAttackEnd();
}
