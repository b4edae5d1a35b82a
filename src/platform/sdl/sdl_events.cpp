// The message pump, the wait for a key and the millisecond clock.
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

const Uint32 WAIT_KEY_POLL_MS = 10;

bool AltHeld(const SDL_KeyboardEvent& key) { return (key.keysym.mod & KMOD_ALT) != 0; }

// Alt+Enter and Alt+F4 belong to the window, not to the game.
bool HandleWindowKey(const SDL_KeyboardEvent& key) {
    if (!AltHeld(key)) return false;
    SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
        if (!key.repeat) SdlToggleFullscreen();
        return true;
    }
    if (code == SDL_SCANCODE_F4) {
        SdlMarkClosed();
        return true;
    }
    return false;
}

void HandleWindowEvent(const SDL_WindowEvent& window) {
    if (window.event == SDL_WINDOWEVENT_CLOSE) SdlMarkClosed();
    if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SdlApplyScaling();
    if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED || window.event == SDL_WINDOWEVENT_EXPOSED) SdlMarkChanged();
    // Key releases that happen elsewhere never reach us: forget the keys
    // rather than leave one stuck down.
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        SdlInputReleaseAllKeys();
        SdlMouseReleaseButtons();
        SdlTouchReleaseFingers();
    }
    if (window.event == SDL_WINDOWEVENT_LEAVE) SdlMouseLeft();
}

}  // namespace

void SdlHandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        SdlMarkClosed();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
        SdlTouchHide();  // a key: the player has a keyboard
        if (!HandleWindowKey(e.key)) SdlInputKey(e.key.keysym.scancode, 1);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
        SdlTouchHide();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        SdlTouchEvent(e.tfinger, e.type);
        break;
    case SDL_KEYUP:
        SdlInputKey(e.key.keysym.scancode, 0);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
        SdlInputDeviceAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
        SdlInputDeviceRemoved(e.cdevice.which);
        break;
    case SDL_RENDER_TARGETS_RESET:
        SdlTargetsLost();
        break;
    case SDL_RENDER_DEVICE_RESET:
        SdlDeviceLost();
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!SdlTouchTakesMouse(e)) SdlMouseEvent(e);
        break;
    default:
        break;
    }
}

int PumpMessages(void) {
    if (!SdlRenderer()) return -1;
    SdlInputBeginPump();
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlHandleEvent(e);
    if (SdlQuitRequested()) SdlMarkClosed();  // a signal ends the game as a close does
    return SdlIsClosed() ? -1 : 0;
}

void WaitAnyKey(void) {
    if (!SdlRenderer()) return;
    while (PumpMessages() == 0 && SdlInputAnyDown()) SDL_Delay(WAIT_KEY_POLL_MS);
    while (PumpMessages() == 0 && !SdlInputAnyDown()) SDL_Delay(WAIT_KEY_POLL_MS);
}

// Counted from the first call, so the 31-bit millisecond value does not
// wrap in any session a player will have.
long long RawClockCount(void) {
    static Uint64 epoch = SDL_GetPerformanceCounter();
    return static_cast<long long>(SDL_GetPerformanceCounter() - epoch);
}

long long RawClockRate(void) { return static_cast<long long>(SDL_GetPerformanceFrequency()); }

int CanQuit(void) { return 1; }

void ReportStageEnded(const char*) {}
