#include "modes/records_keeper.h"

#include <cstdio>
#include <cstring>

#include "core/assists.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input_limits.h"
#include "core/texts.h"
#include "modes/runs.h"
#include "modes/time_attack.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "world/stage_alone.h"

namespace {

// A run read back from the player's files is any run file the game reads.
const int RUN_TEXT_BYTES = RUN_FILE_MAX_BYTES + 1;
const int ALL_CLEARS = (1 << STAGE_COUNT) - 1;
const int PENDING_RECORDS = 4;  // a clear takes seconds: one is the most seen

struct GameRun {
    int active;
    int difficulty;
    int startTick;  // -1 until its first pass
    int clears;     // a bit for each stage cleared in it
    AssistRecord assists;  // every assist any of its attempts played with
};

struct KeeperState {
    GameRun game;
    int lastClearRecord;
    // New records' files still being written, oldest first, each with the
    // records as they stood before it, put back if it fails.
    int pendingCount;
    int pendingGroup[PENDING_RECORDS];
    RecordsRecord pendingBefore[PENDING_RECORDS];
    int machineLoaded;
    int machineMs[STAGE_COUNT];
};

KeeperState keeper;
RecordsRecord recordsBefore;  // kilobytes: kept off the stack
char runText[RUN_TEXT_BYTES];
// The machine's run a made stage brings (a few tens of kilobytes).
char aloneMachineRun[1 << 19];
int aloneMachineLength;
RunRecord machineScratch;  // hundreds of kilobytes: kept off the stack

void CurrentGameRunName(int stage, char* out, int size) { snprintf(out, size, "game-current-stage%d.run", stage); }

// The records could not be kept: they are as they were, and stderr says why.
void RecordsNotKept(const RecordsRecord* before, const char* why) {
    fprintf(stderr, "tovak-action: the records could not be kept: %s\n", why);
    Records = *before;
    keeper.lastClearRecord = -1;
}

// A clear's run becomes its stage's record when it beats it: the run goes
// to the slot the record does not name, then the records file names it.
// 1 when it did, 0 when it is no record, -1 when it cannot be one (no
// room for another stage), -2 when its run could not be handed over.
int OfferStage(const RunRecord* run, const char* text, int n, char* why, int whySize) {
    if (strspn(run->start.stage, "0") == 64) return 0;  // a stage too long to hash names no record
    // An assisted clear is offered to the assisted board only.
    bool assisted = AnyAssist(run->start.assists);
    int r = assisted ? OfferAssistedStageTime(run->start.stage, run->timeMs, run->start.assists)
                     : OfferStageTime(run->start.stage, run->timeMs);
    if (r != 1) return r;
    const StageRecord* rec = assisted ? FindAssistedStageRecord(run->start.stage) : FindStageRecord(run->start.stage);
    char name[128];
    if (assisted) AssistedStageRunName(run->start.stage, rec->slot, name, sizeof name);
    else StageRunName(run->start.stage, rec->slot, name, sizeof name);
    if (WritePlayerFile(PLAYER_DATA, name, text, n) != 0) {
        snprintf(why, whySize, "%s", PlatformError());
        return -2;
    }
    return 1;
}

// The ten runs of a record game are copied from the ones kept as it went.
int OfferGame(int difficulty, int timeMs, char* why, int whySize) {
    const AssistRecord& assists = keeper.game.assists;
    bool assisted = AnyAssist(assists);
    if ((assisted ? OfferAssistedGameTime(difficulty, timeMs, assists) : OfferGameTime(difficulty, timeMs)) != 1)
        return 0;
    char slot = assisted ? Records.assistedGameSlot[difficulty] : Records.gameSlot[difficulty];
    for (int stage = 1; stage <= STAGE_COUNT; ++stage) {
        char from[64], to[64];
        CurrentGameRunName(stage, from, sizeof from);
        if (assisted) AssistedGameRunName(difficulty, slot, stage, to, sizeof to);
        else GameRunName(difficulty, slot, stage, to, sizeof to);
        if (CopyPlayerFile(PLAYER_DATA, from, to) != 0) {
            snprintf(why, whySize, "%s", PlatformError());
            return -2;
        }
    }
    return 1;
}

// A new record's files are one group, the records file last: when any of
// them fails, the records go back to what they were before it.
void WatchRecordsGroup(int group, const RecordsRecord* before, int handed, const char* why) {
    char failed[300];
    snprintf(failed, sizeof failed, "%s", why);
    int state = handed ? PlayerFileGroupState(group, failed, sizeof failed) : PLAYER_FILES_FAILED;
    if (state == PLAYER_FILES_PENDING && keeper.pendingCount < PENDING_RECORDS) {
        keeper.pendingGroup[keeper.pendingCount] = group;
        keeper.pendingBefore[keeper.pendingCount++] = *before;
        return;
    }
    if (state == PLAYER_FILES_FAILED) RecordsNotKept(before, failed);
}

// The oldest new record still being written that has ended: written, it
// is forgotten; failed, the records go back to before it (a failure drops
// every group handed after it, so none of those reached the disk either).
void FollowPendingRecords(void) {
    while (keeper.pendingCount > 0) {
        char why[300] = "";
        int state = PlayerFileGroupState(keeper.pendingGroup[0], why, sizeof why);
        if (state == PLAYER_FILES_PENDING) return;
        if (state == PLAYER_FILES_FAILED) {
            RecordsNotKept(&keeper.pendingBefore[0], why);
            keeper.pendingCount = 0;
            return;
        }
        --keeper.pendingCount;
        for (int i = 0; i < keeper.pendingCount; ++i) {
            keeper.pendingGroup[i] = keeper.pendingGroup[i + 1];
            keeper.pendingBefore[i] = keeper.pendingBefore[i + 1];
        }
    }
}

void GameClear(const RunRecord* run, const char* text, int n) {
    int stage = run->start.stageNumber;
    char name[64];
    CurrentGameRunName(stage, name, sizeof name);
    if (WritePlayerFile(PLAYER_DATA, name, text, n) == 0) keeper.game.clears |= 1 << (stage - 1);
}

// A whole game is assisted when any attempt of it was, with every assist
// any of them played with (the slowest speed).
void NoteGameAssists(const AssistRecord& a) {
    AssistRecord& g = keeper.game.assists;
    if (a.speedStepsDown > g.speedStepsDown) g.speedStepsDown = a.speedStepsDown;
    g.noEnemyMiss |= a.noEnemyMiss;
    g.noTimeLimit |= a.noTimeLimit;
}

void KeepRun(const RunRecord* run) {
    if (keeper.game.active) NoteGameAssists(run->start.assists);
    int n = FormatRun(*run, runText, sizeof runText);
    if (n < 0) return;
    if (WritePlayerFile(PLAYER_DATA, "last-run.txt", runText, n) != 0) return;  // no folder (tools) or a full disk
    if (run->outcome != OUTCOME_CLEAR) return;
    WritePlayerFile(PLAYER_DATA, "last-clear.txt", runText, n);
    if (keeper.game.active) GameClear(run, runText, n);
    bool gameEnds = keeper.game.active && run->start.stageNumber == STAGE_COUNT;
    bool gameRecord = gameEnds && keeper.game.clears == ALL_CLEARS && keeper.game.startTick >= 0;
    if (gameEnds) keeper.game.active = 0;

    recordsBefore = Records;
    char why[300] = "";
    int group = BeginPlayerFileGroup();
    int stageRecord = OfferStage(run, runText, n, why, sizeof why);
    int gameTimeMs = FrameClock.lastTick - keeper.game.startTick;
    int gameResult = stageRecord == -2 || !gameRecord ? 0 : OfferGame(keeper.game.difficulty, gameTimeMs, why, sizeof why);
    bool changed = stageRecord == 1 || gameResult == 1;
    int handed = stageRecord != -2 && gameResult != -2;
    if (handed && changed) handed = SaveRecords(why, sizeof why) == 0;
    EndPlayerFileGroup();
    keeper.lastClearRecord = stageRecord < 0 ? -1 : stageRecord;
    if (changed || !handed) WatchRecordsGroup(group, &recordsBefore, handed, why);
}

void LoadMachineTimes(void) {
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

void SetAloneMachineRun(const char* text, int length) {
    aloneMachineLength = text && length > 0 && length <= static_cast<int>(sizeof aloneMachineRun) ? length : 0;
    if (aloneMachineLength) memcpy(aloneMachineRun, text, static_cast<size_t>(length));
    keeper.machineLoaded = 0;
}

void KeepPlayersRuns(void) { SetRunEndedHook(KeepRun); }

void ResetRecordsKeeper(void) { keeper = KeeperState{}; }

void RecordsAfterPass(int sceneBefore) {
    FollowPendingRecords();
    if (ReplayStatus(nullptr) != REPLAY_OFF) return;  // a run watched, its last pass included
    int scene = GameState.scene;
    if (sceneBefore == SCENE_TITLE && scene != SCENE_TITLE && !TimeAttack.active)
        keeper.game = GameRun{1, GameState.difficulty, -1, 0, AssistRecord{}};
    else if (keeper.game.active && keeper.game.startTick < 0)
        keeper.game.startTick = FrameClock.lastTick;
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
    if (kind == RECORD_RUN_MACHINE && stageNumber == 1 && AloneStageActive() && aloneMachineLength > 0) {
        snprintf(name, sizeof name, "the machine's run");
        memcpy(runText, aloneMachineRun, static_cast<size_t>(aloneMachineLength));
        n = aloneMachineLength;
    } else if (kind == RECORD_RUN_MACHINE) {
        snprintf(name, sizeof name, "runs\\stage%d.run", stageNumber);
        n = ReadGameFile(name, runText, sizeof runText);
    } else {
        char slot = 0;
        bool game = difficulty >= 0 && difficulty < RECORD_DIFFICULTIES;
        if (kind == RECORD_RUN_YOURS || kind == RECORD_RUN_ASSISTED) {
            const StageRecord* rec = kind == RECORD_RUN_YOURS ? FindStageRecord(sha) : FindAssistedStageRecord(sha);
            if (rec) slot = rec->slot;
            if (slot && kind == RECORD_RUN_YOURS) StageRunName(sha, slot, name, sizeof name);
            else if (slot) AssistedStageRunName(sha, slot, name, sizeof name);
        } else if (kind == RECORD_RUN_GAME && game && Records.gameMs[difficulty] > 0) {
            slot = Records.gameSlot[difficulty];
            GameRunName(difficulty, slot, stageNumber, name, sizeof name);
        } else if (kind == RECORD_RUN_ASSISTED_GAME && game && Records.assistedGameMs[difficulty] > 0) {
            slot = Records.assistedGameSlot[difficulty];
            AssistedGameRunName(difficulty, slot, stageNumber, name, sizeof name);
        }
        if (!slot) {
            snprintf(why, whySize, "%s", Text(TEXT_NO_RECORD_YET));
            return -1;
        }
        n = ReadPlayerFile(PLAYER_DATA, name, runText, sizeof runText);
    }
    if (n <= 0) {
        if (n == 0) snprintf(why, whySize, Text(TEXT_FILE_NOT_FOUND), name);
        else snprintf(why, whySize, Text(TEXT_FILE_UNREADABLE), name, PlatformError());
        return -1;
    }
    char bad[200];
    if (ParseRun(runText, n, out, bad, sizeof bad) != 0) {
        snprintf(why, whySize, Text(TEXT_RUN_FILE_BAD), name, bad);
        return -1;
    }
    if (strcmp(out->start.stage, sha) != 0) {
        snprintf(why, whySize, Text(TEXT_RUN_OF_ANOTHER_STAGE), name, stageNumber);
        return -1;
    }
    return 0;
}

int MachineTimeMs(int stageNumber) {
    if (!keeper.machineLoaded) LoadMachineTimes();
    return stageNumber >= 1 && stageNumber <= STAGE_COUNT ? keeper.machineMs[stageNumber - 1] : 0;
}
