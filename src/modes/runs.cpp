#include "modes/runs.h"

#include <cstdio>
#include <cstring>

#include "core/assists.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/play_field.h"
#include "core/texts.h"
#include "modes/snapshot.h"
#include "platform/platform.h"
#include "profile/sha256.h"
#include "world/stage_alone.h"
#include "world/stage_map.h"

RunRecord RecordedRun;

namespace {

// The reads a play pass makes: the clock twice (the tick, then the
// seconds), the pad once (the player), the keys once (Escape).
const int PLAY_CLOCK_READS = 2;
const int STAGE_FILE_BYTES = 1 << 20;

struct RunsState {
    int recording;
    int firstPassTick;  // the timer starts on the attempt's first pass
    RunEndedHook hook;
    char stageHashes[STAGE_COUNT][65];
    // Replay
    int replayState;
    const RunRecord* replay;
    int replayPass;
    char replayLine[200];   // English, for the scripts that read it
    char replayShown[300];  // in the game's language, for the screen
};

RunsState runs;
RunsState suspended;
AssistRecord suspendedAssists;  // the waiting attempt's: a watched run plays with its own
PassReads replayReads[RUN_MAX_PASSES];
char stageBytes[STAGE_FILE_BYTES];  // a stage file being hashed

int Truncated(float v) { return static_cast<int>(v); }

// FNV-1a over the whole game state but the title's key counts (which hold
// whatever the title saw, not the attempt). Padding hashes as zeros.
GameSnapshot digestScratch;  // kilobytes: kept off the stack

unsigned StateDigest(void) {
    GameSnapshot& s = digestScratch;
    memset(&s, 0, sizeof s);
    SaveGameSnapshot(&s);
    memset(s.gameState.keyHoldCount, 0, sizeof s.gameState.keyHoldCount);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&s);
    unsigned h = 2166136261u;
    for (size_t i = 0; i < sizeof s; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

bool StatePass(int pass, bool last) { return last || pass % RUN_STATE_EVERY == RUN_STATE_EVERY - 1; }

void BeginAttempt(void) {
    RunStart& s = RecordedRun.start;
    memset(&s, 0, sizeof s);
    snprintf(s.game, sizeof s.game, "%s", TOVAK_GAME_VERSION);
    snprintf(s.stage, sizeof s.stage, "%s", StageHash(GameState.stageIndex + 1));
    s.stageNumber = GameState.stageIndex + 1;
    s.difficulty = GameState.difficulty;
    s.lives = GameState.lives;
    s.score = GameState.score;
    s.stageStartScore = GameState.stageStartScore;
    s.retryPenalty = GameState.retryPenalty;
    s.restartApplied = GameState.restartApplied;
    s.jumpLatch = GameState.jumpLatch;
    s.fireLatch = fireLatch;
    for (int i = 0; i < RUN_COUNTDOWN; ++i) s.countdown[i] = GameState.countdownLatch[i];
    s.frameCounter = frameCounter;
    s.sceneEntryTick = GameState.sceneEntryTick;
    s.gameOverLatch = GameState.gameOverSoundLatch;
    s.startTick = FrameClock.lastTick;
    s.startX = Truncated(PlayerState.x);
    s.startY = Truncated(PlayerState.y);
    // An attempt plays with the assists chosen as it starts; a change in
    // the pause menu waits for the next (the speed aside, see below).
    Assists = AssistsChosen;
    s.assists = Assists;
    RecordedRun.outcome = OUTCOME_UNFINISHED;
    RecordedRun.timeMs = 0;
    RecordedRun.passCount = 0;
    runs.recording = 1;
}

void EndAttempt(int outcome) {
    runs.recording = 0;
    RecordedRun.outcome = outcome;
    if (outcome == OUTCOME_CLEAR) RecordedRun.timeMs = FrameClock.lastTick - runs.firstPassTick;
    if (runs.hook) runs.hook(&RecordedRun);
}

// How the pass just played ended the attempt, or -1 if it goes on.
int OutcomeOfPass(void) {
    switch (GameState.scene) {
    case SCENE_CLEAR: return OUTCOME_CLEAR;
    case SCENE_MISS: return OUTCOME_MISS;
    case SCENE_TIMEUP: return OUTCOME_TIME_UP;
    case SCENE_PLAY: return GameState.timerStarted == 0 ? OUTCOME_RESTART : -1;
    default: return OUTCOME_QUIT;
    }
}

const char* OutcomeWord(int language, int outcome) {
    return outcome >= 0 && outcome < OUTCOME_COUNT ? TextIn(language, static_cast<TextName>(TEXT_OUTCOME_UNFINISHED + outcome))
                                                   : "?";
}

// The end of a replay, said twice: in English into the line the scripts
// read, in the game's language for the screen. `say(language, out, size)`
// writes the words.
template <class Say>
void SayReplayEnd(Say say) {
    say(LANGUAGE_EN, runs.replayLine, sizeof runs.replayLine);
    say(CurrentLanguage(), runs.replayShown, sizeof runs.replayShown);
    ReplayReads(nullptr, 0);
}

// The pass where the game parted from the run, and why.
template <class Why>
void Parted(Why why) {
    runs.replayState = REPLAY_PARTED;
    SayReplayEnd([&](int language, char* out, int size) {
        char what[200];
        why(language, what, static_cast<int>(sizeof what));
        snprintf(out, size, TextIn(language, TEXT_RUN_PARTED), runs.replay->start.stageNumber, runs.replayPass, what);
    });
}

void CheckReplayPass(void) {
    PassReads got;
    TakePassReads(&got);
    const RunPass& want = runs.replay->passes[runs.replayPass];
    if (got.clockReads != PLAY_CLOCK_READS || got.padReads != 1 || got.keyReads != 1)
        return Parted([&](int l, char* out, int size) {
            snprintf(out, size, TextIn(l, TEXT_RUN_PART_READS), got.clockReads, got.padReads, got.keyReads,
                     GameState.scene);
        });
    int x = Truncated(PlayerState.x), y = Truncated(PlayerState.y);
    if (x != want.x || y != want.y)
        return Parted([&](int l, char* out, int size) {
            snprintf(out, size, TextIn(l, TEXT_RUN_PART_AT), x, y, want.x, want.y);
        });
    if (want.hasState && StateDigest() != want.state)
        return Parted([&](int l, char* out, int size) {
            snprintf(out, size, TextIn(l, TEXT_RUN_PART_STATE), StateDigest(), want.state);
        });
    int outcome = OutcomeOfPass();
    bool last = runs.replayPass == runs.replay->passCount - 1;
    if (outcome >= 0 && !(last && outcome == runs.replay->outcome))
        return Parted([&](int l, char* out, int size) {
            snprintf(out, size, TextIn(l, TEXT_RUN_PART_ENDED), OutcomeWord(l, outcome), runs.replay->passCount);
        });
    if (!last) {
        ++runs.replayPass;
        return;
    }
    // An attempt still going after its last pass was ended from the pause
    // menu (restart, or back to the title), or the recording stopped.
    int recorded = runs.replay->outcome;
    if (outcome < 0 && recorded != OUTCOME_UNFINISHED && recorded != OUTCOME_RESTART && recorded != OUTCOME_QUIT)
        return Parted([&](int l, char* out, int size) { snprintf(out, size, "%s", TextIn(l, TEXT_RUN_PART_GOES_ON)); });
    int timeMs = outcome == OUTCOME_CLEAR ? FrameClock.lastTick - runs.firstPassTick : 0;
    if (outcome == OUTCOME_CLEAR && timeMs != runs.replay->timeMs)
        return Parted([&](int l, char* out, int size) {
            snprintf(out, size, TextIn(l, TEXT_RUN_PART_CLEAR_MS), timeMs, runs.replay->timeMs);
        });
    ++runs.replayPass;
    runs.replayState = REPLAY_DONE;
    const RunRecord* run = runs.replay;
    SayReplayEnd([&](int l, char* out, int size) {
        if (outcome == OUTCOME_CLEAR)
            snprintf(out, size, TextIn(l, TEXT_RUN_CLEAR_AS_RECORDED), run->start.stageNumber, timeMs / 1000,
                     timeMs % 1000);
        else
            snprintf(out, size, TextIn(l, TEXT_RUN_ENDED_AS_RECORDED), run->start.stageNumber,
                     OutcomeWord(l, run->outcome), run->passCount);
    });
}

}  // namespace

void SetRunEndedHook(RunEndedHook hook) { runs.hook = hook; }

void SuspendRuns(void) {
    suspended = runs;
    suspendedAssists = Assists;
}

void ResumeRuns(void) {
    ReplayReads(nullptr, 0);
    runs = suspended;
    Assists = suspendedAssists;
}

int AttemptElapsedMs(void) {
    return runs.recording && RecordedRun.passCount > 0 ? FrameClock.lastTick - runs.firstPassTick : 0;
}

int AttemptPasses(void) { return runs.recording ? RecordedRun.passCount : 0; }

void ResetRuns(void) {
    ReplayReads(nullptr, 0);
    runs = RunsState{};
    RecordedRun.passCount = 0;
}

void HashStageFiles(void) {
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        char path[64];
        snprintf(path, sizeof path, "MapData\\stage%d.txt", n);
        int size = ReadGameFile(path, stageBytes, sizeof stageBytes);
        if (size < 0) {
            // The stage check has passed it, so it plays; only its runs
            // cannot name it, and no replay will take them.
            memset(runs.stageHashes[n - 1], '0', 64);
            runs.stageHashes[n - 1][64] = 0;
            continue;
        }
        Sha256Hex(reinterpret_cast<const unsigned char*>(stageBytes), static_cast<size_t>(size), runs.stageHashes[n - 1]);
    }
}

