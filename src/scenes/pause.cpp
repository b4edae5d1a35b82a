// The pause menu: play's last frame dimmed under Resume, Restart stage,
// Settings, Records, Back to title and Quit. The game clock stands still while it
// shows, so the stage timer, the timed screens and the turrets go on from
// where they stood.
#include "core/assets.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "platform/platform.h"
#include "scenes/menu.h"
#include "scenes/scenes.h"

namespace {

enum PauseChoice {
    CHOICE_RESUME, CHOICE_RESTART, CHOICE_SETTINGS, CHOICE_RECORDS, CHOICE_TITLE, CHOICE_QUIT, CHOICE_COUNT
};

const TextName kPauseLabels[CHOICE_COUNT] = {TEXT_PAUSE_RESUME,  TEXT_PAUSE_RESTART, TEXT_PAUSE_SETTINGS,
                                             TEXT_PAUSE_RECORDS, TEXT_PAUSE_TITLE,   TEXT_PAUSE_QUIT};
const TextName kConfirmLabels[2] = {TEXT_MENU_NO, TEXT_MENU_YES};

const int PANEL_X1 = 240, PANEL_Y1 = 130, PANEL_X2 = 560, PANEL_Y2 = 470;
const int ROWS_X = 320, ROWS_TOP = 200, ROW_WIDTH = 220;
const int ROW_STEP = 40;
const int DIM_BRIGHTNESS = 40;

enum PauseOutcome { OUTCOME_NONE, OUTCOME_RESUME, OUTCOME_CLOSED };

struct PauseMenuState {
    int selected;
    int confirming;   // the choice waiting for Yes, or -1
    int confirmSelected;
    int choiceCount;  // without Quit where the game cannot end itself
    int pictureLost;  // a run watched from the records drew over the kept frame
};

PauseMenuState pauseMenu;

void LayRows(MenuRow* rows, const TextName* labels, int count) {
    for (int i = 0; i < count; ++i) {
        rows[i] = MenuRow{};
        rows[i].x = ROWS_X;
        rows[i].y = ROWS_TOP + ROW_STEP * i;
        rows[i].width = ROW_WIDTH;
        rows[i].label = Text(labels[i]);
    }
}

void BackToTitle(void) {
    StopSound(Assets.musicSound);
    GameState.stageIndex = 0;
    GameState.timerStarted = 0;
    GameState.restartApplied = 0;
    GameState.retryPenalty = 0;
    GameState.scene = SCENE_TITLE;
}

// Moves a cursor through count rows by keys, pad and mouse; returns the
// row chosen this pass, or -1.
int Navigate(const MenuInput& in, const MenuRow* rows, int count, int* selected) {
    if (in.up) *selected = (*selected + count - 1) % count;
    if (in.down) *selected = (*selected + 1) % count;
    int hovered = MenuRowAt(rows, count, in.mouseX, in.mouseY);
    if (hovered >= 0 && (in.mouseMoved || in.click)) *selected = hovered;
    if (in.choose || (in.click && hovered >= 0)) return *selected;
    return -1;
}

// One pass of the menu: what the player did, and what to do about it.
int PausePass(const MenuInput& in, int pausePressed) {
    MenuRow rows[CHOICE_COUNT];
    if (pauseMenu.confirming >= 0) {
        LayRows(rows, kConfirmLabels, 2);
        int chosen = Navigate(in, rows, 2, &pauseMenu.confirmSelected);
        if (in.back || pausePressed || chosen == 0) {
            pauseMenu.confirming = -1;
            return OUTCOME_NONE;
        }
        if (chosen != 1) return OUTCOME_NONE;
        if (pauseMenu.confirming == CHOICE_QUIT) {
            RequestQuit();
            return OUTCOME_CLOSED;
        }
        BackToTitle();
        return OUTCOME_RESUME;
    }
    LayRows(rows, kPauseLabels, pauseMenu.choiceCount);
    if (in.back || pausePressed) return OUTCOME_RESUME;
    int chosen = Navigate(in, rows, pauseMenu.choiceCount, &pauseMenu.selected);
    switch (chosen) {
    case CHOICE_RESUME:
        return OUTCOME_RESUME;
    case CHOICE_RESTART:
        RestartStage();
        return OUTCOME_RESUME;
    case CHOICE_SETTINGS:
        if (RunSettingsScreen()) return OUTCOME_CLOSED;
        ShowMouseCursor(1);  // the settings screen hid it as it closed
        return OUTCOME_NONE;
    case CHOICE_RECORDS: {
        int watched = 0;
        int r = RunRecordsScreen(1, &watched);
        if (watched) pauseMenu.pictureLost = 1;
        if (r == RECORDS_CLOSED) return OUTCOME_CLOSED;
        if (r == RECORDS_TIME_ATTACK) return OUTCOME_RESUME;
        ShowMouseCursor(1);
        return OUTCOME_NONE;
    }
    case CHOICE_TITLE:
    case CHOICE_QUIT:
        pauseMenu.confirming = chosen;
        pauseMenu.confirmSelected = 0;
        return OUTCOME_NONE;
    default:
        return OUTCOME_NONE;
    }
}

void DrawPause(void) {
    if (pauseMenu.pictureLost) FillBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
    else DrawKeptPicture(DIM_BRIGHTNESS);
    MenuRow rows[CHOICE_COUNT];
    if (pauseMenu.confirming >= 0) {
        const char* question = Text(pauseMenu.confirming == CHOICE_QUIT ? TEXT_CONFIRM_QUIT : TEXT_CONFIRM_TITLE);
        DrawMenuPanel(PANEL_X1, PANEL_Y1, PANEL_X2, PANEL_Y2, question);
        LayRows(rows, kConfirmLabels, 2);
        DrawMenuRows(rows, 2, pauseMenu.confirmSelected);
        DrawMenuNote(PANEL_X1 + 24, PANEL_Y2 - 40, Text(TEXT_PROGRESS_LOST));
        return;
    }
    DrawMenuPanel(PANEL_X1, PANEL_Y1, PANEL_X2, PANEL_Y2, Text(TEXT_PAUSE));
    LayRows(rows, kPauseLabels, pauseMenu.choiceCount);
    DrawMenuRows(rows, pauseMenu.choiceCount, pauseMenu.selected);
}

}  // namespace

int RunPauseMenu(void) {
    StopGameClock();
    NoteHeldInputs();
    KeepScreenPicture();
    ShowMouseCursor(1);
    ResetMenuInput();
    pauseMenu = PauseMenuState{0, -1, 0, CHOICE_COUNT, 0};
    // A page cannot close its own tab: no Quit there.
    if (!CanQuit()) pauseMenu.choiceCount = CHOICE_QUIT;
    int outcome = OUTCOME_CLOSED;
    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        MenuInput in;
        ReadMenuInput(&in);
        outcome = PausePass(in, PausePressed());
        if (outcome != OUTCOME_NONE) break;
        DrawPause();
        outcome = OUTCOME_CLOSED;
    }
    ShowMouseCursor(0);
    SwallowHeldInputs();
    TakePauseRequest();  // a page hidden while the menu showed asks for nothing more
    StartGameClock();
    return outcome == OUTCOME_RESUME ? 0 : 1;
}
