/*
 * Copies the game's changing globals out to a GameSnapshot and back, and clears them for a fresh
 * start. Save and restore must stay mirror images, field for field.
 */
#include "modes/snapshot.h"

#include <cstring>

#include "core/assets.h"
#include "core/assists.h"
#include "core/fonts.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/time_attack.h"

// The one list of the game's changing globals: a field added to the game
// state must be added here too, or branching tools will leak it.
void SaveGameSnapshot(GameSnapshot* out) {
    // StateDigest in runs.cpp hashes all that is saved here, so a new field changes the digests
    // that recorded runs are checked against.
    out->gameState = GameState;
    out->frameClock = FrameClock;
    memcpy(out->stageMap, StageMap, sizeof StageMap);
    out->mapLength = mapLength;
    out->player = PlayerState;
    memcpy(out->shots, ShotPool, sizeof ShotPool);
    memcpy(out->enemies, EnemyPool, sizeof EnemyPool);
    out->cameraX = cameraX;
    out->frameCounter = frameCounter;
    out->fireLatch = fireLatch;
}

void RestoreGameSnapshot(const GameSnapshot* in) {
    GameState = in->gameState;
    FrameClock = in->frameClock;
    memcpy(StageMap, in->stageMap, sizeof StageMap);
    mapLength = in->mapLength;
    PlayerState = in->player;
    memcpy(ShotPool, in->shots, sizeof ShotPool);
    memcpy(EnemyPool, in->enemies, sizeof EnemyPool);
    cameraX = in->cameraX;
    frameCounter = in->frameCounter;
    fireLatch = in->fireLatch;
}

void ResetGameState(void) {
    // Restoring a zeroed snapshot clears the saved globals without a second list of them.
    GameSnapshot zero;
    memset(&zero, 0, sizeof zero);
    RestoreGameSnapshot(&zero);
    memset(&Assets, 0, sizeof Assets);
    fontLarge = fontMedium = fontSmall = 0;
    // This also drops the run-ended hook and the stage hashes, so SetRunEndedHook and
    // HashStageFiles must come after it.
    ResetRuns();
    ResetRecordsKeeper();
    TimeAttack = TimeAttackRecord{};
    Assists = AssistRecord{};
    AssistsChosen = AssistRecord{};
}
