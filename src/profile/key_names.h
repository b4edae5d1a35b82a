// Names of keys and pad controls: as the settings file spells them (the
// same in every language, so a file moves between machines), and as the
// screens show them in the language the game speaks.
#pragma once

// "Left", "Z", "Keypad 4"; null for a scan code no key makes.
const char* KeyName(int scanCode);
// The scan code of a name (any case), or 0.
int KeyByName(const char* name);
// "button 0", "up", "none": writes into out.
void PadControlName(int control, char* out, int size);
// The control of a name (any case), or -2 for none of them ("none" is
// PAD_CONTROL_NONE).
int PadControlByName(const char* name);

// The names a player reads: "Left", "button 2" in English, "←", "ボタン2"
// in Japanese. Null for a scan code no key makes.
const char* KeyShownName(int scanCode);
void PadControlShownName(int control, char* out, int size);
