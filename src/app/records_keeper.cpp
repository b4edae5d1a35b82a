/*
 * Keeps the runs the player finishes and turns clears into stage and whole-game records. KeepRun,
 * called through the run-ended hook, writes the run, offers a clear to its stage and, during a
 * whole game, passes it on to GameClear. RecordsAfterPass starts, times and drops that game by
 * watching the scene change. Run texts written or read here share one buffer, so a text must be
 * stored before another is loaded.
 */
#include "app/records_keeper.h"

#include <cstdio>
#include <cstring>

#include "app/runs.h"
#include "app/time_attack.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input_limits.h"
#include "platform/platform.h"
#include "profile/records.h"

namespace {

// A run read back from the player's files is any run file the game reads.
const int RUN_TEXT_BYTES = RUN_FILE_MAX_BYTES + 1;
// One bit for each stage: ten stages give 1023.
const int ALL_CLEARS = (1 << STAGE_COUNT) - 1;

struct GameRun {
    int active;
    int difficulty;
    int startTick;  // -1 until its first pass
    int clears;     // a bit for each stage cleared in it
};

// machineMs is filled on the first request and holds 0 for a stage without a usable machine clear.
struct KeeperState {
    GameRun game;
    int lastClearRecord;
    int machineLoaded;
    int machineMs[STAGE_COUNT];
};

KeeperState keeper;
char runText[RUN_TEXT_BYTES];
RunRecord machineScratch;  // hundreds of kilobytes: kept off the stack

void CurrentGameRunName(int stage, char* out, int size) { snprintf(out, size, "game-current-stage%d.run", stage); }

void Complain(const char* what, const char* why) { fprintf(stderr, "tovak-action: %s: %s\n", what, why); }

// A clear's run becomes its stage's record when it beats it: the run goes
// to the slot the record does not name, then the records file names it.
int OfferStage(const RunRecord* run, const char* text, int n) {
    if (strspn(run->start.stage, "0") == 64) return 0;  // a stage too long to hash names no record
    // The offer changes Records in memory at once; this copy puts the old record back if a file
    // cannot be written.
    RecordsRecord before = Records;
    int r = OfferStageTime(run->start.stage, run->timeMs);
    if (r != 1) return r == 0 ? 0 : -1;
    const StageRecord* rec = FindStageRecord(run->start.stage);
    char name[128];
    StageRunName(run->start.stage, rec->slot, name, sizeof name);
    char why[300];
    // The run goes first, so the records file is not saved naming a run that failed to be written.
    if (WritePlayerFile(PLAYER_DATA, name, text, n) != 0) {
        snprintf(why, sizeof why, "%s", PlatformError());
    } else if (SaveRecords(why, sizeof why) == 0) {
        return 1;
    }
    Complain("the stage record could not be kept", why);
    Records = before;
    return -1;
}

// The ten runs of a record game are copied from the ones kept as it went.
void OfferGame(int difficulty, int timeMs) {
    RecordsRecord before = Records;
    if (OfferGameTime(difficulty, timeMs) != 1) return;
    char slot = Records.gameSlot[difficulty];
    char why[300] = "";
    // The first failure fills why, which ends the loop and keeps the records file from being
    // saved.
    for (int stage = 1; stage <= STAGE_COUNT && !why[0]; ++stage) {
        char from[64], to[64];
        CurrentGameRunName(stage, from, sizeof from);
        GameRunName(difficulty, slot, stage, to, sizeof to);
        // This overwrites the run just cleared, which is harmless only because GameClear has
        // already written it to its own file.
        int n = ReadPlayerFile(PLAYER_DATA, from, runText, sizeof runText);
        if (n <= 0 || WritePlayerFile(PLAYER_DATA, to, runText, n) != 0)
            snprintf(why, sizeof why, "%s: %s", from, n == 0 ? "gone" : PlatformError());
    }
    if (!why[0] && SaveRecords(why, sizeof why) == 0) return;
    Complain("the whole-game record could not be kept", why);
    Records = before;
}

void GameClear(const RunRecord* run, const char* text, int n) {
    int stage = run->start.stageNumber;
    char name[64];
    CurrentGameRunName(stage, name, sizeof name);
    // The bit is set only when the run was kept, so a failed write rules out the whole-game
    // record. Clearing a stage again replaces its file.
    if (WritePlayerFile(PLAYER_DATA, name, text, n) == 0) keeper.game.clears |= 1 << (stage - 1);
    if (stage != STAGE_COUNT) return;
    // A missing stage or a start never timed makes no offer. Ticks are milliseconds: from 5000 to
    // 605000 is a game of 600000.
    if (keeper.game.clears == ALL_CLEARS && keeper.game.startTick >= 0)
        OfferGame(keeper.game.difficulty, FrameClock.lastTick - keeper.game.startTick);
    keeper.game.active = 0;
}

void KeepRun(const RunRecord* run) {
    int n = FormatRun(*run, runText, sizeof runText);
    if (n < 0) return;
    if (WritePlayerFile(PLAYER_DATA, "last-run.txt", runText, n) != 0) return;  // no folder (tools) or a full disk
    if (run->outcome != OUTCOME_CLEAR) return;
    WritePlayerFile(PLAYER_DATA, "last-clear.txt", runText, n);
    // 1 for a new record, 0 for none, -1 when it could not be kept.
    keeper.lastClearRecord = OfferStage(run, runText, n);
    if (keeper.game.active) GameClear(run, runText, n);
}

void LoadMachineTimes(void) {
    // Set before loading, so missing files are not searched for again on every request.
    keeper.machineLoaded = 1;
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        char why[200];
        keeper.machineMs[n - 1] = LoadRecordRun(RECORD_RUN_MACHINE, n, 0, &machineScratch, why, sizeof why) == 0 &&
                                          machineScratch.outcome == OUTCOME_CLEAR
                                      ? machineScratch.timeMs
                                      : 0;
    }
}

}  // namespace

