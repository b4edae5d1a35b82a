#include "actors/world_frame.h"
#include "app/assets.h"
#include "app/frame_clock.h"
#include "app/game_state.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "world/stage_map.h"

namespace {

const int COUNTDOWN_X = 350;
const int COUNTDOWN_Y = 200;

void DrawHud(void) {
    DrawImage(0, 0, Assets.upImage, 1);
    DrawFormattedText(20, 7, COLOR_WHITE, "Time : %d", GameState.timeLeft);
    DrawFormattedText(20, 27, COLOR_WHITE, "PlayerHP : ");
    DrawFormattedText(200, 7, COLOR_WHITE, "Score : %d", GameState.score);
    if (GameState.lives == EASY_LIVES)
        DrawImage(115, 25, Assets.lifeImages[LIFE_ENDLESS], 1);
    else if (GameState.lives >= 0 && GameState.lives <= 7)
        DrawImage(115, 25, Assets.lifeImages[GameState.lives], 1);
}

// The last ten seconds: a numeral for each, and a tick once per second,
// higher for the last three and a buzzer at zero.
int CountdownSound(int second) {
    if (second == 0) return Assets.time3Sound;
    if (second <= 3) return Assets.time2Sound;
    return Assets.time1Sound;
}

void DrawCountdown(void) {
    for (int t = 10; t >= 0; --t) {
        if (GameState.timeLeft != t) continue;
        GameState.countdownLatch[t] += 1;
        if (GameState.countdownLatch[t] == 1) PlaySound(CountdownSound(t), PLAY_ONCE);
        DrawImage(COUNTDOWN_X, COUNTDOWN_Y, Assets.countdownImages[t], 1);
    }
}

}  // namespace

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
    DrawHud();
    DrawCountdown();
    if (IsKeyDown(KEY_ESCAPE) == 1) {
        GameState.retryPenalty = GameState.score - GameState.stageStartScore;
        GameState.restartApplied = 0;
        GameState.timerStarted = 0;
        GameState.scene = SCENE_PLAY;
        LoadStage();
    }
    if (GameState.timeLeft < 1 && GameState.timerStarted == 1) {
        GameState.scene = SCENE_TIMEUP;
        GameState.sceneEntryTick = FrameClock.lastTick;
    }
}
