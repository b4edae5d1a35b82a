/*
 * Puts the fake platform and the game into a known state, writes stage files, and steps the world
 * without the main loop. A test usually resets the world, writes and loads a stage, then runs
 * passes with keys held. Scripted keys take another path: a tick hook asks the stored function for
 * them.
 */
#include "harness.h"

#include "core/texts.h"
#include "profile/settings.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "actors/world_frame.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "modes/snapshot.h"
#include "platform/platform.h"
#include "world/stage_map.h"

std::string MakeTempDataFolder(void) {
    char pattern[] = "/tmp/tovak-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) abort();
    // mkdtemp fills in the local array and returns a pointer to it, so the name is copied out.
    std::string folder = dir;
    mkdir((folder + "/MapData").c_str(), 0755);
    return folder;
}

void WriteStageFile(const std::string& folder, int stageNumber, const std::vector<std::string>& rows,
                    const char* lineEnd, bool noFinalEnd) {
    std::string path = folder + "/MapData/stage" + std::to_string(stageNumber) + ".txt";
    // Binary mode keeps lineEnd byte for byte.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    for (size_t i = 0; i < rows.size(); ++i) {
        fputs(rows[i].c_str(), f);
        if (i + 1 < rows.size() || !noFinalEnd) fputs(lineEnd, f);
    }
    fclose(f);
}

std::vector<std::string> FlatStage(int columns, const std::vector<TileEdit>& edits) {
    std::vector<std::string> rows(12, std::string(columns, '0'));
    rows[11] = std::string(columns, '1');
    // Edits come after the ground, so they can dig holes in row 11; the last edit of a tile wins.
    // Rows must be 0 to 11 and columns below `columns`, as nothing checks them.
    for (const TileEdit& e : edits) rows[e.row][e.column] = e.tile;
    return rows;
}

void ResetWorld(const std::string& folder) {
    FakeReset();
    ResetGameState();
    SetDataFolder(folder.c_str());
}

void LoadFixtureStage(const std::string& folder, int stageNumber) {
    SetDataFolder(folder.c_str());
    GameState.stageIndex = stageNumber - 1;
    LoadStage();
}

void HoldKeys(const std::vector<int>& keys) {
    FakeReleaseAllKeys();
    for (int k : keys) FakeSetKey(k, 1);
}

void RunWorldPasses(int passes, const std::vector<int>& keys, float dt) {
    // Keys are set once and stay down after the last pass. A key named in two calls running counts
    // as held, not pressed again; run a pass without it between them for a new press.
    HoldKeys(keys);
    for (int i = 0; i < passes; ++i) {
        FrameClock.deltaSeconds = dt;
        UpdateWorld();
    }
}

int CountFrameDraws(int op, int handle) {
    int n = 0;
    for (int i = 0; i < FakeFrameDrawCount(); ++i)
        if (FakeFrameDraw(i)->op == op && FakeFrameDraw(i)->handle == handle) ++n;
    return n;
}

std::string RepoDataFolder(void) { return TOVAK_SOURCE_DIR; }

static std::function<std::vector<int>(long long)> keyScript;

static void ApplyKeyScript(long long tick, void*) {
    // Each tick replaces the whole key set, dropping keys held by hand.
    if (keyScript) HoldKeys(keyScript(tick));
}

void SetKeyScript(std::function<std::vector<int>(long long tick)> script) {
    keyScript = std::move(script);
    FakeSetTickHook(ApplyKeyScript, nullptr);
}

void ClearKeyScript(void) {
    keyScript = nullptr;
    FakeSetTickHook(nullptr, nullptr);
}

EnglishForTest::EnglishForTest() { SetLanguageForRun(LANGUAGE_EN); }
// Goes back to automatic, not to the earlier choice, so an inner guard's end also ends an outer
// one's English.
EnglishForTest::~EnglishForTest() { SetLanguageForRun(LANGUAGE_AUTO); }
