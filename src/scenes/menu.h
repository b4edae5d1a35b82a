// What the pause and settings menus share: the controls read as edges
// (keyboard, pad and mouse, before the player's bindings, so a menu works
// whatever was bound), and rows drawn in the game's own font and arrow.
#pragma once

struct MenuInput {
    int up, down, left, right;  // a new press of an arrow, the stick or d-pad
    int choose;                 // Enter, Space, or the pad's A (button 0)
    int back;                   // Escape, Backspace, or the pad's B (button 1)
    int newKey;                 // the first key newly pressed, or 0
    int newPadControl;          // the first pad control newly pressed, or -1
    int mouseX, mouseY;         // in back-screen pixels; -1 off the picture
    int mouseMoved;
    int click;                  // left button went down
    int rightClick;
};

// Everything held now counts as held already: a menu opened by a key does
// not take that key as a press.
void ResetMenuInput(void);
void ReadMenuInput(MenuInput* in);

const int MENU_ROW_HEIGHT = 30;

struct MenuRow {
    int x, y, width;     // the row's box, for the mouse
    const char* label;
    char value[48];      // drawn right of the label; "" for none
    int valueX;
};

// The row under the mouse, or -1.
int MenuRowAt(const MenuRow* rows, int count, int x, int y);
// A dark panel with a headline, then the rows, the selected one marked.
void DrawMenuPanel(int x1, int y1, int x2, int y2, const char* headline);
void DrawMenuRows(const MenuRow* rows, int count, int selected);
// One line of help or news at the bottom of a panel.
void DrawMenuNote(int x, int y, const char* text);
// A note that may run long (a file's name and what is wrong with it), cut
// into two rows of `columns` at most, the second under the first.
const int MENU_NOTE_ROW_BYTES = 200;
const int MENU_NOTE_ROW_STEP = 20;
void DrawMenuNoteRows(int x, int y, const char* text, int columns);
