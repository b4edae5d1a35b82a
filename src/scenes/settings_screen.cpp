// The settings screen: keys and pad controls for each input, the volumes,
// the start-up answer and the picture. Every change takes effect at once
// and is saved at once.
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/texts.h"
#include "platform/platform.h"
#include "profile/key_names.h"
#include "profile/settings.h"
#include "scenes/assist_texts.h"
#include "scenes/menu.h"
#include "scenes/scenes.h"

namespace {

// A bit mask over the pad's raw buttons, so SettingsKeyPressed tests it with & against RawPadBits.
const int PAD_BACK = PAD_BUTTON1 << 4;
const int VOLUME_STEP = 10;
// A key asked for and not given in this many passes (5 s) is left as it was.
const int CAPTURE_PASSES = 300;

// The row number, the input number and the index into this table and into Settings.bindings are
// one and the same on the binding rows, so the order here has to follow the inputs' own order.
const TextName kInputLabels[INPUT_COUNT] = {TEXT_INPUT_LEFT, TEXT_INPUT_RIGHT,   TEXT_INPUT_JUMP,  TEXT_INPUT_DASH,
                                           TEXT_INPUT_FIRE, TEXT_INPUT_RESTART, TEXT_INPUT_RETRY, TEXT_INPUT_PAUSE};
// Settings.startMode is the index here. Adjust wraps it with a literal 3, so another answer needs
// that number changed along with this table.
const TextName kStartLabels[] = {TEXT_START_ASK, TEXT_START_WINDOW, TEXT_START_FULL_SCREEN};
const TextName kPictureLabels[] = {TEXT_PICTURE_FILL, TEXT_PICTURE_WHOLE};
// The Assist row's label is the Assist part's own (ROW_ASSIST's place here is never read).
const TextName kOtherLabels[] = {TEXT_ROW_MUSIC,    TEXT_ROW_EFFECTS, TEXT_ROW_START, TEXT_ROW_PICTURE,
                                 TEXT_ROW_LANGUAGE, TEXT_ROW_LANGUAGE, TEXT_ROW_RESET, TEXT_ROW_BACK};

// The order carries meaning: a row below ROW_MUSIC is a binding row everywhere in this code, and
// the rows from ROW_MUSIC on find their label at kOtherLabels[row - ROW_MUSIC]. A row put in here
// needs an entry at the same place in that table.
enum SettingsRowId {
    ROW_BINDINGS = 0,  // one row per input, INPUT_COUNT of them
    ROW_MUSIC = INPUT_COUNT,
    ROW_EFFECTS,
    ROW_START,
    ROW_PICTURE,
    ROW_LANGUAGE,
    ROW_ASSIST,  // opens the Assist part
    ROW_RESET,
    ROW_BACK,
    ROW_COUNT,
};

const int LABEL_X = 110;
const int KEY_X = 330;
const int PAD_X = 520;
const int TOP = 100;
const int COLUMN_WIDTH = 180;
const int NOTE_Y = 582;  // under the last row, inside the panel
const int PANEL_BOTTOM = 598;

// The Assist part: its own rows on the same panel.
enum AssistRowId { ASSIST_ROW_SPEED, ASSIST_ROW_NO_MISS, ASSIST_ROW_NO_LIMIT, ASSIST_ROW_BACK, ASSIST_ROW_COUNT };
const int ASSIST_LABEL_WIDTH = 300;
const int ASSIST_VALUE_X = 450;

enum CaptureKind { CAPTURE_NONE, CAPTURE_KEY, CAPTURE_PAD };

// One object holds everything the screen remembers between passes. RunSettingsScreen clears it on
// each opening, apart from the pad latch.
struct SettingsScreenState {
    int row;
    int column;        // 0 keys, 1 pad, on the binding rows
    int capture;       // CaptureKind
    int capturePasses;
    char note[120];
    // Only the latest save is followed: a further change puts its own group here.
    int saveGroup;  // the settings file being written, 0 when none
    int padBackLatch;
    // A buffer for each input, because the menu rows are all filled first and drawn together
    // afterwards. A single shared buffer would show the last pad name on every row.
    char padNames[INPUT_COUNT][24];  // as drawn this pass
    int assistPart;  // 1 while the Assist part is shown
    int assistRow;
};

SettingsScreenState screen;

int RowY(int row) { return TOP + MENU_ROW_HEIGHT * row; }

void Note(const char* text) { snprintf(screen.note, sizeof screen.note, "%s", text); }

// The reason goes to stderr in English and to the note line in the player's language, replacing
// whatever note stood there.
void NotSaved(const char* why) {
    fprintf(stderr, "tovak-action: the settings were not saved: %s\n", why);
    snprintf(screen.note, sizeof screen.note, Text(TEXT_NOT_SAVED), why);
}

// The file is written beside the game: a failure shows when it is known.
void Changed(void) {
    // Applied before the save is tried, so the change holds for this run even when the file can't
    // be written. The group opened around SaveSettings gives FollowSave a number to ask about
    // later; a save refused at the outset is reported here instead.
    ApplySettings();
    char why[300];
    int group = BeginPlayerFileGroup();
    int handed = SaveSettings(why, sizeof why);
    EndPlayerFileGroup();
    if (handed != 0) NotSaved(why);
    else screen.saveGroup = group;
}

// Runs once per drawn pass. A pending group is left for the next pass; a finished one is forgotten
// before its failure is reported, so each failure is told once.
void FollowSave(void) {
    char why[300] = "";
    if (!screen.saveGroup) return;
    int state = PlayerFileGroupState(screen.saveGroup, why, sizeof why);
    if (state == PLAYER_FILES_PENDING) return;
    screen.saveGroup = 0;
    if (state == PLAYER_FILES_FAILED) NotSaved(why);
}

// A non-negative other is the input that took part in a swap, and the note then names that one
// instead. The note is set before Changed, because Changed may replace it with the news that
// saving failed.
void Bound(int input, int other, const char* what) {
    char text[120];
    if (other >= 0)
        snprintf(text, sizeof text, Text(TEXT_BOUND_SWAPPED), what, Text(kInputLabels[other]));
    else
        snprintf(text, sizeof text, Text(TEXT_BOUND), Text(kInputLabels[input]), what);
    Note(text);
    Changed();
}

// Waits for one press for the row chosen when the capture began; the row can't move meanwhile,
// since SettingsPass sends every pass here. A key capture ends with a key or by running out of
// passes, while a pad capture can also be dropped with a key or a click. Pad control 0 is a real
// control, hence the test for >= 0.
void TakeCapture(const MenuInput& in) {
    int input = screen.row;
    if (screen.capture == CAPTURE_KEY && in.newKey) {
        const char* name = KeyShownName(in.newKey);
        screen.capture = CAPTURE_NONE;
        Bound(input, BindKey(&Settings, input, in.newKey), name ? name : Text(TEXT_THAT_KEY));
    } else if (screen.capture == CAPTURE_PAD && in.newPadControl >= 0) {
        char name[24];
        PadControlShownName(in.newPadControl, name, sizeof name);
        screen.capture = CAPTURE_NONE;
        Bound(input, BindPad(&Settings, input, in.newPadControl), name);
    } else if (screen.capture == CAPTURE_PAD && (in.newKey || in.click)) {
        screen.capture = CAPTURE_NONE;
        Note(Text(TEXT_LEFT_AS_IT_WAS));
    } else if (++screen.capturePasses >= CAPTURE_PASSES) {
        screen.capture = CAPTURE_NONE;
        Note(Text(TEXT_NOTHING_PRESSED));
    }
}

void StartCapture(int column) {
    screen.column = column;
    screen.capture = column == 0 ? CAPTURE_KEY : CAPTURE_PAD;
    // Without this the passes counted in an earlier capture would shorten this one.
    screen.capturePasses = 0;
    char text[120];
    snprintf(text, sizeof text, Text(column == 0 ? TEXT_PRESS_KEY : TEXT_PRESS_PAD), Text(kInputLabels[screen.row]));
    Note(text);
}

// Left (-1) or right (+1) on a value row.
void Adjust(int step) {
    switch (screen.row) {
    case ROW_MUSIC:
    case ROW_EFFECTS: {
        int* v = screen.row == ROW_MUSIC ? &Settings.musicVolume : &Settings.effectsVolume;
        // Held to 0 to 100: at 100 a step right gives 110, is cut back to 100, equals the old
        // value and returns without a save.
        int next = *v + step * VOLUME_STEP;
        next = next < 0 ? 0 : next > 100 ? 100 : next;
        if (next == *v) return;
        *v = next;
        break;
    }
    case ROW_START:
        // The added 3 keeps the left step from going negative: from 0, (0 + 3 - 1) % 3 is 2, the
        // last answer.
        Settings.startMode = (Settings.startMode + 3 + step) % 3;
        break;
    case ROW_PICTURE:
        Settings.wholePixels = !Settings.wholePixels;
        break;
    case ROW_LANGUAGE:
        // Two languages: either step goes to the other one, kept from now
        // on; a --lang for this run gives way to the player's choice.
        Settings.language = CurrentLanguage() == LANGUAGE_JA ? LANGUAGE_EN : LANGUAGE_JA;
        SetLanguageForRun(LANGUAGE_AUTO);
        break;
    default:
        return;
    }
    Note("");
    Changed();
}

// 1 when the screen is done.
int Choose(void) {
    // Binding rows start a capture in the current column. The rows not named here take a step to
    // the right, so choosing goes round the start-up answers but stops at full volume.
    if (screen.row < ROW_MUSIC) {
        StartCapture(screen.column);
    } else if (screen.row == ROW_ASSIST) {
        screen.assistPart = 1;
        screen.assistRow = 0;
        Note("");
    } else if (screen.row == ROW_RESET) {
        DefaultSettings(&Settings);
        // The assists are shown from AssistsChosen, not from Settings, so putting Settings back is
        // not enough by itself.
        TakeSettingsAssists();
        Note(Text(TEXT_ALL_DEFAULT));
        Changed();
    } else if (screen.row == ROW_BACK) {
        return 1;
    } else {
        Adjust(+1);
    }
    return 0;
}

// The row and column under the mouse, if any.
bool Hit(int x, int y, int* row, int* column) {
    // The band runs from x 80 up to but not including 700. On a binding row everything left of
    // 520, the label included, counts as the key column. Row and column are written only when this
    // returns true, so callers must check that first.
    if (x < LABEL_X - 30 || x >= PAD_X + COLUMN_WIDTH) return false;
    for (int r = 0; r < ROW_COUNT; ++r) {
        if (y < RowY(r) || y >= RowY(r) + MENU_ROW_HEIGHT) continue;
        *row = r;
        *column = r < ROW_MUSIC && x >= PAD_X ? 1 : 0;
        return true;
    }
    return false;
}

int SettingsPass(const MenuInput& in) {
    // Comes before all else, so that an arrow or Escape pressed during a capture doesn't also move
    // the selection or close the screen.
    if (screen.capture != CAPTURE_NONE) {
        TakeCapture(in);
        return 0;
    }
    if (in.back) return 1;
    if (in.up) screen.row = (screen.row + ROW_COUNT - 1) % ROW_COUNT;
    if (in.down) screen.row = (screen.row + 1) % ROW_COUNT;
    // Taken after up and down have moved the row, so left and right in the same pass act on the
    // new one: they pick the column on a binding row and change the value on the others.
    bool bindingRow = screen.row < ROW_MUSIC;
    if (bindingRow && (in.left || in.right)) screen.column = in.right ? 1 : 0;
    if (!bindingRow && in.left) Adjust(-1);
    if (!bindingRow && in.right) Adjust(+1);
    int row, column;
    bool over = Hit(in.mouseX, in.mouseY, &row, &column);
    // A mouse lying still doesn't pull the selection back from the arrow keys. A click selects its
    // row first, so the Adjust and Choose below act on the row under the mouse.
    if (over && (in.mouseMoved || in.click || in.rightClick)) {
        screen.row = row;
        screen.column = column;
    }
    if (over && in.rightClick && screen.row >= ROW_MUSIC) Adjust(-1);
    if (in.choose || (over && in.click)) return Choose();
    return 0;
}

// ---- the Assist part ----

int AssistRowY(int row) { return TOP + MENU_ROW_HEIGHT * row; }

// Left (-1) or right (+1) on an assist row: the choice is played at once
// (the speed) or from the next attempt, and saved.
void AdjustAssist(int step) {
    // From what is played: assists given on the command line included.
    Settings.assists = AssistsChosen;
    AssistRecord& a = Settings.assists;
    switch (screen.assistRow) {
    case ASSIST_ROW_SPEED: {
        // The field counts steps down from full speed, so right subtracts: from 2, right gives 1
        // and left gives 3. At either end the step is ignored and nothing is saved.
        int next = a.speedStepsDown - step;
        if (next < 0 || next > ASSIST_SPEED_STEPS_MAX) return;
        a.speedStepsDown = next;
        break;
    }
    case ASSIST_ROW_NO_MISS: a.noEnemyMiss = !a.noEnemyMiss; break;
    case ASSIST_ROW_NO_LIMIT: a.noTimeLimit = !a.noTimeLimit; break;
    default: return;
    }
    TakeSettingsAssists();
    Note(GameState.scene == SCENE_PLAY ? AssistText(ASSIST_TEXT_NEXT_ATTEMPT) : "");
    Changed();
}

// The same band across as Hit, but with no columns, and -1 where no row lies under the mouse.
int AssistRowAt(int x, int y) {
    if (x < LABEL_X - 30 || x >= PAD_X + COLUMN_WIDTH) return -1;
    for (int r = 0; r < ASSIST_ROW_COUNT; ++r)
        if (y >= AssistRowY(r) && y < AssistRowY(r) + MENU_ROW_HEIGHT) return r;
    return -1;
}

// Back leaves only this part and returns to the main rows; it never ends the screen's loop. Left,
// right or a right click on the Back row does nothing, as AdjustAssist ignores that row.
void AssistPass(const MenuInput& in) {
    if (in.back) {
        screen.assistPart = 0;
        return;
    }
    if (in.up) screen.assistRow = (screen.assistRow + ASSIST_ROW_COUNT - 1) % ASSIST_ROW_COUNT;
    if (in.down) screen.assistRow = (screen.assistRow + 1) % ASSIST_ROW_COUNT;
    if (in.left) AdjustAssist(-1);
    if (in.right) AdjustAssist(+1);
    int over = AssistRowAt(in.mouseX, in.mouseY);
    if (over >= 0 && (in.mouseMoved || in.click || in.rightClick)) screen.assistRow = over;
    if (over >= 0 && in.rightClick) AdjustAssist(-1);
    if (in.choose || (over >= 0 && in.click)) {
        if (screen.assistRow == ASSIST_ROW_BACK) screen.assistPart = 0;
        else AdjustAssist(+1);
    }
}

void DrawAssistPart(void) {
    DrawMenuPanel(40, 20, 760, PANEL_BOTTOM, AssistText(ASSIST_TEXT_HEADLINE));
    const AssistRecord& a = AssistsChosen;
    MenuRow rows[ASSIST_ROW_COUNT];
    // The -1 marks the Back row, which borrows its label from the main screen's table.
    const int labels[ASSIST_ROW_COUNT] = {ASSIST_TEXT_SPEED, ASSIST_TEXT_NO_ENEMY_MISS, ASSIST_TEXT_NO_TIME_LIMIT, -1};
    for (int r = 0; r < ASSIST_ROW_COUNT; ++r) {
        MenuRow& row = rows[r] = MenuRow{};
        row.x = LABEL_X;
        row.y = AssistRowY(r);
        row.width = ASSIST_LABEL_WIDTH;
        row.label = labels[r] >= 0 ? AssistText(labels[r]) : Text(kOtherLabels[ROW_BACK - ROW_MUSIC]);
        row.valueX = ASSIST_VALUE_X;
    }
    snprintf(rows[ASSIST_ROW_SPEED].value, sizeof rows[0].value, "<  %d%%  >", AssistSpeedPercent(a));
    snprintf(rows[ASSIST_ROW_NO_MISS].value, sizeof rows[0].value, "<  %s  >",
             AssistText(a.noEnemyMiss ? ASSIST_TEXT_ON : ASSIST_TEXT_OFF));
    snprintf(rows[ASSIST_ROW_NO_LIMIT].value, sizeof rows[0].value, "<  %s  >",
             AssistText(a.noTimeLimit ? ASSIST_TEXT_ON : ASSIST_TEXT_OFF));
    DrawMenuRows(rows, ASSIST_ROW_COUNT, screen.assistRow);
    DrawMenuNote(LABEL_X - 30, NOTE_Y, screen.note[0] ? screen.note : AssistText(ASSIST_TEXT_HELP));
}

// Binding rows, Reset and Back get an empty value; the bindings are drawn as separate rows by
// DrawSettings.
void FillValue(int row, char* out, int size) {
    switch (row) {
    case ROW_MUSIC: snprintf(out, size, "<  %d%%  >", Settings.musicVolume); break;
    case ROW_EFFECTS: snprintf(out, size, "<  %d%%  >", Settings.effectsVolume); break;
    case ROW_START: snprintf(out, size, "<  %s  >", Text(kStartLabels[Settings.startMode])); break;
    case ROW_PICTURE: snprintf(out, size, "<  %s  >", Text(kPictureLabels[Settings.wholePixels ? 1 : 0])); break;
    case ROW_LANGUAGE: snprintf(out, size, "<  %s  >", Text(TEXT_LANGUAGE_NAME)); break;
    case ROW_ASSIST: DescribeAssists(AssistsChosen, out, size); break;
    default: out[0] = 0;
    }
}

void DrawSettings(void) {
    // Ahead of the Assist part's early return, so saves made there are followed too.
    FollowSave();
    if (screen.assistPart) return DrawAssistPart();
    DrawMenuPanel(40, 20, 760, PANEL_BOTTOM, Text(TEXT_SETTINGS));
    DrawMenuNote(KEY_X, TOP - 24, Text(TEXT_KEYBOARD));
    DrawMenuNote(PAD_X, TOP - 24, Text(TEXT_PAD));
    MenuRow rows[ROW_COUNT + 2 * INPUT_COUNT];  // a binding row is three: label, key, pad
    int count = 0;
    int selected = -1;
    for (int r = 0; r < ROW_COUNT; ++r) {
        MenuRow& row = rows[count] = MenuRow{};
        row.x = LABEL_X;
        row.y = RowY(r);
        row.width = COLUMN_WIDTH;
        row.label = r == ROW_ASSIST ? AssistText(ASSIST_TEXT_PART)
                                    : Text(r < ROW_MUSIC ? kInputLabels[r] : kOtherLabels[r - ROW_MUSIC]);
        row.valueX = KEY_X;
        FillValue(r, row.value, sizeof row.value);
        // On a binding row this is provisional: the label's index set here is replaced below by
        // that of the key or the pad.
        if (r == screen.row && (r >= ROW_MUSIC || screen.column == 0)) selected = count;
        ++count;
        if (r >= ROW_MUSIC) continue;
        // The two bindings as rows of their own, so each can be marked.
        bool capturing = screen.capture != CAPTURE_NONE && r == screen.row;
        MenuRow& key = rows[count] = MenuRow{};
        key.x = KEY_X;
        key.y = RowY(r);
        // Null when the key has no name to show, and the label then falls back to the text for
        // none.
        const char* keyName = KeyShownName(Settings.bindings.keys[r]);
        key.label = capturing && screen.capture == CAPTURE_KEY ? "..." : keyName ? keyName : Text(TEXT_NONE);
        ++count;
        MenuRow& pad = rows[count] = MenuRow{};
        pad.x = PAD_X;
        pad.y = RowY(r);
        PadControlShownName(Settings.bindings.pad[r], screen.padNames[r], sizeof screen.padNames[r]);
        pad.label = capturing && screen.capture == CAPTURE_PAD ? "..." : screen.padNames[r];
        // At this point count is the pad row's index and the key row is one before it. For the
        // third input the label is 6, the key 7 and the pad 8, so column 0 marks 7 and column 1
        // marks 8.
        if (r == screen.row) selected = count - (screen.column == 0 ? 1 : 0);
        ++count;
    }
    DrawMenuRows(rows, count, selected);
    DrawMenuNote(LABEL_X - 30, NOTE_Y,
                 screen.note[0] ? screen.note : Text(TEXT_SETTINGS_HELP));
}

}  // namespace

// Meant to be called on every pass of the title: the latch remembers the button from the call
// before, so holding it counts once. For the key, a hold count of 1 is its first pass.
int SettingsKeyPressed(const int* keyHoldCount) {
    int padDown = (RawPadBits() & PAD_BACK) != 0;
    bool pad = padDown && !screen.padBackLatch;
    screen.padBackLatch = padDown;
    return keyHoldCount[KEY_O] == 1 || pad;
}

int RunSettingsScreen(void) {
    int latch = screen.padBackLatch;
    screen = SettingsScreenState{};
    // Kept across the clearing so that a pad button still held from opening the screen isn't taken
    // as a new press afterwards.
    screen.padBackLatch = latch;
    ShowMouseCursor(1);
    ResetMenuInput();
    // Stays 1 when one of the loop's platform calls fails, which callers read as the window
    // closed. Only leaving through SettingsPass makes it 0.
    int closed = 1;
    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        MenuInput in;
        ReadMenuInput(&in);
        if (screen.assistPart) AssistPass(in);
        else if (SettingsPass(in)) {
            closed = 0;
            break;
        }
        DrawSettings();
    }
    ShowMouseCursor(0);
    return closed;
}
