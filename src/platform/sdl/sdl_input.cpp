// The key table and the first game pad.
#include <cstring>

#include "platform/common/platform_common.h"
#include "platform/input/input_layer.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// A stick pushed less than this (of 32767) counts as centred, so a worn
// pad at rest does not walk the player.
const int STICK_DEAD_ZONE = 8000;
// Bits past this would run off a 32-bit int.
const int MAX_PAD_BUTTONS = 20;

// The game pad in use: a mapped controller when SDL knows the device,
// otherwise the raw joystick.
struct Pad {
    SDL_GameController* controller;
    SDL_Joystick* joystick;
    SDL_JoystickID instance;
};

char keys[256];
// A tap shorter than a frame would go down and up within one pump and the
// game would never see it: such a key stays down until the next pump.
char pressedThisPump[256];
char releaseAtNextPump[256];
Pad pad = {nullptr, nullptr, -1};

int DirectionBits(int x, int y, int hat) {
    int bits = 0;
    if (y > STICK_DEAD_ZONE || (hat & SDL_HAT_DOWN)) bits |= PAD_DOWN;
    if (x < -STICK_DEAD_ZONE || (hat & SDL_HAT_LEFT)) bits |= PAD_LEFT;
    if (x > STICK_DEAD_ZONE || (hat & SDL_HAT_RIGHT)) bits |= PAD_RIGHT;
    if (y < -STICK_DEAD_ZONE || (hat & SDL_HAT_UP)) bits |= PAD_UP;
    return bits;
}

int ButtonBit(int n) { return n < MAX_PAD_BUTTONS ? PAD_BUTTON1 << n : 0; }

bool IsDpadButton(int b) { return b >= SDL_CONTROLLER_BUTTON_DPAD_UP && b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; }

int ControllerBits(SDL_GameController* c) {
    int hat = 0;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
    int bits = DirectionBits(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                             SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), hat);
    // Buttons are numbered A = 0, B, X, Y, Back, Guide, Start, ... with the
    // d-pad left out, since it already gave the directions.
    int n = 0;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (IsDpadButton(b)) continue;
        if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b))) bits |= ButtonBit(n);
        ++n;
    }
    return bits;
}

int JoystickBits(SDL_Joystick* j) {
    int x = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
    int y = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
    int hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : 0;
    int bits = DirectionBits(x, y, hat);
    int buttons = SDL_JoystickNumButtons(j);
    for (int n = 0; n < buttons; ++n)
        if (SDL_JoystickGetButton(j, n)) bits |= ButtonBit(n);
    return bits;
}

void ClosePad() {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    else if (pad.joystick) SDL_JoystickClose(pad.joystick);
    pad = {nullptr, nullptr, -1};
}

}  // namespace

void SdlInputReleaseAllKeys(void) {
    memset(keys, 0, sizeof keys);
    memset(pressedThisPump, 0, sizeof pressedThisPump);
    memset(releaseAtNextPump, 0, sizeof releaseAtNextPump);
}

void SdlInputReset(void) {
    SdlInputReleaseAllKeys();
    ClosePad();
}

void SdlInputBeginPump(void) {
    SdlTouchBeginPump();
    for (int k = 0; k < 256; ++k)
        if (releaseAtNextPump[k]) keys[k] = 0;
    memset(pressedThisPump, 0, sizeof pressedThisPump);
    memset(releaseAtNextPump, 0, sizeof releaseAtNextPump);
}

void SdlInputKey(SDL_Scancode code, int down) {
    int game = SdlGameScanCode(code);
    if (!game) return;
    if (down) {
        keys[game] = 1;
        pressedThisPump[game] = 1;
        releaseAtNextPump[game] = 0;
    } else if (pressedThisPump[game]) {
        releaseAtNextPump[game] = 1;
    } else {
        keys[game] = 0;
    }
}

void SdlInputDeviceAdded(int deviceIndex) {
    if (pad.joystick) return;  // the first pad stays the pad
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
    } else {
        pad.joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (pad.joystick) pad.instance = SDL_JoystickInstanceID(pad.joystick);
    else ClosePad();
}

void SdlInputDeviceRemoved(SDL_JoystickID instance) {
    if (!pad.joystick || instance != pad.instance) return;
    ClosePad();
    SdlInputTakeFirstPad();  // another pad already plugged in takes over
}

void SdlInputTakeFirstPad(void) {
    for (int i = 0; i < SDL_NumJoysticks() && !pad.joystick; ++i) SdlInputDeviceAdded(i);
}

int SdlInputPadBits(void) {
    if (pad.controller) return ControllerBits(pad.controller);
    if (pad.joystick) return JoystickBits(pad.joystick);
    return 0;
}

int SdlInputAnyDown(void) {
    const char* touched = SdlTouchKeys();
    for (int k = 0; k < 256; ++k)
        if (keys[k] || touched[k]) return 1;
    return (SdlInputPadBits() & ~(PAD_DOWN | PAD_LEFT | PAD_RIGHT | PAD_UP)) ? 1 : 0;
}

// The keyboard's keys and the fingers' together; the fingers' alone below.
void RawKeyStates(char* keys256) {
    const char* touched = SdlTouchKeys();
    for (int k = 0; k < 256; ++k) keys256[k] = keys[k] | touched[k];
}

void RawTouchKeys(char* keys256) { memcpy(keys256, SdlTouchKeys(), 256); }

int RawPadBits(void) { return SdlInputPadBits(); }
