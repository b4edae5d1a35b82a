// What the game reads of the player's hands and of the clock, between the
// platform's raw state and ReadPad, IsKeyDown, GetAllKeyStates and
// NowMillis. Every platform builds this same file: bindings, the paused
// clock and the swallowed keys behave alike on the desktop, in the page and
// in the tools.
#include "platform/input/input_layer.h"

#include <cstring>

#include "platform/common/platform_files.h"
#include "platform/platform.h"

namespace {

const int KEY_P = 25;

// The pad word bit each input makes; restart is a key (Escape), pause is
// the layer's own.
struct InputRow {
    int input;
    int padBit;
    int defaultKey;
    int defaultPad;
    int keypadKey;  // the keypad's twin of the default arrow, 0 for none
};

const InputRow kInputs[INPUT_COUNT] = {
    {INPUT_LEFT, PAD_LEFT, KEY_LEFT, PAD_CONTROL_LEFT, KEY_NUMPAD4},
    {INPUT_RIGHT, PAD_RIGHT, KEY_RIGHT, PAD_CONTROL_RIGHT, KEY_NUMPAD6},
    {INPUT_JUMP, PAD_UP, KEY_UP, PAD_CONTROL_UP, KEY_NUMPAD8},
    {INPUT_DASH, PAD_C, KEY_C, 2, 0},
    {INPUT_FIRE, PAD_X, KEY_X, 1, 0},
    {INPUT_RESTART, 0, KEY_ESCAPE, PAD_CONTROL_NONE, 0},
    {INPUT_RETRY, PAD_BUTTON1, KEY_Z, 0, 0},
    // Start on a mapped controller (A, B, X, Y, Back, Guide, Start).
    {INPUT_PAUSE, 0, KEY_P, 6, 0},
};

// Pad word bits that some input makes: only the bindings set them.
const int BOUND_BITS = PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_C | PAD_X | PAD_BUTTON1;

struct InputLayer {
    InputBindings bindings;
    char swallowedKeys[256];
    int swallowedPad;
    char keysAtNote[256];  // held when a menu opened
    int padAtNote;
    int pauseLatch;
    int clockStopped;
    long long clockStoppedAt;
    long long clockOffset;
    // The game clock as the speed scales it: at speedBase (steady counts,
    // pauses left out) it read scaledBase, and runs at speed % since.
    int speed;  // 0 before the first SetGameSpeed: full speed
    long long speedBase;
    long long scaledBase;
    PassReads reads;          // this pass so far
    const PassReads* replay;  // answers, one per pass, when replaying
    int replayCount;
    int replayCursor;         // the pass being answered; -1 before the first
};

InputLayer layer;
bool layerReady = false;

void EnsureReady() {
    if (layerReady) return;
    layerReady = true;
    ResetInputLayer();
}

// The physical state less whatever is still held from a closed menu; a
// swallowed key or button counts again once it has been seen up.
void HeldNow(char* keys, int* pad) {
    RawKeyStates(keys);
    // Written without branches: the game reads the keys several times a
    // pass, and the prover plays millions of passes.
    for (int k = 0; k < 256; ++k) {
        char swallowed = layer.swallowedKeys[k];
        layer.swallowedKeys[k] = static_cast<char>(swallowed & (keys[k] != 0));
        keys[k] = swallowed ? 0 : keys[k];
    }
    int raw = RawPadBits();
    layer.swallowedPad &= raw;
    *pad = raw & ~layer.swallowedPad;
}

bool PadControlDown(int pad, int control) {
    if (control >= 0 && control < PAD_CONTROL_BUTTONS) return (pad & (PAD_BUTTON1 << control)) != 0;
    switch (control) {
    case PAD_CONTROL_UP: return (pad & PAD_UP) != 0;
    case PAD_CONTROL_DOWN: return (pad & PAD_DOWN) != 0;
    case PAD_CONTROL_LEFT: return (pad & PAD_LEFT) != 0;
    case PAD_CONTROL_RIGHT: return (pad & PAD_RIGHT) != 0;
    default: return false;
    }
}

// The touch controls' keys among the held ones: a swallowed key is
// swallowed for a finger too.
void TouchNow(const char* held, char* touch) {
    RawTouchKeys(touch);
    for (int k = 0; k < 256; ++k) touch[k] = static_cast<char>((touch[k] != 0) & (held[k] != 0));
}

// A finger on a control makes its input; a key held only by a finger makes
// nothing else, so a player who bound jump to Space still jumps with the
// touch pad's up and does not fire with it when fire is on the up arrow.
bool KeyBoundDown(const char* keys, const char* touch, int input) {
    const InputRow& row = kInputs[input];
    if (touch[row.defaultKey]) return true;
    int key = layer.bindings.keys[input];
    if (key > 0 && key < 256 && keys[key] && !touch[key]) return true;
    // The keypad arrows walk too, as long as the arrow is the one bound.
    return row.keypadKey && key == row.defaultKey && keys[row.keypadKey];
}

// The key table the game sees: Escape is the restart input wherever it is
// bound, keyboard, touch or pad.
void GameKeys(const char* held, const char* touch, int pad, char* keys) {
    memcpy(keys, held, 256);
    keys[KEY_ESCAPE] = KeyBoundDown(held, touch, INPUT_RESTART) ||
                       PadControlDown(pad, layer.bindings.pad[INPUT_RESTART]);
}

// A replay answers from the run: the clock and the pad as recorded, Escape
// as recorded, every other key up.
const PassReads* Answers() {
    if (!layer.replay || layer.replayCursor < 0 || layer.replayCursor >= layer.replayCount) return nullptr;
    return &layer.replay[layer.replayCursor];
}

int NoteKeyRead(const char* keys) {
    layer.reads.keyReads += 1;
    layer.reads.escape = keys[KEY_ESCAPE] ? 1 : 0;
    return layer.reads.escape;
}

// The key table of this read, from the hands or from the run.
void KeysNow(char* keys, int* pad) {
    if (layer.replay) {
        const PassReads* a = Answers();
        memset(keys, 0, 256);
        keys[KEY_ESCAPE] = a && a->escape ? 1 : 0;
        *pad = 0;
        return;
    }
    char held[256], touch[256];
    HeldNow(held, pad);
    TouchNow(held, touch);
    GameKeys(held, touch, *pad, keys);
}

// The steady clock less the time spent paused.
long long UnpausedCount() {
    long long now = layer.clockStopped ? layer.clockStoppedAt : RawClockCount();
    return now - layer.clockOffset;
}

long long GameClockCount() {
    long long unpaused = UnpausedCount();
    if (layer.speed == 0) return unpaused;
    return layer.scaledBase + (unpaused - layer.speedBase) * layer.speed / 100;
}

}  // namespace

