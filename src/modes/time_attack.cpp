#include "modes/time_attack.h"

#include <cstdio>

#include "actors/world_frame.h"
#include "core/assets.h"
#include "core/assists.h"
#include "core/fonts.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "core/truncate.h"
#include "core/texts.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "world/stage_map.h"

TimeAttackRecord TimeAttack;

namespace {

// Faint enough that the player always knows which one is theirs.
const int GHOST_ALPHA = 45;
// The HUD bar's right half: the attempt's clock over the best to beat.
const int HUD_ATTACK_X = 440;
const int HUD_LINE1_Y = 7;
const int HUD_LINE2_Y = 27;
const int HUD_LINE4_Y = 67;  // below the assists' mark

const TextName kGhostNames[GHOST_CHOICES] = {TEXT_GHOST_YOURS, TEXT_GHOST_MACHINE, TEXT_GHOST_NONE};

RunRecord ghostRun;  // hundreds of kilobytes: kept off the stack
AttackEndedHook attackEndedHook;

// A run watched from the records screen plays through the same passes,
// its last one included: none of it is time attack's.
bool Idle(void) { return !TimeAttack.active || ReplayStatus(nullptr) != REPLAY_OFF; }

// Every attempt starts where the machine's runs start, so times compare
// and the turrets fire on the same passes for the player, the ghost and
// the machine.
void SetAttackStart(void) {
    GameState.scene = SCENE_PLAY;
    GameState.stageIndex = TimeAttack.stageNumber - 1;
    GameState.difficulty = DIFFICULTY_EASY;
    LivesForDifficulty();
    GameState.score = 0;
    GameState.stageStartScore = 0;
    GameState.retryPenalty = 0;
    GameState.restartApplied = 0;
    GameState.timerStarted = 0;
    GameState.timeLeft = STAGE_SECONDS;
    GameState.gameOverSoundLatch = 0;
    GameState.jumpLatch = 0;
    GameState.sceneEntryTick = 0;
    ResetCountdownLatches();
    LoadStage();
    frameCounter = 0;
    fireLatch = 0;
}

// With assists chosen, your ghost is your best run played with the same
// assists (none when there is no such run); the machine's stays itself.
void LoadGhost(void) {
    TimeAttack.ghostPasses = 0;
    bool assisted = AnyAssist(AssistsChosen);
    int kind = TimeAttack.ghostChoice == GHOST_MACHINE ? RECORD_RUN_MACHINE
               : assisted                              ? RECORD_RUN_ASSISTED
                                                       : RECORD_RUN_YOURS;
    if (TimeAttack.ghostChoice == GHOST_NONE) return;
    char why[300];
    if (LoadRecordRun(kind, TimeAttack.stageNumber, 0, &ghostRun, why, sizeof why) != 0) return;
    if (!SameAssists(ghostRun.start.assists, kind == RECORD_RUN_MACHINE ? AssistRecord{} : AssistsChosen)) return;
    TimeAttack.ghostPasses = ghostRun.passCount;
}

// The best to beat: the assisted board's for assisted play.
int AttackBestMs(void) {
    const char* sha = StageHash(TimeAttack.stageNumber);
    if (!AnyAssist(Assists)) return StageBestMs(sha);
    const StageRecord* r = FindAssistedStageRecord(sha);
    return r ? r->timeMs : 0;
}

}  // namespace

void SetAttackEndedHook(AttackEndedHook hook) { attackEndedHook = hook; }

void AttackSeconds(char* out, int size, int ms) { snprintf(out, size, "%d.%02d", ms / 1000, ms % 1000 / 10); }

const char* GhostChoiceName(int choice) { return choice >= 0 && choice < GHOST_CHOICES ? Text(kGhostNames[choice]) : ""; }

