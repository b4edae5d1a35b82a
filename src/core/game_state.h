// The values that outlive a frame and a scene: which scene runs, the stage,
// the difficulty, lives, score and its bookkeeping, the stage timer and the
// game's latches. Every scene reads and writes them in place.
#pragma once

enum SceneId {
    SCENE_TITLE = 0,
    SCENE_RETRY_MISS = 1,
    SCENE_RETRY_TIMEUP = 4,
    SCENE_PLAY = 5,
    SCENE_CLEAR = 6,
    SCENE_MISS = 8,
    SCENE_TIMEUP = 10,
    SCENE_ATTACK_END = 11,  // time attack's own: an attempt's end, over its last frame
};

enum Difficulty {
    DIFFICULTY_EASY = 0,
    DIFFICULTY_NORMAL = 1,
    DIFFICULTY_HARD = 2,
    DIFFICULTY_VERY_HARD = 3,
};

const int COUNTDOWN_SECONDS = 11;  // latches for 10 down to 0
const int STAGE_SECONDS = 200;
const int STAGE_COUNT = 10;
const int EASY_LIVES = 100;        // Easy's lives never run out

struct GameStateRecord {
    int scene;
    int sceneEntryTick;
    int stageIndex;
    int difficulty;
    int lives;
    int score;
    int stageStartScore;
    int retryPenalty;
    int restartApplied;
    int timerStarted;
    int timerEndSeconds;
    int timeLeft;
    int countdownLatch[COUNTDOWN_SECONDS];
    int gameOverSoundLatch;
    int jumpLatch;
    int keyHoldCount[256];
};

extern GameStateRecord GameState;

// Sets lives from the difficulty; any other difficulty leaves them.
void LivesForDifficulty(void);
void ResetCountdownLatches(void);
