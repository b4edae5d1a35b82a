// The records screen: each stage's best beside the machine's, today's
// stage among them, each difficulty's best whole game; time attack on any
// stage, and any of these runs watched. From the title (R, the pad's
// Start) and the pause menu.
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
#include "world/stage_gen.h"

namespace {

const int PAD_START = PAD_BUTTON1 << 6;
const int PAD_CONTROL_X = 2;
const int PAD_CONTROL_Y = 3;

// The stages, today's stage under them, then the whole games.
const int TODAY_ROW = STAGE_COUNT;
const int GAME_ROW = STAGE_COUNT + 1;
const int ROW_COUNT = GAME_ROW + RECORD_DIFFICULTIES;
const int PANEL_X1 = 40, PANEL_Y1 = 20, PANEL_X2 = 760, PANEL_Y2 = 580;
const int ROWS_X = 110, ROW_WIDTH = 600;
const int STAGE_TOP = 100, TODAY_Y = 344, GAME_TOP = 410, ROW_STEP = 24;
const int YOURS_X = 290, MACHINE_X = 440, MARK_X = 392, ASSISTED_X = 590;
// The selected row's assisted record, its assists named: beside the headline.
const int ASSISTS_NAMED_X = 230, ASSISTS_NAMED_Y = 44;
const int HEADER_Y = 76, GAME_HEADER_Y = 384;
const int LABEL_BYTES = 48;
// Confirming stands for the stage waiting for Yes; this for today's.
const int CONFIRM_TODAY = -1;

const TextName kDifficultyNames[RECORD_DIFFICULTIES] = {TEXT_DIFFICULTY_EASY, TEXT_DIFFICULTY_NORMAL, TEXT_DIFFICULTY_HARD,
                                                        TEXT_DIFFICULTY_VERY_HARD};

struct RecordsScreenState {
    int selected;
    int ghost;
    int inGame;      // opened from a game's pause menu
    int confirming;  // the stage waiting for Yes to leave the game, or 0
    int confirmYes;
    int watched;
    int watchKind;  // the run of today's stage to watch once it is made
    int padStartLatch;
    char note[300];
};

// Today by the UTC calendar: its stage's seed, and what the days record
// knows of it ("" and 0 until this player has made it).
struct Today {
    uint64_t seed;
    int year, month, day;
    const char* sha;
    int machineMs;
};

Today TodayNow(void) {
    Today t;
    DateOfTime(WallClockSeconds(), &t.year, &t.month, &t.day);
    t.seed = DaySeed(t.year, t.month, t.day);
    t.sha = DayStageHash(t.seed);
    t.machineMs = DayStageMachineMs(t.seed);
    return t;
}

bool StageRow(int row) { return row < STAGE_COUNT || row == TODAY_ROW; }

// The stage file a stage row keeps records under ("" for today's not made).
const char* RowSha(int row) { return row == TODAY_ROW ? TodayNow().sha : StageHash(row + 1); }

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

int RowY(int row) {
    if (row < STAGE_COUNT) return STAGE_TOP + ROW_STEP * row;
    return row == TODAY_ROW ? TODAY_Y : GAME_TOP + ROW_STEP * (row - GAME_ROW);
}

void LayRows(MenuRow* rows, char labels[][LABEL_BYTES]) {
    Today today = TodayNow();
    for (int i = 0; i < ROW_COUNT; ++i) {
        rows[i] = MenuRow{};
        rows[i].x = ROWS_X;
        rows[i].y = RowY(i);
        rows[i].width = ROW_WIDTH;
        // A stage made from a seed plays in stage 1's place, and its row says which.
        if (i == 0 && SeedStageActive()) SeedStageCaption(labels[i], LABEL_BYTES);
        else if (i < STAGE_COUNT) snprintf(labels[i], LABEL_BYTES, Text(TEXT_STAGE_N), i + 1);
        else if (i == TODAY_ROW)
            snprintf(labels[i], LABEL_BYTES, Text(TEXT_RECORDS_TODAY), today.year, today.month, today.day);
        else snprintf(labels[i], LABEL_BYTES, "%s", Text(kDifficultyNames[i - GAME_ROW]));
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
    if (StageRow(row)) {
        const StageRecord* r = FindAssistedStageRecord(RowSha(row));
        if (r) named = r->assists;
    } else if (Records.assistedGameMs[row - GAME_ROW] > 0) {
        named = Records.assistedGameAssists[row - GAME_ROW];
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
        if (screen.confirming == CONFIRM_TODAY) snprintf(line, sizeof line, "%s", Text(TEXT_TODAY_PROGRESS_LOST));
        else snprintf(line, sizeof line, Text(TEXT_STAGE_PROGRESS_LOST), screen.confirming);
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
    char labels[ROW_COUNT][LABEL_BYTES];
    LayRows(rows, labels);
    DrawMenuRows(rows, ROW_COUNT, screen.selected);
    Today today = TodayNow();
    for (int i = 0; i < ROW_COUNT; ++i) {
        unsigned colour = i == screen.selected ? MakeColor(255, 230, 80) : MakeColor(255, 255, 255);
        char text[32];
        if (StageRow(i)) {
            const char* sha = i == TODAY_ROW ? today.sha : StageHash(i + 1);
            int yours = StageBestMs(sha);
            int machine = i == TODAY_ROW ? today.machineMs : MachineTimeMs(i + 1);
            Seconds(text, sizeof text, yours);
            DrawTextWithFont(YOURS_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
            Seconds(text, sizeof text, machine);
            DrawTextWithFont(MACHINE_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
            if (yours > 0 && machine > 0 && yours < machine)
                DrawTextWithFont(MARK_X, rows[i].y + 4, Text(TEXT_BEAT_IT), MakeColor(255, 200, 60), fontMedium, 0, 0);
            const StageRecord* assisted = FindAssistedStageRecord(sha);
            Seconds(text, sizeof text, assisted ? assisted->timeMs : 0);
            // Today's stage not made yet has no record of any kind: its row says so.
            const char* third = i == TODAY_ROW && !sha[0] ? Text(TEXT_TODAY_NOT_MADE) : text;
            DrawTextWithFont(ASSISTED_X, rows[i].y + 4, third, colour, fontMedium, 0, 0);
        } else {
            GameTime(text, sizeof text, Records.gameMs[i - GAME_ROW]);
            DrawTextWithFont(YOURS_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
            GameTime(text, sizeof text, Records.assistedGameMs[i - GAME_ROW]);
            DrawTextWithFont(ASSISTED_X, rows[i].y + 4, text, colour, fontMedium, 0, 0);
        }
    }
    DrawAssistedNamed();
    char line[240];
    if (screen.selected == TODAY_ROW && !today.sha[0])
        snprintf(line, sizeof line, Text(TEXT_RECORDS_TODAY_HELP), GhostChoiceName(screen.ghost));
    else if (StageRow(screen.selected))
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
    else if (StageRow(screen.selected)) OfferScreenKeys(stageRow, 5);
    else OfferScreenKeys(gameRow, 3);
}

// PASS_TODAY: time attack on today's stage, made first unless it is the
// stage played now. PASS_WATCH_TODAY: one of its runs watched, likewise.
enum PassResult { PASS_STAY, PASS_BACK, PASS_ATTACK, PASS_TODAY, PASS_WATCH_TODAY, PASS_CLOSED };

int Attack(int stage) {
    if (screen.inGame && !TimeAttack.active) {
        screen.confirming = stage;
        screen.confirmYes = 0;
        return PASS_STAY;
    }
    if (stage == CONFIRM_TODAY) return PASS_TODAY;
    StartTimeAttack(stage, screen.ghost);
    return PASS_ATTACK;
}

// A run of today's stage: the stage in play already, or made from here.
// In a game, making it would take stage 1's place under the game.
int WatchToday(int kind) {
    Today today = TodayNow();
    if (kind != RECORD_RUN_MACHINE) {
        const StageRecord* r = kind == RECORD_RUN_YOURS ? FindStageRecord(today.sha) : FindAssistedStageRecord(today.sha);
        if (!r) {
            snprintf(screen.note, sizeof screen.note, "%s", Text(TEXT_NO_RECORD_YET));
            return PASS_STAY;
        }
        // A run that is gone is said at once, before the stage is made for it.
        char name[128], probe[2];
        if (kind == RECORD_RUN_YOURS) StageRunName(today.sha, r->slot, name, sizeof name);
        else AssistedStageRunName(today.sha, r->slot, name, sizeof name);
        if (ReadPlayerFile(PLAYER_DATA, name, probe, sizeof probe) == 0) {
            snprintf(screen.note, sizeof screen.note, Text(TEXT_FILE_NOT_FOUND), name);
            return PASS_STAY;
        }
    }
    if (DayStageActive(today.seed)) {
        Watch(kind, 1, 0);
        return PASS_STAY;
    }
    if (screen.inGame) {
        snprintf(screen.note, sizeof screen.note, "%s", Text(TEXT_TODAY_NOT_IN_GAME));
        return PASS_STAY;
    }
    screen.watchKind = kind;
    return PASS_WATCH_TODAY;
}

int WatchRow(int kind, int row) {
    if (row == TODAY_ROW) return WatchToday(kind);
    Watch(kind, row + 1, 0);
    return PASS_STAY;
}

int ConfirmPass(const MenuInput& in) {
    if (in.up || in.down) screen.confirmYes ^= 1;
    if (in.back) screen.confirming = 0;
    if (!in.choose) return PASS_STAY;
    int stage = screen.confirming;
    screen.confirming = 0;
    if (!screen.confirmYes) return PASS_STAY;
    if (stage == CONFIRM_TODAY) return PASS_TODAY;
    StartTimeAttack(stage, screen.ghost);
    return PASS_ATTACK;
}

int ScreenPass(const MenuInput& in) {
    if (screen.confirming) return ConfirmPass(in);
    if (in.back) return PASS_BACK;
    if (in.up) screen.selected = (screen.selected + ROW_COUNT - 1) % ROW_COUNT;
    if (in.down) screen.selected = (screen.selected + 1) % ROW_COUNT;
    MenuRow rows[ROW_COUNT];
    char labels[ROW_COUNT][LABEL_BYTES];
    LayRows(rows, labels);
    int hovered = MenuRowAt(rows, ROW_COUNT, in.mouseX, in.mouseY);
    if (hovered >= 0 && (in.mouseMoved || in.click)) screen.selected = hovered;
    int row = screen.selected;
    bool stageRow = StageRow(row);
    if (stageRow && in.left) screen.ghost = (screen.ghost + GHOST_CHOICES - 1) % GHOST_CHOICES;
    if (stageRow && in.right) screen.ghost = (screen.ghost + 1) % GHOST_CHOICES;
    bool choose = in.choose || (in.click && hovered >= 0);
    if (stageRow && choose) return Attack(row == TODAY_ROW ? CONFIRM_TODAY : row + 1);
    if (!stageRow && choose) WatchGame(row - GAME_ROW);
    if (stageRow && (in.newKey == KEY_W || in.newPadControl == PAD_CONTROL_X)) return WatchRow(RECORD_RUN_YOURS, row);
    if (stageRow && (in.newKey == KEY_M || in.newPadControl == PAD_CONTROL_Y)) return WatchRow(RECORD_RUN_MACHINE, row);
    if (stageRow && in.newKey == KEY_A) return WatchRow(RECORD_RUN_ASSISTED, row);
    if (!stageRow && in.newKey == KEY_A) WatchGame(row - GAME_ROW, RECORD_RUN_ASSISTED_GAME);
    return PASS_STAY;
}

// Today's stage made and proven on the making screen (Escape comes back
// here), then attacked or one of its runs watched.
int TodaysStage(int pass) {
    Today today = TodayNow();
    if (!DayStageActive(today.seed)) {
        int made = RunSeedStageScreen(today.seed, 1, 1);
        ShowMouseCursor(1);
        ResetMenuInput();
        if (made < 0) return PASS_CLOSED;
        if (made == 0) return PASS_STAY;
    }
    if (pass == PASS_WATCH_TODAY) {
        Watch(screen.watchKind, 1, 0);
        return PASS_STAY;
    }
    StartTimeAttack(1, screen.ghost);
    return PASS_ATTACK;
}

}  // namespace

void ResetRecordsScreen(void) { screen = RecordsScreenState{}; }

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
        if (pass == PASS_TODAY || pass == PASS_WATCH_TODAY) pass = TodaysStage(pass);
        if (pass == PASS_CLOSED) break;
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