void ResetInputLayer(void) {
    layerReady = true;
    memset(&layer, 0, sizeof layer);
    DefaultInputBindings(&layer.bindings);
}

void DefaultInputBindings(InputBindings* out) {
    for (const InputRow& row : kInputs) {
        out->keys[row.input] = row.defaultKey;
        out->pad[row.input] = row.defaultPad;
    }
}

void SetInputBindings(const InputBindings* bindings) {
    EnsureReady();
    layer.bindings = *bindings;
}

int IsKeyDown(int scanCode) {
    if (scanCode < 0 || scanCode >= 256) return 0;
    EnsureReady();
    char keys[256];
    int pad;
    KeysNow(keys, &pad);
    NoteKeyRead(keys);
    return keys[scanCode] ? 1 : 0;
}

int GetAllKeyStates(char* keys256) {
    EnsureReady();
    int pad;
    KeysNow(keys256, &pad);
    NoteKeyRead(keys256);
    return 0;
}

int ReadPad(int inputType) {
    EnsureReady();
    layer.reads.padReads += 1;
    if (layer.replay) {
        const PassReads* a = Answers();
        layer.reads.pad = a ? a->pad : 0;
        return layer.reads.pad;
    }
    char held[256], touch[256], keys[256];
    int pad;
    HeldNow(held, &pad);
    TouchNow(held, touch);
    GameKeys(held, touch, pad, keys);
    int bits = 0;
    if (inputType & 0x1000) bits |= PadBitsFromKeys(keys) & ~BOUND_BITS;
    if (inputType & 0xFFF) bits |= pad & ~BOUND_BITS;
    for (const InputRow& row : kInputs) {
        if (!row.padBit) continue;
        if ((inputType & 0x1000) && KeyBoundDown(held, touch, row.input)) bits |= row.padBit;
        if ((inputType & 0xFFF) && PadControlDown(pad, layer.bindings.pad[row.input])) bits |= row.padBit;
    }
    layer.reads.pad = bits;
    return bits;
}

