/*
 * Plays a recorded run in the game's own window, then puts the interrupted game back. WatchRun
 * wraps the whole visit: it saves the game, hands over to PlayReplayInWindow, may follow with
 * ShowReplayEnd, and restores the save. Both screens run their own frame loops and share one
 * record of held keys, which each fills afresh on entry. The pass hook must be set before a run is
 * played.
 */
#include "modes/watch.h"

#include <cstdio>
#include <cstring>

#include "core/assets.h"
#include "core/fonts.h"
#include "core/text_rows.h"
#include "core/texts.h"
#include "modes/runs.h"
#include "modes/snapshot.h"
#include "platform/platform.h"

namespace {

const int KEY_F = 0x21;
const int KEY_P = 0x19;
const int KEY_ENTER = 0x1C;
const int FAST_PASSES = 4;
const int END_LINE_BYTES = REPLAY_END_COLUMNS / 2 * 3;  // a row of Japanese characters, in UTF-8

struct WatchKeys {
    // The keys as the last look found them; Pressed compares against this to tell a new press from
    // a held key.
    char held[256];
};
WatchKeys watchKeys;
GameSnapshot keptGame;  // kilobytes: kept off the stack
PassWork passWork;

// A key newly down since the last look.
bool Pressed(const char* keys, int code) { return keys[code] && !watchKeys.held[code]; }

void Caption(const char* text) {
    FillBox(0, 580, 800, 600, MakeColor(0, 0, 0), 1);
    DrawTextWithFont(8, 581, text, MakeColor(255, 255, 255), fontSmall, 0, 0);
}

}  // namespace

void SetWatchPassWork(PassWork work) { passWork = work; }

int ShowReplayEnd(const char* line, const char* keysLine) {
    KeepScreenPicture();
    char rows[4][END_LINE_BYTES + 1] = {};
    int count = CutTextRows(line, REPLAY_END_COLUMNS, rows[0], END_LINE_BYTES + 1, 4);
    if (count > 4) count = 4;
    // Keys already down on entry count as held, so the press that led here cannot dismiss the
    // screen at once.
    RawKeyStates(watchKeys.held);
    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        char keys[256];
        RawKeyStates(keys);
        if (Pressed(keys, KEY_ESCAPE) || Pressed(keys, KEY_ENTER) || Pressed(keys, KEY_SPACE)) return 0;
        memcpy(watchKeys.held, keys, sizeof keys);
        DrawKeptPicture(50);
        FillBox(0, 580, 800, 600, MakeColor(0, 0, 0), 1);  // the caption of the show is over
        // The box grows 22 pixels a row: two rows end it at 334, with the keys line at 298.
        FillBox(30, 230, 770, 290 + 22 * count, MakeColor(16, 24, 48), 1);
        for (int i = 0; i < count; ++i)
            DrawTextWithFont(46, 246 + 22 * i, rows[i], MakeColor(255, 255, 255), fontSmall, 0, 0);
        DrawTextWithFont(46, 254 + 22 * count, keysLine, MakeColor(200, 210, 230), fontSmall, 0, 0);
    }
    return -1;
}

int PlayReplayInWindow(const RunRecord* run) {
    RawKeyStates(watchKeys.held);
    bool paused = false;
    while (ReplayStatus(nullptr) == REPLAY_RUNNING) {
        if (FlipScreen() != 0 || PumpMessages() != 0) return -1;
        char keys[256];
        RawKeyStates(keys);
        bool end = Pressed(keys, KEY_ESCAPE);
        if (Pressed(keys, KEY_P)) {
            paused = !paused;
            // Kept once as the pause begins, since no pass runs to redraw the scene until it ends.
            if (paused) KeepScreenPicture();
        }
        memcpy(watchKeys.held, keys, sizeof keys);
        if (end) break;
        if (paused) {
            DrawKeptPicture(100);
            Caption(Text(TEXT_REPLAY_PAUSED));
        } else {
            // F works while held, unlike P. The loop's second test stops a fast batch on the pass
            // where the replay ends.
            int passes = keys[KEY_F] ? FAST_PASSES : 1;
            for (int i = 0; i < passes && ReplayStatus(nullptr) == REPLAY_RUNNING; ++i) {
                ClearScreen();
                passWork();
            }
            char caption[120];
            snprintf(caption, sizeof caption, Text(TEXT_REPLAY_CAPTION),
                     run->start.stageNumber, ReplayPassesDone(), run->passCount);
            Caption(caption);
        }
        if (FlipScreen() != 0) return -1;
    }
    return ReplayStatus(nullptr);
}

int WatchRun(const RunRecord* run, int soundAfter, int showEnd) {
    // Must come before BeginReplay, which changes the state saved here.
    SaveGameSnapshot(&keptGame);
    SuspendRuns();
    StopSound(soundAfter);
    StopSound(Assets.musicSound);
    char why[300];
    int state = REPLAY_PARTED;
    if (BeginReplay(run, why, sizeof why) != 0) {
        if (ShowReplayEnd(ReplayShownLine(), Text(TEXT_REPLAY_BACK)) < 0) state = -1;
    } else {
        PlaySound(Assets.musicSound, PLAY_LOOP);
        state = PlayReplayInWindow(run);
        // A run stopped early gets no end screen; one that parted gets it even without showEnd.
        bool tell = state == REPLAY_PARTED || (state == REPLAY_DONE && showEnd);
        if (tell && ShowReplayEnd(ReplayShownLine(), Text(TEXT_REPLAY_BACK)) < 0) state = -1;
    }
    // Reached on every path, a closed window included, so the caller's game is restored whatever
    // the result.
    EndReplay();
    StopSound(Assets.musicSound);
    RestoreGameSnapshot(&keptGame);
    ResumeRuns();
    PlaySound(soundAfter, PLAY_LOOP);
    return state;
}
