// The records screen: each stage's best beside the machine's, each
// difficulty's best whole game; time attack on any stage, and any of these
// runs watched. From the title (R, the pad's Start) and the pause menu.
#include <cstdio>
#include <cstring>

#include "core/assets.h"
#include "core/fonts.h"
#include "core/game_state.h"
#include "core/text_rows.h"
#include "core/texts.h"
#include "modes/records_keeper.h"
#include "modes/runs.h"
#include "modes/seed_stage.h"
#include "modes/time_attack.h"
#include "modes/watch.h"
#include "platform/platform.h"
#include "profile/records.h"
#include "scenes/assist_texts.h"
#include "scenes/menu.h"
#include "scenes/scenes.h"

namespace {

const int PAD_START = PAD_BUTTON1 << 6;
const int PAD_CONTROL_X = 2;
const int PAD_CONTROL_Y = 3;

const int ROW_COUNT = STAGE_COUNT + RECORD_DIFFICULTIES;
const int PANEL_X1 = 40, PANEL_Y1 = 20, PANEL_X2 = 760, PANEL_Y2 = 580;
const int ROWS_X = 110, ROW_WIDTH = 600;
const int STAGE_TOP = 104, GAME_TOP = 402, ROW_STEP = 26;
const int YOURS_X = 290, MACHINE_X = 440, MARK_X = 392, ASSISTED_X = 590;
// The selected row's assisted record, its assists named: beside the headline.
const int ASSISTS_NAMED_X = 230, ASSISTS_NAMED_Y = 44;
const int HEADER_Y = 78, GAME_HEADER_Y = 376;

const TextName kDifficultyNames[RECORD_DIFFICULTIES] = {TEXT_DIFFICULTY_EASY, TEXT_DIFFICULTY_NORMAL, TEXT_DIFFICULTY_HARD,
                                                        TEXT_DIFFICULTY_VERY_HARD};

struct RecordsScreenState {
    int selected;
    int ghost;
    int inGame;      // opened from a game's pause menu
    int confirming;  // the stage waiting for Yes to leave the game, or 0
    int confirmYes;
    int watched;
    int padStartLatch;
    char note[300];
};

RecordsScreenState screen;
RunRecord watchedRun;  // hundreds of kilobytes: kept off the stack

void Seconds(char* out, int size, int ms) {
    if (ms <= 0) snprintf(out, size, "--");
    else snprintf(out, size, "%d.%03d s", ms / 1000, ms % 1000);
}

void GameTime(char* out, int size, int ms) {
    if (ms <= 0) snprintf(out, size, "--");
    else snprintf(out, size, "%d:%02d.%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
}

int RowY(int row) { return row < STAGE_COUNT ? STAGE_TOP + ROW_STEP * row : GAME_TOP + ROW_STEP * (row - STAGE_COUNT); }

void LayRows(MenuRow* rows, char labels[][24]) {
    for (int i = 0; i < ROW_COUNT; ++i) {
        rows[i] = MenuRow{};
        rows[i].x = ROWS_X;
        rows[i].y = RowY(i);
        rows[i].width = ROW_WIDTH;
        // A stage made from a seed plays in stage 1's place, and its row says which.
        if (i == 0 && SeedStageActive()) SeedStageCaption(labels[i], 24);
        else if (i < STAGE_COUNT) snprintf(labels[i], 24, Text(TEXT_STAGE_N), i + 1);
        else snprintf(labels[i], 24, "%s", Text(kDifficultyNames[i - STAGE_COUNT]));
        rows[i].label = labels[i];
    }
}

// The sound that plays under the screen: the title's call, or play's music.
int ScreenSound(void) { return screen.inGame ? Assets.musicSound : Assets.titleCallSound; }

void Watch(int kind, int stage, int difficulty) {
    char why[300];
    if (LoadRecordRun(kind, stage, difficulty, &watchedRun, why, sizeof why) != 0) {
        snprintf(screen.note, sizeof screen.note, "%s", why);
        return;
    }
    screen.note[0] = 0;
    screen.watched = 1;
    WatchRun(&watchedRun, ScreenSound(), 1);  // a window closed there ends this screen's loop next
    ShowMouseCursor(1);
    ResetMenuInput();
}

// A whole game's ten runs, one after another; Escape stops the show.
void WatchGame(int difficulty, int kind = RECORD_RUN_GAME) {
    if ((kind == RECORD_RUN_GAME ? Records.gameMs : Records.assistedGameMs)[difficulty] <= 0) {
        snprintf(screen.note, sizeof screen.note, Text(TEXT_NO_WHOLE_GAME), Text(kDifficultyNames[difficulty]));
        return;
    }
    screen.watched = 1;
    for (int stage = 1; stage <= STAGE_COUNT; ++stage) {
        char why[300];
        if (LoadRecordRun(kind, stage, difficulty, &watchedRun, why, sizeof why) != 0) {
            snprintf(screen.note, sizeof screen.note, "%s", why);
            break;
        }
        int r = WatchRun(&watchedRun, ScreenSound(), stage == STAGE_COUNT);
        if (r != REPLAY_DONE) break;
    }
    ShowMouseCursor(1);
    ResetMenuInput();
}

// The assists of the selected row's assisted record, in words.
void DrawAssistedNamed(void) {
    int row = screen.selected;
    const char* named = nullptr;
    if (row < STAGE_COUNT) {
        const StageRecord* r = FindAssistedStageRecord(StageHash(row + 1));
        if (r) named = r->assists;
    } else if (Records.assistedGameMs[row - STAGE_COUNT] > 0) {
        named = Records.assistedGameAssists[row - STAGE_COUNT];
    }
    AssistRecord a;
    char why[160], words[96], line[160];
    if (!named || ParseAssists(named, &a, why, sizeof why) != 0) return;
    DescribeAssists(a, words, sizeof words);
    snprintf(line, sizeof line, "%s: %s   %s", AssistText(ASSIST_TEXT_ASSISTED), words,
             AssistText(ASSIST_TEXT_WATCH));
    DrawMenuNote(ASSISTS_NAMED_X, ASSISTS_NAMED_Y, line);
}

void DrawRecords(void) {
    FillBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
    if (screen.confirming) {
        DrawMenuPanel(200, 170, 600, 410, Text(TEXT_ASK_TIME_ATTACK));
        char line[120];
        snprintf(line, sizeof line, Text(TEXT_STAGE_PROGRESS_LOST), screen.confirming);
        DrawMenuNote(224, 230, line);
        MenuRow rows[2];
        const char* labels[2] = {Text(TEXT_MENU_NO), Text(TEXT_MENU_YES)};
        for (int i = 0; i < 2; ++i) {
            rows[i] = MenuRow{};
            rows[i].x = 320;
            rows[i].y = 280 + 40 * i;
            rows[i].width = 200;
            rows[i].label = labels[i];
        }
        DrawMenuRows(rows, 2, screen.confirmYes);
        return;
    }
    DrawMenuPanel(PANEL_X1, PANEL_Y1, PANEL_X2, PANEL_Y2, Text(TEXT_RECORDS));
    unsigned head = MakeColor(160, 180, 220);
    DrawTextWithFont(YOURS_X, HEADER_Y, Text(TEXT_YOURS), head, fontMedium, 0, 0);
    DrawTextWithFont(MACHINE_X, HEADER_Y, Text(TEXT_MACHINE), head, fontMedium, 0, 0);
    DrawTextWithFont(ASSISTED_X, HEADER_Y, AssistText(ASSIST_TEXT_ASSISTED), head, fontMedium, 0, 0);
    DrawTextWithFont(ROWS_X, GAME_HEADER_Y, Text(TEXT_WHOLE_GAME), head, fontMedium, 0, 0);
    DrawTextWithFont(ASSISTED_X, GAME_HEADER_Y, AssistText(ASSIST_TEXT_ASSISTED), head, fontMedium, 0, 0);
    MenuRow rows[ROW_COUNT];
    char labels[ROW_COUNT][24];
    LayRows(rows, labels);
    DrawMenuRows(rows, ROW_COUNT, screen.selected);
    for (int i = 0; i < ROW_COUNT; ++i) {
        unsigned colour = i == screen.selected ? MakeColor(255, 230, 80) : MakeColor(255, 255, 255);
        char text[32];
        if (i < STAGE_COUNT) {
            int yours = StageBestMs(StageHash(i + 1));
            int machine = MachineTimeMs(i + 1);
            Seconds(text, sizeof text, yours);
            DrawTextWithFont(YOURS_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
            Seconds(text, sizeof text, machine);
            DrawTextWithFont(MACHINE_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
            if (yours > 0 && machine > 0 && yours < machine)
                DrawTextWithFont(MARK_X, rows[i].y + 4, Text(TEXT_BEAT_IT), MakeColor(255, 200, 60), fontMedium, 0, 0);
            const StageRecord* assisted = FindAssistedStageRecord(StageHash(i + 1));
            Seconds(text, sizeof text, assisted ? assisted->timeMs : 0);
            DrawTextWithFont(ASSISTED_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
        } else {
            GameTime(text, sizeof text, Records.gameMs[i - STAGE_COUNT]);
            DrawTextWithFont(YOURS_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
            GameTime(text, sizeof text, Records.assistedGameMs[i - STAGE_COUNT]);
            DrawTextWithFont(ASSISTED_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
        }
    }
    DrawAssistedNamed();
    char line[240];
    if (screen.selected < STAGE_COUNT)
        snprintf(line, sizeof line, Text(TEXT_RECORDS_STAGE_HELP), GhostChoiceName(screen.ghost));
    else
        snprintf(line, sizeof line, "%s", Text(TEXT_RECORDS_GAME_HELP));
    DrawMenuNote(ROWS_X - 40, 522, line);
    DrawMenuNoteRows(ROWS_X - 40, 546, screen.note[0] ? screen.note : Text(TEXT_RECORDS_PAD_HELP), RECORDS_NOTE_COLUMNS);
}

// The keys this screen takes now, for touch controls to offer: a stage's
// row watches its runs, a whole game's only the assisted one.
void OfferKeys(void) {
    const int stageRow[] = {KEY_SPACE, KEY_ESCAPE, KEY_W, KEY_M, KEY_A};
    const int gameRow[] = {KEY_SPACE, KEY_ESCAPE, KEY_A};
    const int asking[] = {KEY_SPACE, KEY_ESCAPE};
    if (screen.confirming) OfferScreenKeys(asking, 2);
    else if (screen.selected < STAGE_COUNT) OfferScreenKeys(stageRow, 5);
    else OfferScreenKeys(gameRow, 3);
}

enum PassResult { PASS_STAY, PASS_BACK, PASS_ATTACK };

int Attack(int stage) {
    if (screen.inGame && !TimeAttack.active) {
        screen.confirming = stage;
        screen.confirmYes = 0;
        return PASS_STAY;
    }
    StartTimeAttack(stage, screen.ghost);
    return PASS_ATTACK;
}

int ConfirmPass(const MenuInput& in) {
    if (in.up || in.down) screen.confirmYes ^= 1;
    if (in.back) screen.confirming = 0;
    if (!in.choose) return PASS_STAY;
    int stage = screen.confirming;
    screen.confirming = 0;
    if (!screen.confirmYes) return PASS_STAY;
    StartTimeAttack(stage, screen.ghost);
    return PASS_ATTACK;
}

int ScreenPass(const MenuInput& in) {
    if (screen.confirming) return ConfirmPass(in);
    if (in.back) return PASS_BACK;
    if (in.up) screen.selected = (screen.selected + ROW_COUNT - 1) % ROW_COUNT;
    if (in.down) screen.selected = (screen.selected + 1) % ROW_COUNT;
    MenuRow rows[ROW_COUNT];
    char labels[ROW_COUNT][24];
    LayRows(rows, labels);
    int hovered = MenuRowAt(rows, ROW_COUNT, in.mouseX, in.mouseY);
    if (hovered >= 0 && (in.mouseMoved || in.click)) screen.selected = hovered;
    int row = screen.selected;
    bool stageRow = row < STAGE_COUNT;
    if (stageRow && in.left) screen.ghost = (screen.ghost + GHOST_CHOICES - 1) % GHOST_CHOICES;
    if (stageRow && in.right) screen.ghost = (screen.ghost + 1) % GHOST_CHOICES;
    bool choose = in.choose || (in.click && hovered >= 0);
    if (stageRow && choose) return Attack(row + 1);
    if (!stageRow && choose) WatchGame(row - STAGE_COUNT);
    if (stageRow && (in.newKey == KEY_W || in.newPadControl == PAD_CONTROL_X)) Watch(RECORD_RUN_YOURS, row + 1, 0);
    if (stageRow && (in.newKey == KEY_M || in.newPadControl == PAD_CONTROL_Y)) Watch(RECORD_RUN_MACHINE, row + 1, 0);
    if (stageRow && in.newKey == KEY_A) Watch(RECORD_RUN_ASSISTED, row + 1, 0);
    if (!stageRow && in.newKey == KEY_A) WatchGame(row - STAGE_COUNT, RECORD_RUN_ASSISTED_GAME);
    return PASS_STAY;
}

}  // namespace

int RecordsKeyPressed(const int* keyHoldCount) {
    int padDown = (RawPadBits() & PAD_START) != 0;
    bool pad = padDown && !screen.padStartLatch;
    screen.padStartLatch = padDown;
    return keyHoldCount[KEY_R] == 1 || pad;
}

int RunRecordsScreen(int inGame, int* watched) {
    int latch = screen.padStartLatch;
    int ghost = screen.ghost;
    int selected = screen.selected;
    screen = RecordsScreenState{};
    screen.padStartLatch = latch;
    screen.ghost = ghost;
    screen.selected = selected;
    screen.inGame = inGame;
    ShowMouseCursor(1);
    ResetMenuInput();
    int result = RECORDS_CLOSED;
    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        MenuInput in;
        ReadMenuInput(&in);
        int pass = ScreenPass(in);
        if (pass == PASS_BACK) result = RECORDS_BACK;
        if (pass == PASS_ATTACK) result = RECORDS_TIME_ATTACK;
        if (pass != PASS_STAY) break;
        OfferKeys();
        DrawRecords();
    }
    ShowMouseCursor(0);
    if (watched) *watched = screen.watched;
    return result;
}
