// The passes that end an attempt hand the player's files to the writer
// beside the game: measured against ordinary play passes, with the writer's
// thread running as in the desktop game. Three kinds of pass:
//  - a held Escape, which restarts the stage (and rewrites last-run.txt)
//    every pass, for five seconds: also how many writes reach the disk;
//  - a clear that sets a stage's first record (five files);
//  - the tenth clear of a whole game that sets its record (sixteen files).
// The player is put a few steps before each stage's goal, so a whole game
// takes seconds. Run it with slow_fsync preloaded for a disk whose every
// flush takes 200 ms (bench/run_all.sh does both). Passes keep the game's
// pace of 30 a second, so a run takes a few minutes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "bench_util.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "platform/common/player_files.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "scripted_play.h"
#include "world/stage_map.h"

namespace {

enum Hands { HANDS_NONE, HANDS_ESCAPE, HANDS_TO_GOAL };
Hands hands;

void Keys(long long tick, void*) {
    FakeReleaseAllKeys();
    bool early = tick % 8 < 2;  // a press every four passes where a screen waits for one
    int scene = GameState.scene;
    // The title runs a loop of its own until a game starts.
    if (scene == SCENE_TITLE && early) FakeSetKey(KEY_SPACE, 1);
    if (hands == HANDS_ESCAPE) FakeSetKey(KEY_ESCAPE, 1);
    if (hands != HANDS_TO_GOAL) return;
    if (scene == SCENE_PLAY) FakeSetKey(KEY_RIGHT, 1);
    if ((scene == SCENE_RETRY_MISS || scene == SCENE_RETRY_TIMEUP) && early) FakeSetKey(KEY_Z, 1);
}

bool Solid(char tile) { return tile == '1' || tile == '3'; }

// A few steps before the goal, standing on the floor there.
void ToTheGoal(void) {
    int goal = -1;
    for (int c = 0; c < mapLength && goal < 0; ++c)
        for (int r = 0; r < MAP_ROWS; ++r)
            if (StageMap[r][c] == '2') goal = c;
    for (int c = goal - 3; c > 0; --c) {
        for (int r = 1; r < MAP_ROWS; ++r) {
            if (Solid(StageMap[r][c]) && !Solid(StageMap[r - 1][c]) && !Solid(StageMap[r - 1][c + 1])) {
                PlayerState.x = 50.0f * c;
                PlayerState.y = 50.0f * (r - 1);
                PlayerState.vy = 0;
                PlayerState.gravityOn = 1;
                return;
            }
        }
    }
}

// One pass, timed; then a wait for the next thirtieth of a second, so the
// writer meets the game's own pace (a game played in a blink would queue
// a whole game's files at once).
double PassUs(void) {
    static double next = WallSeconds();
    double t = WallSeconds();
    GameFramePass();
    double us = (WallSeconds() - t) * 1e6;
    next += 1.0 / 30;
    double now = WallSeconds();
    if (now < next) usleep(static_cast<useconds_t>((next - now) * 1e6));
    else next = now;
    return us;
}

void Report(const char* key, const std::vector<double>& us) {
    PrintResult(key, Percentile(us, 0.5));
    char max[80];
    snprintf(max, sizeof max, "%s_max", key);
    PrintResult(max, Percentile(us, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
    int games = argc > 1 ? atoi(argv[1]) : 3;
    char folder[] = "/tmp/tovak-bench-saves-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    std::string config = std::string(folder) + "/config", data = std::string(folder) + "/data";
    if (StartGameOnFake(TOVAK_SOURCE_DIR) != 0) {
        fprintf(stderr, "bench_saves: the game did not start: %s\n", PlatformError());
        return 1;
    }
    SetPlayerFolders(config.c_str(), data.c_str());
    StartPlayerFileWriter();
    FakeSetTickHook(Keys, nullptr);

    // Ordinary passes: standing in play, nothing ends.
    std::vector<double> ordinary;
    hands = HANDS_NONE;
    for (int i = 0; i < 300; ++i) {
        int before = GameState.scene;
        double us = PassUs();
        if (before == SCENE_PLAY && GameState.scene == SCENE_PLAY) ordinary.push_back(us);
    }

    // Each kind of pass twice: nothing kept (the same pass's own work), then
    // the player's files handed to the writer.
    std::vector<double> bare[3], kept[3];
    int escapeWritesDuring = 0, escapeWrites = 0, clears = 0, records = 0, finished = 0;
    for (int keep = 0; keep < 2; ++keep) {
        std::vector<double>* out = keep ? kept : bare;
        if (keep) KeepPlayersRuns();
        else SetRunEndedHook(nullptr);
        // Escape held for five seconds: every pass ends an attempt.
        FinishPlayerFiles(60000);
        int writesBefore = PlayerFileWritesMade();
        hands = HANDS_ESCAPE;
        for (int i = 0; i < 150; ++i) out[0].push_back(PassUs());
        hands = HANDS_NONE;
        escapeWritesDuring = PlayerFileWritesMade() - writesBefore;
        FinishPlayerFiles(60000);
        escapeWrites = PlayerFileWritesMade() - writesBefore;

        // Whole games: each stage's clear a first record, the tenth a game's.
        hands = HANDS_TO_GOAL;
        for (int g = 0; g < games; ++g) {
            Records = RecordsRecord{};  // every clear a new best, every game a record
            int stage = -1;
            for (int pass = 0; pass < 20000; ++pass) {
                if (GameState.scene == SCENE_PLAY && GameState.stageIndex != stage && GameState.timerStarted) {
                    stage = GameState.stageIndex;
                    ToTheGoal();
                }
                int before = GameState.scene, index = GameState.stageIndex;
                double us = PassUs();
                if (before == SCENE_PLAY && GameState.scene == SCENE_CLEAR) {
                    clears += keep;
                    records += keep && LastClearRecord() == 1;
                    out[index == STAGE_COUNT - 1 ? 2 : 1].push_back(us);
                }
                if (before != SCENE_TITLE && GameState.scene == SCENE_TITLE) break;  // the game ended
                if (GameState.scene == SCENE_RETRY_MISS || GameState.scene == SCENE_RETRY_TIMEUP) stage = -1;
            }
        }
        hands = HANDS_NONE;
        finished = FinishPlayerFiles(60000);
    }

    printf("passes: %zu ordinary, %zu with Escape held, %zu clears (%d new records), %zu whole-game clears\n",
           ordinary.size(), kept[0].size(), kept[1].size(), records, kept[2].size());
    Report("saves_ordinary_pass_us", ordinary);
    const char* kinds[3] = {"escape", "clear", "game_clear"};
    for (int k = 0; k < 3; ++k) {
        char key[80];
        snprintf(key, sizeof key, "saves_%s_pass_us", kinds[k]);
        Report(key, kept[k]);
        // What keeping the files adds to the pass: the benchmark's figure
        // against a real frame (bench_render's busy frame).
        snprintf(key, sizeof key, "saves_%s_added_us", kinds[k]);
        PrintResult(key, Percentile(kept[k], 0.5) - Percentile(bare[k], 0.5));
    }
    PrintResult("saves_escape_writes_during_5s", escapeWritesDuring);
    PrintResult("saves_escape_writes_5s", escapeWrites);
    PrintResult("saves_all_written", finished == 0 ? 1 : 0);
    char rm[128];
    snprintf(rm, sizeof rm, "rm -rf %s", folder);
    if (system(rm) != 0) return 1;
    return clears > 0 && finished == 0 ? 0 : 1;
}
