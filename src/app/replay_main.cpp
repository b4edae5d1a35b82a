// A recorded run, shown in the window, and the player's own runs kept as
// they are played.
#include <cstdio>
#include <cstring>

#include "app/game_main.h"
#include "app/runs.h"
#include "core/assets.h"
#include "core/fonts.h"
#include "platform/platform.h"

namespace {

const int KEY_F = 0x21;
const int KEY_P = 0x19;
const int KEY_ENTER = 0x1C;
const int FAST_PASSES = 4;
const int RUN_TEXT_BYTES = 1 << 20;

RunRecord shown;
char runText[RUN_TEXT_BYTES];

struct ReplayKeys {
    char held[256];
};
ReplayKeys replayKeys;

// A key newly down since the last look.
bool Pressed(const char* keys, int code) { return keys[code] && !replayKeys.held[code]; }

void Caption(const char* text) {
    FillBox(0, 580, 800, 600, MakeColor(0, 0, 0), 1);
    DrawTextWithFont(8, 581, text, MakeColor(255, 255, 255), fontSmall, 0, 0);
}

// The last frame, dimmed, under what became of the run; until a key.
const int END_LINE_CHARS = 90;  // fontSmall's characters that fit the panel

void ShowEnd(const char* line) {
    KeepScreenPicture();
    // The line, cut at spaces into rows the panel holds.
    char rows[4][END_LINE_CHARS + 1] = {};
    int count = 0;
    for (const char* at = line; *at && count < 4; ++count) {
        int n = static_cast<int>(strlen(at));
        if (n > END_LINE_CHARS) {
            n = END_LINE_CHARS;
            while (n > 0 && at[n] != ' ') --n;
            if (n == 0) n = END_LINE_CHARS;
        }
        snprintf(rows[count], sizeof rows[count], "%.*s", n, at);
        at += n;
        while (*at == ' ') ++at;
    }
    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        char keys[256];
        RawKeyStates(keys);
        if (Pressed(keys, KEY_ESCAPE) || Pressed(keys, KEY_ENTER) || Pressed(keys, KEY_SPACE)) return;
        for (int k = 0; k < 256; ++k) replayKeys.held[k] = keys[k];
        DrawKeptPicture(50);
        FillBox(0, 580, 800, 600, MakeColor(0, 0, 0), 1);  // the caption of the show is over
        FillBox(30, 230, 770, 290 + 22 * count, MakeColor(16, 24, 48), 1);
        for (int i = 0; i < count; ++i)
            DrawTextWithFont(46, 246 + 22 * i, rows[i], MakeColor(255, 255, 255), fontSmall, 0, 0);
        DrawTextWithFont(46, 254 + 22 * count, "Enter or Escape: quit", MakeColor(200, 210, 230), fontSmall, 0,
                         0);
    }
}

void SaveRun(const RunRecord* run) {
    int n = FormatRun(*run, runText, sizeof runText);
    if (n < 0) return;
    if (WritePlayerFile(PLAYER_DATA, "last-run.txt", runText, n) != 0) return;  // no folder (tools) or a full disk
    if (run->outcome == OUTCOME_CLEAR) WritePlayerFile(PLAYER_DATA, "last-clear.txt", runText, n);
}

}  // namespace

void KeepPlayersRuns(void) { SetRunEndedHook(SaveRun); }

int GameReplayMain(int windowMode, const char* name, const char* text, int length) {
    char why[300];
    if (ParseRun(text, length, &shown, why, sizeof why) != 0) {
        fprintf(stderr, "tovak-action: %s: %s\n", name, why);
        return 2;
    }
    if (GameStartUp(windowMode) != 0) return -1;
    // The title, which a replay skips, sets the size the HUD is laid out for.
    SetDefaultFontSize(MENU_AND_HUD_FONT_SIZE);
    if (BeginReplay(&shown, why, sizeof why) != 0) {
        fprintf(stderr, "tovak-action: %s: %s\n", name, why);
        EndLibrary();
        return 1;
    }
    PlaySound(Assets.musicSound, PLAY_LOOP);
    RawKeyStates(replayKeys.held);
    bool paused = false;
    const char* line = "";
    while (ReplayStatus(&line) == REPLAY_RUNNING) {
        if (FlipScreen() != 0 || PumpMessages() != 0) break;
        char keys[256];
        RawKeyStates(keys);
        bool end = Pressed(keys, KEY_ESCAPE);
        if (Pressed(keys, KEY_P)) {
            paused = !paused;
            if (paused) KeepScreenPicture();
        }
        for (int k = 0; k < 256; ++k) replayKeys.held[k] = keys[k];
        if (end) break;
        if (paused) {
            DrawKeptPicture(100);
            Caption("Replay paused.  P: go on   Escape: end");
        } else {
            int passes = keys[KEY_F] ? FAST_PASSES : 1;
            for (int i = 0; i < passes && ReplayStatus(nullptr) == REPLAY_RUNNING; ++i) {
                ClearScreen();
                RunPassWork();
            }
            char caption[120];
            snprintf(caption, sizeof caption, "Replay of stage %d: pass %d of %d.  P: pause   F: fast   Escape: end",
                     shown.start.stageNumber, ReplayPassesDone(), shown.passCount);
            Caption(caption);
        }
        if (FlipScreen() != 0) break;
    }
    int state = ReplayStatus(&line);
    if (state != REPLAY_RUNNING) {
        printf("%s\n", line);
        fflush(stdout);  // a script waits for the line while the panel shows
        ShowEnd(line);
    } else {
        printf("stage %d: stopped at pass %d of %d, not played to its end\n", shown.start.stageNumber,
               ReplayPassesDone(), shown.passCount);
    }
    EndReplay();
    EndLibrary();
    if (state == REPLAY_RUNNING) return 3;
    return state == REPLAY_DONE ? 0 : 1;
}
