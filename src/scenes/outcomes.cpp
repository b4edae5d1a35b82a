/*
 * Runs the screens between attempts: a clear, a miss, the time running out, and the retry
 * pictures. Each scene function does one pass and leaves by setting GameState.scene. A miss and a
 * time up share one path, which either moves on to its own retry scene or stays for the game-over
 * screen; the retry scene waits for the button and goes back to play.
 */
#include "core/assets.h"
#include "core/fonts.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "world/stage_alone.h"
#include "world/stage_map.h"

namespace {

// The headlines, in the large font.
const int CLEAR_TEXT_X = 80;
const int GAME_OVER_TEXT_X = 130;
const int HEADLINE_Y = 200;

void GameOverPass(void) {
    // Counts passes so that the sound starts on the first one only; this runs again on each pass
    // until the screen's time is over.
    GameState.gameOverSoundLatch += 1;
    if (GameState.gameOverSoundLatch == 1) PlaySound(Assets.missSound, PLAY_ONCE);
    GameState.stageIndex = 0;
    DrawTextWithFont(GAME_OVER_TEXT_X, HEADLINE_Y, Text(TEXT_GAME_OVER), MakeColor(255, 0, 0), fontLarge, 0, 0);
    if (FrameClock.lastTick - GameState.sceneEntryTick > GAME_OVER_SCREEN_MS)
        GameState.scene = SCENE_TITLE;
}

void RunFailureScene(int retryScene) {
    ResetCountdownLatches();
    StopSound(Assets.musicSound);
    // The points won in this attempt, which play takes off once after its own load because
    // restartApplied is cleared below: a score of 700 on a stage begun at 500 gives 200.
    GameState.retryPenalty = GameState.score - GameState.stageStartScore;
    GameState.timerStarted = 0;
    GameState.timeLeft = STAGE_SECONDS;
    GameState.restartApplied = 0;
    if (GameState.lives <= 1) {
        GameOverPass();
        return;
    }
    switch (GameState.difficulty) {
    case DIFFICULTY_EASY:
        GameState.lives = EASY_LIVES;
        break;
    case DIFFICULTY_NORMAL:
    case DIFFICULTY_HARD:
        GameState.lives = GameState.lives - 1;
        break;
    case DIFFICULTY_VERY_HARD:
        GameOverPass();
        return;
    default:
        return;  // no difficulty of ours: no retry and no game over
    }
    PlaySound(Assets.titleCallSound, PLAY_LOOP);
    GameState.scene = retryScene;
}

void RunRetryScene(int picture) {
    DrawImage(0, 0, picture, 0);
    int pad = ReadPad(PAD_KEYBOARD_AND_PAD1);
    // The latch makes one press act once: a button already latched as held must come up before it
    // can start the retry.
    if (pad & PAD_BUTTON1) {
        if (GameState.jumpLatch == 0) {
            GameState.jumpLatch = 1;
            StopSound(Assets.titleCallSound);
            PlaySound(Assets.musicSound, PLAY_LOOP);
            GameState.scene = SCENE_PLAY;
            LoadStage();
            GameState.timerStarted = 0;
        }
    } else {
        GameState.jumpLatch = 0;
    }
}

}  // namespace

void RunClearScene(void) {
    ResetCountdownLatches();
    GameState.timeLeft = STAGE_SECONDS;
    StopSound(Assets.musicSound);
    // The score so far becomes the next stage's base, so a later miss takes back only what that
    // stage gave.
    GameState.stageStartScore = GameState.score;
    FillBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 255, 255), 1);
    LivesForDifficulty();
    DrawTextWithFont(CLEAR_TEXT_X, HEADLINE_Y, Text(TEXT_COURSE_CLEAR), MakeColor(80, 128, 255), fontLarge,
                     0, 0);
    if (FrameClock.lastTick - GameState.sceneEntryTick > CLEAR_SCREEN_MS) {
        // A stage played alone is the last stage too.
        GameState.stageIndex = AloneStageActive() ? 0 : (GameState.stageIndex + 1) % STAGE_COUNT;
        GameState.timerStarted = 0;
        // The index wraps from STAGE_COUNT - 1 to 0, so 0 here means the stages are over, not that
        // the first comes next.
        if (GameState.stageIndex == 0) {
            GameState.scene = SCENE_TITLE;
        } else {
            GameState.scene = SCENE_PLAY;
            LoadStage();
            PlaySound(Assets.musicSound, PLAY_LOOP);
        }
    }
}

void RunMissScene(void) { RunFailureScene(SCENE_RETRY_MISS); }
void RunTimeUpScene(void) { RunFailureScene(SCENE_RETRY_TIMEUP); }
void RunRetryMissScene(void) { RunRetryScene(Assets.title2Image); }
void RunRetryTimeUpScene(void) { RunRetryScene(Assets.title5Image); }