int PausePressed(void) {
    EnsureReady();
    char held[256], touch[256];
    int pad;
    HeldNow(held, &pad);
    TouchNow(held, touch);
    bool down = KeyBoundDown(held, touch, INPUT_PAUSE) || PadControlDown(pad, layer.bindings.pad[INPUT_PAUSE]);
    bool pressed = down && !layer.pauseLatch;
    layer.pauseLatch = down ? 1 : 0;
    return pressed ? 1 : 0;
}

void NoteHeldInputs(void) {
    EnsureReady();
    RawKeyStates(layer.keysAtNote);
    layer.padAtNote = RawPadBits();
}

void SwallowHeldInputs(void) {
    EnsureReady();
    char keys[256];
    RawKeyStates(keys);
    // A key let go since the note is up now or pressed anew: either way
    // the note no longer covers it, and HeldNow forgets it once seen up.
    for (int k = 0; k < 256; ++k) layer.swallowedKeys[k] = keys[k] && !layer.keysAtNote[k];
    layer.swallowedPad = RawPadBits() & ~layer.padAtNote;
    memset(layer.keysAtNote, 0, sizeof layer.keysAtNote);
    layer.padAtNote = 0;
}

void StopGameClock(void) {
    EnsureReady();
    if (layer.clockStopped) return;
    layer.clockStoppedAt = RawClockCount();
    layer.clockStopped = 1;
}

void StartGameClock(void) {
    EnsureReady();
    if (!layer.clockStopped) return;
    layer.clockOffset += RawClockCount() - layer.clockStoppedAt;
    layer.clockStopped = 0;
}

void SetGameSpeed(int percent) {
    EnsureReady();
    percent = percent < 50 ? 50 : percent > 100 ? 100 : percent;
    if (percent == GameSpeed()) return;
    long long scaled = GameClockCount();
    layer.speedBase = UnpausedCount();
    layer.scaledBase = scaled;
    layer.speed = percent;
}

int GameSpeed(void) { return layer.speed == 0 ? 100 : layer.speed; }

int NowMillis(void) {
    EnsureReady();
    int n = layer.reads.clockReads++;
    const PassReads* a = Answers();
    int ms;
    if (layer.replay) {
        ms = a ? a->clock[n < 2 ? n : 1] : 0;
    } else {
        long long count = GameClockCount();
        long long rate = RawClockRate();
        ms = static_cast<int>((rate % 1000 == 0 ? count / (rate / 1000) : count * 1000 / rate) & 0x7FFFFFFF);
    }
    if (n < 2) layer.reads.clock[n] = ms;
    return ms;
}

void BeginPassReads(void) {
    EnsureReady();
    memset(&layer.reads, 0, sizeof layer.reads);
    if (layer.replay) ++layer.replayCursor;
}

void TakePassReads(PassReads* out) {
    EnsureReady();
    *out = layer.reads;
}

void ReplayReads(const PassReads* passes, int count) {
    EnsureReady();
    layer.replay = passes;
    layer.replayCount = passes ? count : 0;
    layer.replayCursor = -1;
}