void StartTimeAttack(int stageNumber, int ghostChoice) {
    SetDefaultFontSize(MENU_AND_HUD_FONT_SIZE);  // the HUD's, as the title leaves it
    TimeAttack = TimeAttackRecord{};
    TimeAttack.active = 1;
    TimeAttack.stageNumber = stageNumber;
    TimeAttack.ghostChoice = ghostChoice;
    LoadGhost();
    StopSound(Assets.titleCallSound);
    StopSound(Assets.musicSound);
    StartFreshAttempt();
    TakePauseRequest();  // a page hidden in the menus pauses nothing
}

void StartFreshAttempt(void) {
    SetAttackStart();
    PlaySound(Assets.musicSound, PLAY_LOOP);
}

void EndTimeAttack(void) {
    StopSound(Assets.musicSound);
    TimeAttack = TimeAttackRecord{};
}

void TimeAttackBeforePass(void) {
    if (Idle()) return;
    if (GameState.scene == SCENE_TITLE) {
        EndTimeAttack();  // back to the title from the pause menu
        return;
    }
    // Escape, or Restart stage: the next attempt starts as the first did.
    if (GameState.scene == SCENE_PLAY && GameState.timerStarted == 0) SetAttackStart();
}

void TimeAttackAfterPass(void) {
    if (Idle()) return;
    int s = GameState.scene;
    int outcome = s == SCENE_CLEAR ? OUTCOME_CLEAR : s == SCENE_MISS ? OUTCOME_MISS : s == SCENE_TIMEUP ? OUTCOME_TIME_UP : -1;
    if (outcome < 0) return;
    TimeAttack.endOutcome = outcome;
    TimeAttack.endTimeMs = outcome == OUTCOME_CLEAR ? RecordedRun.timeMs : 0;
    TimeAttack.endRecord = outcome == OUTCOME_CLEAR && LastClearRecord() == 1;
    StopSound(Assets.musicSound);
    KeepScreenPicture();
    if (attackEndedHook) attackEndedHook();
    GameState.scene = SCENE_ATTACK_END;
    GameState.sceneEntryTick = FrameClock.lastTick;
}

int GhostPosition(int pass, int* x, int* y) {
    if (TimeAttack.ghostPasses <= 0 || pass < 0) return 0;
    const RunPass& p = ghostRun.passes[pass < TimeAttack.ghostPasses ? pass : TimeAttack.ghostPasses - 1];
    *x = p.x;
    *y = p.y;
    return 1;
}

void DrawGhost(void) {
    if (Idle()) return;
    DrawGhostAt(AttemptPasses());
}

void DrawGhostAt(int pass) {
    int x, y;
    if (!GhostPosition(pass, &x, &y)) return;
    int cell = pass / ANIM_PASSES_PER_CELL % 2;
    DrawImageTranslucent(TruncToInt(static_cast<float>(x) - cameraX), y, Assets.charaCells[0][cell], GHOST_ALPHA);
}

void DrawTimeAttackHud(void) {
    if (Idle()) return;
    char t[32], b[32];
    AttackSeconds(t, sizeof t, AttemptElapsedMs());
    DrawFormattedText(HUD_ATTACK_X, HUD_LINE1_Y, COLOR_WHITE, Text(TEXT_HUD_ATTACK), t);
    int best = AttackBestMs();
    if (best > 0) AttackSeconds(b, sizeof b, best);
    else snprintf(b, sizeof b, "--.--");
    const char* ghost = TimeAttack.ghostPasses > 0 ? GhostChoiceName(TimeAttack.ghostChoice) : Text(TEXT_GHOST_NONE);
    // Beside assisted play, the machine's ghost is marked as a run without.
    bool unassisted = AnyAssist(Assists) && TimeAttack.ghostPasses > 0 && TimeAttack.ghostChoice == GHOST_MACHINE;
    DrawFormattedText(HUD_ATTACK_X, HUD_LINE2_Y, COLOR_WHITE, Text(TEXT_HUD_BEST), b, ghost);
    if (unassisted) DrawFormattedText(HUD_ATTACK_X, HUD_LINE4_Y, COLOR_WHITE, "%s", Text(TEXT_GHOST_WITHOUT_ASSISTS));
}
