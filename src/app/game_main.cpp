#include "app/game_main.h"

#include <cstdio>

#include "core/assets.h"
#include "core/fonts.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/time_attack.h"
#include "modes/watch.h"
#include "platform/platform.h"
#include "profile/days.h"
#include "profile/records.h"
#include "profile/settings.h"
#include "scenes/scenes.h"
#include "world/stage_alone.h"
#include "world/stage_files.h"

namespace {

const int PLAYER_FILES_WAIT_MS = 5000;  // a disk slower than this is named, not waited for

struct SceneRow {
    int scene;
    void (*handler)(void);
};

const SceneRow sceneTable[] = {
    {SCENE_TITLE, RunTitleScene},
    {SCENE_RETRY_MISS, RunRetryMissScene},
    {SCENE_RETRY_TIMEUP, RunRetryTimeUpScene},
    {SCENE_PLAY, RunPlayScene},
    {SCENE_CLEAR, RunClearScene},
    {SCENE_MISS, RunMissScene},
    {SCENE_TIMEUP, RunTimeUpScene},
    {SCENE_ATTACK_END, RunAttackEndScene},
};

void Dispatch(int scene) {
    for (const SceneRow& row : sceneTable) {
        if (row.scene == scene) {
            row.handler();
            return;
        }
    }
    // Any other value draws nothing: the pass only clears and presents.
}

int Fail(const char* what) {
    fprintf(stderr, "tovak-action: %s\n", what);
    return -1;
}

// A stage played alone tells the platform how it ended: the page's editor
// then takes the player back.
void ReportAloneStageEnd(int sceneBefore) {
    int escape = TakeAloneStageEscape();
    if (!AloneStageActive() || TimeAttack.active || ReplayStatus(nullptr) != REPLAY_OFF) return;
    int scene = GameState.scene;
    if (sceneBefore == SCENE_CLEAR && scene != SCENE_CLEAR)
        ReportStageEnded("clear");
    else if ((sceneBefore == SCENE_MISS || sceneBefore == SCENE_TIMEUP) && scene == SCENE_TITLE)
        ReportStageEnded("game-over");
    else if (escape)
        ReportStageEnded("escape");
}

}  // namespace

int GameStartUp(int windowMode) {
    // The play modes sit below the scenes and the shell: they reach up only
    // through these.
    SetAttackEndedHook(EnterAttackEndScene);
    SetWatchPassWork(RunPassWork);
    SetRunWhenInactive(1);
    LoadSettings();  // the language among them
    SetWindowTitle(Text(TEXT_WINDOW_TITLE));
    LoadRecords();
    LoadDays();
    ResetRecordsScreen();
    if (windowMode == WINDOW_MODE_ASK && Settings.startMode == START_WINDOW) windowMode = WINDOW_MODE_WINDOWED;
    if (windowMode == WINDOW_MODE_ASK && Settings.startMode == START_FULL_SCREEN) windowMode = WINDOW_MODE_FULL_SCREEN;
    if (windowMode == WINDOW_MODE_ASK) windowMode = AskYesNo(Text(TEXT_ASK_CAPTION), Text(TEXT_ASK_WINDOWED), Text(TEXT_YES), Text(TEXT_NO));
    if (windowMode == WINDOW_MODE_WINDOWED) {
        SetWindowedMode(1);
    } else {
        ShowNotice(Text(TEXT_QUIT_CAPTION), Text(TEXT_QUIT_HOW), Text(TEXT_OK));
        SetWindowedMode(0);
    }
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 60);
    if (StartLibrary() == -1) return Fail(PlatformError());
    SelectBackScreen();
    if (!LoadAssets()) {
        EndLibrary();
        return Fail(PlatformError());
    }
    char why[512];
    if (!CheckStageFiles(why, sizeof why)) {
        EndLibrary();
        return Fail(why);
    }
    HashStageFiles();
    ApplySoundSettings();
    CreateFonts();
    FrameClock.lastTick = NowMillis() & 0x7FFFFFFF;
    return 0;
}

void RunPassWork(void) {
    TimeAttackBeforePass();
    RunsBeforePass();
    UpdateFrameClock();
    GameState.timeLeft = GameState.timerEndSeconds - FrameClock.nowSeconds;
    int sceneBefore = GameState.scene;
    Dispatch(GameState.scene);
    RunsAfterPass();
    TimeAttackAfterPass();
    RecordsAfterPass(sceneBefore);
    ReportAloneStageEnd(sceneBefore);
}

void RunPassBody(void) {
    RunPassWork();
    FlipScreen();
}

// P, the pad's Start or a hidden page, in play: the menu shows over the last
// frame, before this pass clears it.
static bool PauseWanted(void) {
    int pressed = PausePressed();
    int asked = TakePauseRequest();
    return (pressed || asked) && GameState.scene == SCENE_PLAY;
}

int GameFramePass(void) {
    if (FlipScreen() != 0 || PumpMessages() != 0) return 1;
    if (PauseWanted() && RunPauseMenu() != 0) return 1;
    if (ClearScreen() != 0) return 1;
    RunPassBody();
    return 0;
}

void GameShutdown(void) {
    WaitAnyKey();
    // What the last passes handed over reaches the disk before the end.
    FinishPlayerFiles(PLAYER_FILES_WAIT_MS);
    EndLibrary();
}

namespace {

// A stage of a seed asked for at start, made once the window shows.
struct StartSeed {
    int pending;
    unsigned long long seed;
};
StartSeed startSeed;

}  // namespace

void MakeSeedStageAtStart(unsigned long long seed) {
    startSeed.pending = 1;
    startSeed.seed = seed;
}

int GameMain(int windowMode) {
    if (GameStartUp(windowMode) != 0) return -1;
    // Made or not (gone back, or failed with its reason on screen), the
    // title follows; the window closed on the making screen ends the game.
    bool closed = startSeed.pending && RunSeedStageScreen(startSeed.seed, 0, 0) < 0;
    startSeed.pending = 0;
    while (!closed && GameFramePass() == 0) {
    }
    RunsFinish();
    GameShutdown();
    return 0;
}
