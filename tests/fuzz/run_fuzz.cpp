// Arbitrary bytes as a run file: run files come from strangers. Whatever
// the reader accepts is written back and must read back the same, then is
// replayed on the shipped stages until it ends or parts from the game.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/game_main.h"
#include "core/input_limits.h"
#include "modes/runs.h"
#include "modes/snapshot.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "profile/run_file.h"

#ifndef TOVAK_SOURCE_DIR
#error "the shipped stages are read from the source tree"
#endif

namespace {

RunRecord run, again;
char text[1 << 20];
GameSnapshot started;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FakeReset();
    ResetGameState();
    SetDataFolder(TOVAK_SOURCE_DIR);
    FakeSetRecording(0);
    if (GameStartUp() != 0) abort();
    SaveGameSnapshot(&started);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char why[300];
    if (size > static_cast<size_t>(RUN_FILE_MAX_BYTES)) return 0;
    if (ParseRun(reinterpret_cast<const char*>(data), static_cast<int>(size), &run, why, sizeof why) != 0) {
        if (strncmp(why, "line ", 5) != 0) abort();  // every refusal names its line
        return 0;
    }
    int n = FormatRun(run, text, sizeof text);
    if (n < 0) abort();
    if (ParseRun(text, n, &again, why, sizeof why) != 0) abort();
    static char back[1 << 20];
    if (FormatRun(again, back, sizeof back) != n || memcmp(text, back, n) != 0) abort();

    RestoreGameSnapshot(&started);
    ResetRuns();
    HashStageFiles();
    if (BeginReplay(&run, why, sizeof why) != 0) return 0;
    for (int pass = 0; pass <= RUN_MAX_PASSES && ReplayStatus(nullptr) == REPLAY_RUNNING; ++pass)
        if (GameFramePass() != 0) abort();
    if (ReplayStatus(nullptr) == REPLAY_RUNNING) abort();  // a replay always ends
    EndReplay();
    return 0;
}