const char* StageHash(int stageNumber) {
    // A stage file played alone stands in stage 1's place.
    if (stageNumber == 1 && AloneStageActive()) return AloneStageHash();
    return stageNumber >= 1 && stageNumber <= STAGE_COUNT ? runs.stageHashes[stageNumber - 1] : "";
}

void RunsBeforePass(void) {
    BeginPassReads();
    if (runs.replayState == REPLAY_RUNNING) return;
    // Between passes only the pause menu ends an attempt: Restart stage,
    // or Back to title.
    if (runs.recording && (GameState.scene != SCENE_PLAY || GameState.timerStarted == 0))
        EndAttempt(GameState.scene == SCENE_PLAY ? OUTCOME_RESTART : OUTCOME_QUIT);
    if (!runs.recording && GameState.scene == SCENE_PLAY && GameState.timerStarted == 0) BeginAttempt();
}

void RunsFinish(void) {
    if (runs.recording) EndAttempt(OUTCOME_QUIT);
}

void RunsAfterPass(void) {
    if (runs.replayState == REPLAY_RUNNING) {
        if (runs.replayPass == 0) runs.firstPassTick = FrameClock.lastTick;
        CheckReplayPass();
        return;
    }
    if (!runs.recording) return;
    if (RecordedRun.passCount == 0) runs.firstPassTick = FrameClock.lastTick;
    if (RecordedRun.passCount >= RUN_MAX_PASSES) {
        EndAttempt(OUTCOME_UNFINISHED);  // longer than a run can hold: kept as far as it went
        return;
    }
    // The speed changes no pass, so it may change at once; the run names
    // the slowest it was played at.
    if (AssistsChosen.speedStepsDown > Assists.speedStepsDown) {
        Assists.speedStepsDown = AssistsChosen.speedStepsDown;
        RecordedRun.start.assists.speedStepsDown = Assists.speedStepsDown;
    }
    int pass = RecordedRun.passCount++;
    RunPass& p = RecordedRun.passes[pass];
    TakePassReads(&p.reads);
    p.x = Truncated(PlayerState.x);
    p.y = Truncated(PlayerState.y);
    int outcome = OutcomeOfPass();
    p.hasState = StatePass(pass, outcome >= 0) ? 1 : 0;
    p.state = p.hasState ? StateDigest() : 0;
    if (outcome >= 0) EndAttempt(outcome);
}

