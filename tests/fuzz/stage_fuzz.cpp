// Arbitrary bytes as stage 1: read through the real line reader and
// LoadStage, then 600 passes of the real frame loop with keys taken from
// the same bytes. The stage file format promises nothing about its
// contents, so nothing in them may crash the game or read outside the map.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/game_main.h"
#include "core/game_state.h"
#include "modes/snapshot.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "world/stage_map.h"

namespace {

const int PASSES = 600;
const uint8_t JUMP_THE_CLOCK = 0xFE;  // 100 s later: lets time run out within the run
const uint8_t PRESS_ESCAPE = 0xFF;

struct Input {
    const uint8_t* bytes;
    size_t size;
};

std::string folder;
std::string stagePath;

void RemoveFolder(void) {
    remove(stagePath.c_str());
    rmdir((folder + "/MapData").c_str());
    rmdir(folder.c_str());
}

// Each pass holds the keys of one byte, walking through the input.
void KeysFromBytes(long long tick, void* user) {
    const Input& in = *static_cast<const Input*>(user);
    FakeReleaseAllKeys();
    if (in.size == 0) return;
    uint8_t b = in.bytes[(tick / 2) % in.size];
    if (b == JUMP_THE_CLOCK && tick % 2 == 0) FakeSetTicks(FakeTicks() + 100 * 60);
    if (b == PRESS_ESCAPE) FakeSetKey(KEY_ESCAPE, 1);
    static const int keyOfBit[] = {KEY_RIGHT, KEY_LEFT, KEY_UP, KEY_X, KEY_C, KEY_Z, KEY_DOWN, KEY_SPACE};
    for (int bit = 0; bit < 8; ++bit)
        if (b & (1 << bit)) FakeSetKey(keyOfBit[bit], 1);
}

void WriteStage(const uint8_t* data, size_t size) {
    FILE* f = fopen(stagePath.c_str(), "wb");
    if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/tovak-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    folder = pattern;
    mkdir((folder + "/MapData").c_str(), 0755);
    stagePath = folder + "/MapData/stage1.txt";
    SetDataFolder(folder.c_str());
    atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteStage(data, size);
    // A fresh process each time, so that a fault found is a fault replayed.
    FakeReset();
    ResetGameState();
    Input in = {data, size};
    FakeSetRecording(size > 0 && (data[0] & 1));
    FakeSetTickHook(KeysFromBytes, &in);
    FakeCloseAtTick(2 * PASSES + 1);  // ends the title's own loop too
    GameState.difficulty = size > 1 ? data[1] % 4 : 0;
    LivesForDifficulty();
    // As the title starts a game: load, then play; the first play pass
    // loads the stage again.
    GameState.scene = SCENE_PLAY;
    LoadStage();
    for (int pass = 0; pass < PASSES && GameFramePass() == 0; ++pass) {
    }
    FakeSetTickHook(nullptr, nullptr);
    return 0;
}
