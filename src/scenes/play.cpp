#include "actors/world_frame.h"
#include "core/assets.h"
#include "core/assists.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "modes/time_attack.h"
#include "platform/platform.h"
#include "scenes/assist_texts.h"
#include "modes/seed_stage.h"
#include "scenes/scenes.h"
#include "world/stage_alone.h"
#include "world/stage_map.h"

namespace {

// The HUD bar across the top: two lines of text in the default font, and
// the life icon after "PlayerHP : ".
const int HUD_TEXT_X = 20;
const int HUD_LINE1_Y = 7;
const int HUD_LINE2_Y = 27;
const int HUD_SCORE_X = 200;
const int LIFE_ICON_X = 115;
const int LIFE_ICON_Y = 25;
const int COUNTDOWN_X = 350;
const int SEED_CAPTION_X = 640;
const int COUNTDOWN_Y = 200;

void DrawHud(void) {
    DrawImage(0, 0, Assets.upImage, 1);
    DrawHudTexts();
    if (GameState.lives == EASY_LIVES)
        DrawImage(LIFE_ICON_X, LIFE_ICON_Y, Assets.lifeImages[LIFE_ENDLESS], 1);
    else if (GameState.lives >= 0 && GameState.lives < LIFE_ENDLESS)
        DrawImage(LIFE_ICON_X, LIFE_ICON_Y, Assets.lifeImages[GameState.lives], 1);
}

// A stage made from a seed names its day or seed, so a player can report it.
void DrawSeedCaption(void) {
    if (!SeedStageActive()) return;
    char caption[64];
    SeedStageCaption(caption, sizeof caption);
    DrawFormattedText(SEED_CAPTION_X, HUD_LINE1_Y, COLOR_WHITE, "%s", caption);
}

// The last ten seconds: a numeral for each, and a tick once per second,
// higher for the last three and a buzzer at zero.
int CountdownSound(int second) {
    if (second == 0) return Assets.time3Sound;
    if (second <= 3) return Assets.time2Sound;
    return Assets.time1Sound;
}

// Counts this pass against the second shown, sounds that second's tick on
// its first pass, and draws its numeral on every pass.
void RunCountdown(void) {
    if (Assists.noTimeLimit) return;
    for (int t = 10; t >= 0; --t) {
        if (GameState.timeLeft != t) continue;
        GameState.countdownLatch[t] += 1;
        if (GameState.countdownLatch[t] == 1) PlaySound(CountdownSound(t), PLAY_ONCE);
        DrawImage(COUNTDOWN_X, COUNTDOWN_Y, Assets.countdownImages[t], 1);
    }
}

}  // namespace

void DrawHudTexts(void) {
    // With no time limit the timer shows the seconds spent instead.
    int shown = Assists.noTimeLimit ? STAGE_SECONDS - GameState.timeLeft : GameState.timeLeft;
    DrawFormattedText(HUD_TEXT_X, HUD_LINE1_Y, COLOR_WHITE, Text(TEXT_HUD_TIME), shown);
    DrawFormattedText(HUD_TEXT_X, HUD_LINE2_Y, COLOR_WHITE, "%s", Text(TEXT_HUD_LIVES));
    DrawFormattedText(HUD_SCORE_X, HUD_LINE1_Y, COLOR_WHITE, Text(TEXT_HUD_SCORE), GameState.score);
}

void RestartStage(void) {
    GameState.retryPenalty = GameState.score - GameState.stageStartScore;
    GameState.restartApplied = 0;
    GameState.timerStarted = 0;
    GameState.scene = SCENE_PLAY;
    LoadStage();
}

void RunPlayScene(void) {
    UpdateWorld();
    if (GameState.restartApplied == 0) {
        LoadStage();
        GameState.score = GameState.score - GameState.retryPenalty;
        GameState.restartApplied = 1;
    }
    if (GameState.timerStarted == 0) {
        GameState.timerEndSeconds = FrameClock.nowSeconds + STAGE_SECONDS;
        GameState.timeLeft = STAGE_SECONDS;
        GameState.timerStarted = 1;
    }
    // After a restart's stage load the HUD is drawn on a black screen: the
    // load cleared the play field, but the time and lives stay in view.
    DrawGhost();  // time attack's, under the HUD; nothing otherwise
    DrawHud();
    DrawTimeAttackHud();
    DrawAssistMark();
    DrawSeedCaption();
    RunCountdown();
    // Escape keeps the music and the countdown latches: the seconds already
    // ticked in the abandoned attempt stay silent in the new one. Only the
    // miss and time-up screens start the countdown afresh.
    if (IsKeyDown(KEY_ESCAPE) == 1) {
        NoteAloneStageEscape();
        RestartStage();
    }
    if (GameState.timeLeft < 1 && GameState.timerStarted == 1 && !Assists.noTimeLimit) {
        GameState.scene = SCENE_TIMEUP;
        GameState.sceneEntryTick = FrameClock.lastTick;
    }
}