int BeginReplay(const RunRecord* run, char* why, int whySize) {
    if (strcmp(run->start.game, TOVAK_GAME_VERSION) != 0) {
        snprintf(why, whySize, TextIn(LANGUAGE_EN, TEXT_RUN_OTHER_VERSION), run->start.game, TOVAK_GAME_VERSION);
        snprintf(runs.replayShown, sizeof runs.replayShown, Text(TEXT_RUN_OTHER_VERSION), run->start.game,
                 TOVAK_GAME_VERSION);
        return -1;
    }
    int stage = 0;
    for (int n = STAGE_COUNT; n >= 1; --n)
        if (strcmp(run->start.stage, StageHash(n)) == 0) stage = n;
    if (!stage || strspn(run->start.stage, "0") == 64) {
        snprintf(why, whySize, TextIn(LANGUAGE_EN, TEXT_RUN_OTHER_STAGE), run->start.stage);
        snprintf(runs.replayShown, sizeof runs.replayShown, Text(TEXT_RUN_OTHER_STAGE), run->start.stage);
        return -1;
    }
    const RunStart& s = run->start;
    runs.recording = 0;
    // The run plays with the assists it names and no others.
    Assists = s.assists;
    GameState.scene = SCENE_PLAY;
    GameState.stageIndex = stage - 1;
    GameState.difficulty = s.difficulty;
    GameState.lives = s.lives;
    GameState.score = s.score;
    GameState.stageStartScore = s.stageStartScore;
    GameState.retryPenalty = s.retryPenalty;
    GameState.restartApplied = s.restartApplied;
    GameState.jumpLatch = s.jumpLatch;
    GameState.timerStarted = 0;
    for (int i = 0; i < RUN_COUNTDOWN; ++i) GameState.countdownLatch[i] = s.countdown[i];
    LoadStage();
    frameCounter = s.frameCounter;
    fireLatch = s.fireLatch;
    GameState.sceneEntryTick = s.sceneEntryTick;
    GameState.gameOverSoundLatch = s.gameOverLatch;
    FrameClock.lastTick = s.startTick;
    if (Truncated(PlayerState.x) != s.startX || Truncated(PlayerState.y) != s.startY) {
        int x = Truncated(PlayerState.x), y = Truncated(PlayerState.y);
        snprintf(why, whySize, TextIn(LANGUAGE_EN, TEXT_RUN_OTHER_START), x, y, s.startX, s.startY);
        snprintf(runs.replayShown, sizeof runs.replayShown, Text(TEXT_RUN_OTHER_START), x, y, s.startX, s.startY);
        return -1;
    }
    for (int i = 0; i < run->passCount; ++i) replayReads[i] = run->passes[i].reads;
    ReplayReads(replayReads, run->passCount);
    runs.replay = run;
    runs.replayPass = 0;
    runs.replayState = REPLAY_RUNNING;
    runs.replayLine[0] = 0;
    runs.replayShown[0] = 0;
    return 0;
}

int ReplayStatus(const char** line) {
    if (line) *line = runs.replayLine;
    return runs.replayState;
}

const char* ReplayShownLine(void) { return runs.replayShown; }

int ReplayPassesDone(void) { return runs.replayPass; }

void EndReplay(void) {
    ReplayReads(nullptr, 0);
    runs.replayState = REPLAY_OFF;
    runs.replay = nullptr;
}
