/*
 * Runs one game from reset to shutdown: SimStart, then SimPass until it returns false, then
 * SimFinish. The pass count is file-wide and stays readable until the next SimStart.
 */
#include "common/sim_session.h"

#include "app/game_main.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "modes/snapshot.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "profile/settings.h"

namespace {
long long passCount;
}

int SimStart(const SimOptions& options, const KeyScript* script) {
    FakeReset();
    ResetGameState();
    RemoveKeyScript();
    SetDataFolder(options.dataDir.c_str());
    FakeSetPromptAnswer(options.answerYes ? 1 : 0);
    // An explicit tick limit wins over the script's length.
    if (options.ticks >= 0)
        FakeCloseAtTick(options.ticks);
    else if (script)
        FakeCloseAtTick(script->totalTicks);
    if (script) InstallKeyScript(script);
    passCount = 0;
    OverrideAssists(options.assists);
    if (GameStartUp() != 0) return -1;
    // Set after GameStartUp, so the forced values have the last word before the first pass. Stage
    // 3 is index 2.
    if (options.stage > 0) GameState.stageIndex = options.stage - 1;
    if (options.frameCounter >= 0) frameCounter = static_cast<int>(options.frameCounter);
    return 0;
}

long long SimPassCount(void) { return passCount; }

bool SimPass(void) {
    if (GameFramePass() != 0) return false;
    ++passCount;
    return true;
}

void SimFinish(void) {
    GameShutdown();
    RemoveKeyScript();
}
