/*
 * Turns raw keyboard, pad and mouse state into presses that last one pass, and draws the panels,
 * rows and notes that menus are built from. ResetMenuInput takes a snapshot of what is held;
 * ReadMenuInput compares the present state with it, then replaces it. There is one snapshot for
 * all callers, so a menu resets as it opens and then reads once per pass: a second read straight
 * after would find the same keys already held.
 */
#include "scenes/menu.h"

#include <cstring>

#include "core/assets.h"
#include "core/fonts.h"
#include "core/text_rows.h"
#include "platform/platform.h"

namespace {

const int KEY_ENTER = 0x1C;
const int KEY_BACKSPACE = 0x0E;
const int KEY_KEYPAD_ENTER = 0x9C;
const int PAD_A = 0x10;
const int PAD_B = 0x20;
const int HEADLINE_SIZE = 32;
const int ARROW_GAP = 30;  // the arrow sits left of the selected row

struct MenuControls {
    char keys[256];
    int pad;
    int mouseButtons;
    int mouseX, mouseY;
};

MenuControls held;
int headlineFont = -1;

// True only when the key was up at the last snapshot, so a key kept down gives one press and no
// repeats.
bool NewKey(const char* now, int code) { return now[code] && !held.keys[code]; }

}  // namespace

void ResetMenuInput(void) {
    RawKeyStates(held.keys);
    held.pad = RawPadBits();
    held.mouseButtons = ReadMouse(&held.mouseX, &held.mouseY);
}

void ReadMenuInput(MenuInput* in) {
    char keys[256];
    RawKeyStates(keys);
    int pad = RawPadBits();
    int mx, my;
    int buttons = ReadMouse(&mx, &my);
    // Bits set now but clear last time: held 0x10 and now 0x30 leaves 0x20, a new PAD_B alone.
    int newPad = pad & ~held.pad;

    memset(in, 0, sizeof *in);
    in->up = NewKey(keys, KEY_UP) || (newPad & PAD_UP);
    in->down = NewKey(keys, KEY_DOWN) || (newPad & PAD_DOWN);
    in->left = NewKey(keys, KEY_LEFT) || (newPad & PAD_LEFT);
    in->right = NewKey(keys, KEY_RIGHT) || (newPad & PAD_RIGHT);
    in->choose = NewKey(keys, KEY_ENTER) || NewKey(keys, KEY_KEYPAD_ENTER) || NewKey(keys, KEY_SPACE) ||
                 (newPad & PAD_A);
    in->back = NewKey(keys, KEY_ESCAPE) || NewKey(keys, KEY_BACKSPACE) || (newPad & PAD_B);
    // Starts at 1 because 0 in newKey means no key; the lowest code wins when several go down
    // together.
    for (int k = 1; k < 256 && !in->newKey; ++k)
        if (NewKey(keys, k)) in->newKey = k;
    in->newPadControl = -1;
    for (int n = 0; n < PAD_CONTROL_BUTTONS && in->newPadControl < 0; ++n)
        if (newPad & (PAD_BUTTON1 << n)) in->newPadControl = n;
    // Directions come after the buttons, so a button pressed in the same pass is the one reported.
    const int dirs[4][2] = {{PAD_UP, PAD_CONTROL_UP}, {PAD_DOWN, PAD_CONTROL_DOWN},
                            {PAD_LEFT, PAD_CONTROL_LEFT}, {PAD_RIGHT, PAD_CONTROL_RIGHT}};
    for (const auto& d : dirs)
        if (in->newPadControl < 0 && (newPad & d[0])) in->newPadControl = d[1];
    in->mouseX = mx;
    in->mouseY = my;
    in->mouseMoved = mx != held.mouseX || my != held.mouseY;
    in->click = (buttons & 1) && !(held.mouseButtons & 1);
    in->rightClick = (buttons & 2) && !(held.mouseButtons & 2);

    // Kept last, since the tests above need the previous pass's state.
    memcpy(held.keys, keys, sizeof keys);
    held.pad = pad;
    held.mouseButtons = buttons;
    held.mouseX = mx;
    held.mouseY = my;
}

// A box takes in its left and top edges but not its right and bottom ones, so rows that touch
// never both match: a row at y 200 covers 200 to 229. Where boxes overlap, the first row wins.
int MenuRowAt(const MenuRow* rows, int count, int x, int y) {
    if (x < 0) return -1;
    for (int i = 0; i < count; ++i)
        if (x >= rows[i].x && x < rows[i].x + rows[i].width && y >= rows[i].y && y < rows[i].y + MENU_ROW_HEIGHT)
            return i;
    return -1;
}

void DrawMenuPanel(int x1, int y1, int x2, int y2, const char* headline) {
    // Made the first time a menu opens, so a game that never opens one
    // creates exactly the fonts it always did.
    if (headlineFont < 0) headlineFont = CreateFontHandle("メイリオ", HEADLINE_SIZE, -1, 2, -1, -1, 0, -1);
    FillBox(x1, y1, x2, y2, MakeColor(16, 24, 48), 1);
    FillBox(x1, y1, x2, y1 + 2, MakeColor(80, 128, 255), 1);
    FillBox(x1, y2 - 2, x2, y2, MakeColor(80, 128, 255), 1);
    DrawTextWithFont(x1 + 24, y1 + 14, headline, MakeColor(255, 255, 255), headlineFont, 0, 0);
}

void DrawMenuRows(const MenuRow* rows, int count, int selected) {
    for (int i = 0; i < count; ++i) {
        unsigned colour = i == selected ? MakeColor(255, 230, 80) : MakeColor(255, 255, 255);
        if (i == selected) DrawImage(rows[i].x - ARROW_GAP, rows[i].y, Assets.arrowImage, 1);
        DrawTextWithFont(rows[i].x, rows[i].y + 4, rows[i].label, colour, fontMedium, 0, 0);
        if (rows[i].value[0])
            DrawTextWithFont(rows[i].valueX, rows[i].y + 4, rows[i].value, colour, fontMedium, 0, 0);
    }
}

void DrawMenuNote(int x, int y, const char* text) {
    DrawTextWithFont(x, y, text, MakeColor(200, 210, 230), fontSmall, 0, 0);
}

void DrawMenuNoteRows(int x, int y, const char* text, int columns) {
    char rows[2][MENU_NOTE_ROW_BYTES];
    int count = CutTextRows(text, columns, rows[0], MENU_NOTE_ROW_BYTES, 2);
    for (int i = 0; i < count && i < 2; ++i) DrawMenuNote(x, y + MENU_NOTE_ROW_STEP * i, rows[i]);
}
