#include "scripted_play.h"

#include "app/game_main.h"
#include "core/game_state.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace {

// Ticks are presentations, two a pass.
void PlayScript(long long tick, void*) {
    FakeReleaseAllKeys();
    FakeSetKey(KEY_RIGHT, 1);
    if (tick % 8 < 2) FakeSetKey(KEY_X, 1);            // a shot every four passes
    if (tick % 90 < 4) FakeSetKey(KEY_UP, 1);          // a jump every 1.5 s
    if (tick % 240 < 60) FakeSetKey(KEY_C, 1);         // dash for a second in four
    if (tick % 120 < 4) FakeSetKey(KEY_Z, 1);          // retry screens
    if (tick % 120 >= 60 && tick % 120 < 64) FakeSetKey(KEY_SPACE, 1);  // the title
    if (tick % 3600 == 1800) FakeSetKey(KEY_ESCAPE, 1);  // a restart every minute
}

}  // namespace

void StartScriptedPlay(void) { FakeSetTickHook(PlayScript, nullptr); }

int StartGameOnFake(const char* dataFolder) {
    FakeReset();
    FakeSetRecording(0);
    SetDataFolder(dataFolder);
    FakeSetPromptAnswer(1);
    if (GameStartUp() != 0) return -1;
    StartScriptedPlay();
    for (int i = 0; i < 1000 && GameState.scene != SCENE_PLAY; ++i)
        if (GameFramePass() != 0) return -1;
    return GameState.scene == SCENE_PLAY ? 0 : -1;
}
