/*
 * Turns key scan codes and pad control numbers into names by searching small constant tables. One
 * set of names is in English and can be read back into numbers; the other follows the current
 * language and is only for display. For keys the display lookup falls back on the English table,
 * while pad names choose between a button, a direction and "none" by number range. No state is
 * kept here, and the language is asked for at each display call, so a change of language shows at
 * the next one.
 */
#include "profile/key_names.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "core/texts.h"
#include "platform/platform.h"

namespace {

struct KeyNameRow {
    int code;
    const char* name;
};

// The PC/AT set 1 codes the platforms map their keys to.
const KeyNameRow kKeyNames[] = {
    {0x01, "Escape"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"}, {0x05, "4"}, {0x06, "5"}, {0x07, "6"},
    {0x08, "7"}, {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "-"}, {0x0D, "="}, {0x0E, "Backspace"},
    {0x0F, "Tab"}, {0x10, "Q"}, {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"}, {0x15, "Y"},
    {0x16, "U"}, {0x17, "I"}, {0x18, "O"}, {0x19, "P"}, {0x1A, "["}, {0x1B, "]"}, {0x1C, "Enter"},
    {0x1D, "Left Ctrl"}, {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"}, {0x21, "F"}, {0x22, "G"}, {0x23, "H"},
    {0x24, "J"}, {0x25, "K"}, {0x26, "L"}, {0x27, ";"}, {0x28, "'"}, {0x29, "`"}, {0x2A, "Left Shift"},
    {0x2B, "\\"}, {0x2C, "Z"}, {0x2D, "X"}, {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"}, {0x31, "N"},
    {0x32, "M"}, {0x33, ","}, {0x34, "."}, {0x35, "/"}, {0x36, "Right Shift"}, {0x37, "Keypad *"},
    {0x38, "Left Alt"}, {0x39, "Space"}, {0x3A, "Caps Lock"}, {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"},
    {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"},
    {0x45, "Num Lock"}, {0x46, "Scroll Lock"}, {0x47, "Keypad 7"}, {0x48, "Keypad 8"},
    {0x49, "Keypad 9"}, {0x4A, "Keypad -"}, {0x4B, "Keypad 4"}, {0x4C, "Keypad 5"}, {0x4D, "Keypad 6"},
    {0x4E, "Keypad +"}, {0x4F, "Keypad 1"}, {0x50, "Keypad 2"}, {0x51, "Keypad 3"}, {0x52, "Keypad 0"},
    {0x53, "Keypad ."}, {0x56, "Intl \\"}, {0x57, "F11"}, {0x58, "F12"}, {0x64, "F13"}, {0x65, "F14"},
    {0x66, "F15"}, {0x70, "Kana"}, {0x73, "Ro"}, {0x79, "Henkan"}, {0x7B, "Muhenkan"}, {0x7D, "Yen"},
    {0x8D, "Keypad ="}, {0x9C, "Keypad Enter"}, {0x9D, "Right Ctrl"}, {0xB3, "Keypad ,"},
    {0xB5, "Keypad /"}, {0xB7, "Print Screen"}, {0xB8, "Right Alt"}, {0xC5, "Pause"}, {0xC7, "Home"},
    {0xC8, "Up"}, {0xC9, "Page Up"}, {0xCB, "Left"}, {0xCD, "Right"}, {0xCF, "End"}, {0xD0, "Down"},
    {0xD1, "Page Down"}, {0xD2, "Insert"}, {0xD3, "Delete"}, {0xDB, "Left Super"},
    {0xDC, "Right Super"}, {0xDD, "Menu"},
};

// The order is part of the meaning: the index is the control number less PAD_CONTROL_UP, so index
// 2, "left", stands for PAD_CONTROL_UP + 2. kDirectionTexts must keep the same order.
const char* const kDirectionNames[] = {"up", "down", "left", "right"};

// The keys whose names are words, as a Japanese player reads them: the
// arrows as the title's help lines draw them, the rest as Japanese
// keyboards and manuals name them. A key not here reads the same in both.
const KeyNameRow kKeyNamesJa[] = {
    {0x01, "Esc"}, {0x1C, "Enter"}, {0x1D, "左Ctrl"}, {0x2A, "左Shift"}, {0x36, "右Shift"},
    {0x37, "テンキー*"}, {0x38, "左Alt"}, {0x39, "スペース"}, {0x47, "テンキー7"}, {0x48, "テンキー8"},
    {0x49, "テンキー9"}, {0x4A, "テンキー-"}, {0x4B, "テンキー4"}, {0x4C, "テンキー5"}, {0x4D, "テンキー6"},
    {0x4E, "テンキー+"}, {0x4F, "テンキー1"}, {0x50, "テンキー2"}, {0x51, "テンキー3"}, {0x52, "テンキー0"},
    {0x53, "テンキー."}, {0x70, "カタカナ"}, {0x73, "ろ"}, {0x79, "変換"}, {0x7B, "無変換"}, {0x7D, "￥"},
    {0x8D, "テンキー="}, {0x9C, "テンキーEnter"}, {0x9D, "右Ctrl"}, {0xB3, "テンキー,"}, {0xB5, "テンキー/"},
    {0xB8, "右Alt"}, {0xC7, "Home"}, {0xC8, "↑"}, {0xCB, "←"}, {0xCD, "→"}, {0xD0, "↓"},
    {0xDB, "左Super"}, {0xDC, "右Super"}, {0xDD, "メニュー"},
};

// The directions' words, by the order of kDirectionNames.
const TextName kDirectionTexts[] = {TEXT_PAD_UP, TEXT_PAD_DOWN, TEXT_PAD_LEFT, TEXT_PAD_RIGHT};

}  // namespace

// The result points at a string constant, so it stays valid for the whole run and is not to be
// freed.
const char* KeyName(int scanCode) {
    for (const KeyNameRow& row : kKeyNames)
        if (row.code == scanCode) return row.name;
    return nullptr;
}

// The whole name must match: "left ctrl" gives 0x1D, but "Keypad" alone gives 0. No row uses code
// 0, which leaves it free to mean failure. Only the English table is searched, so Japanese names
// are not read back.
int KeyByName(const char* name) {
    for (const KeyNameRow& row : kKeyNames)
        if (strcasecmp(row.name, name) == 0) return row.code;
    return 0;
}

// A number outside both ranges is written as "none", so reading the text back gives
// PAD_CONTROL_NONE and not that number.
void PadControlName(int control, char* out, int size) {
    if (control >= 0 && control < PAD_CONTROL_BUTTONS)
        snprintf(out, size, "button %d", control);
    else if (control >= PAD_CONTROL_UP && control < PAD_CONTROL_COUNT)
        snprintf(out, size, "%s", kDirectionNames[control - PAD_CONTROL_UP]);
    else
        snprintf(out, size, "none");
}

int PadControlByName(const char* name) {
    if (strcasecmp(name, "none") == 0) return PAD_CONTROL_NONE;
    for (int d = 0; d < 4; ++d)
        if (strcasecmp(name, kDirectionNames[d]) == 0) return PAD_CONTROL_UP + d;
    // The 7 takes in the space after "button". The number must have at least one digit and end the
    // string, so "button " and "button 2x" are both refused, and the range check comes before the
    // cast to int.
    if (strncasecmp(name, "button ", 7) == 0) {
        char* end = nullptr;
        long n = strtol(name + 7, &end, 10);
        if (end != name + 7 && *end == 0 && n >= 0 && n < PAD_CONTROL_BUTTONS) return static_cast<int>(n);
    }
    return -2;
}

const char* KeyShownName(int scanCode) {
    if (CurrentLanguage() == LANGUAGE_JA)
        for (const KeyNameRow& row : kKeyNamesJa)
            if (row.code == scanCode) return row.name;
    // Reached in English, and in Japanese for a key without a row of its own: 0x2C is not in
    // kKeyNamesJa, so it shows as "Z".
    return KeyName(scanCode);
}

// The translated button text serves as the format string, so in each language it must hold one
// conversion for an int, such as %d.
void PadControlShownName(int control, char* out, int size) {
    if (control >= 0 && control < PAD_CONTROL_BUTTONS)
        snprintf(out, size, Text(TEXT_PAD_BUTTON), control);
    else if (control >= PAD_CONTROL_UP && control < PAD_CONTROL_COUNT)
        snprintf(out, size, "%s", Text(kDirectionTexts[control - PAD_CONTROL_UP]));
    else
        snprintf(out, size, "%s", Text(TEXT_NONE));
}