void KeepPlayersRuns(void) { SetRunEndedHook(KeepRun); }

void ResetRecordsKeeper(void) { keeper = KeeperState{}; }

void RecordsAfterPass(int sceneBefore) {
    if (ReplayStatus(nullptr) != REPLAY_OFF) return;  // a run watched, its last pass included
    int scene = GameState.scene;
    // Leaving the title starts a game with no clears; its clock starts on the following pass,
    // through the branch below.
    if (sceneBefore == SCENE_TITLE && scene != SCENE_TITLE && !TimeAttack.active)
        keeper.game = GameRun{1, GameState.difficulty, -1, 0};
    else if (keeper.game.active && keeper.game.startTick < 0)
        keeper.game.startTick = FrameClock.lastTick;
    // Going back to the title or into time attack abandons the game, and later clears count for
    // their stages only.
    if (scene == SCENE_TITLE || TimeAttack.active) keeper.game.active = 0;
}

int LastClearRecord(void) { return keeper.lastClearRecord; }

int LoadRecordRun(int kind, int stageNumber, int difficulty, RunRecord* out, char* why, int whySize) {
    if (stageNumber < 1 || stageNumber > STAGE_COUNT) {
        snprintf(why, whySize, "no stage %d", stageNumber);
        return -1;
    }
    const char* sha = StageHash(stageNumber);
    char name[128];
    int n;
    if (kind == RECORD_RUN_MACHINE) {
        snprintf(name, sizeof name, "runs\\stage%d.run", stageNumber);
        n = ReadGameFile(name, runText, sizeof runText);
    } else {
        // Stays 0 when there is no record, and then name is never filled or read.
        char slot = 0;
        if (kind == RECORD_RUN_YOURS) {
            const StageRecord* rec = FindStageRecord(sha);
            if (rec) slot = rec->slot;
            if (slot) StageRunName(sha, slot, name, sizeof name);
        } else if (difficulty >= 0 && difficulty < RECORD_DIFFICULTIES && Records.gameMs[difficulty] > 0) {
            slot = Records.gameSlot[difficulty];
            GameRunName(difficulty, slot, stageNumber, name, sizeof name);
        }
        if (!slot) {
            snprintf(why, whySize, "no record yet");
            return -1;
        }
        n = ReadPlayerFile(PLAYER_DATA, name, runText, sizeof runText);
    }
    if (n <= 0) {
        snprintf(why, whySize, "%s: %s", name, n == 0 ? "not found" : PlatformError());
        return -1;
    }
    char bad[200];
    if (ParseRun(runText, n, out, bad, sizeof bad) != 0) {
        snprintf(why, whySize, "%s: %s", name, bad);
        return -1;
    }
    // A run fits only the exact stage it was played on, so once a stage file changes, its older
    // runs are refused here.
    if (strcmp(out->start.stage, sha) != 0) {
        snprintf(why, whySize, "%s is a run of another stage %d", name, stageNumber);
        return -1;
    }
    return 0;
}

int MachineTimeMs(int stageNumber) {
    if (!keeper.machineLoaded) LoadMachineTimes();
    // The range is checked after loading, and a number outside it gives 0, the same as no machine
    // clear.
    return stageNumber >= 1 && stageNumber <= STAGE_COUNT ? keeper.machineMs[stageNumber - 1] : 0;
}
