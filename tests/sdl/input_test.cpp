// The key table, ReadPad, the game pad and WaitAnyKey.
#include <chrono>
#include <cstring>

#include "sdl_test_support.h"

namespace {

// Drives the game's input functions with made-up SDL events and reads back what they report.
// PushKey, PushWindowEvent or a virtual joystick queues a change, PumpMessages takes it in, and
// IsKeyDown, GetAllKeyStates or ReadPad then shows the new state. A check before the pump would
// still see the old state, so the tests pump between a change and its check. KeysDown counts the
// nonzero entries of the 256-entry key table, to catch keys that should not be down.
int KeysDown() {
    char keys[256];
    GetAllKeyStates(keys);
    int n = 0;
    for (char k : keys) n += k ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(SdlTest, KeysMapToTheGamesScanCodesAndPadBits) {
    const struct {
        SDL_Scancode sdl;
        int game;
        // 0 for a key that sets no pad bit, such as Return; its table entry is still checked.
        int padBit;
    } rows[] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, KEY_SPACE, 0x2000},
        {SDL_SCANCODE_UP, KEY_UP, PAD_UP},         {SDL_SCANCODE_DOWN, KEY_DOWN, PAD_DOWN},
        {SDL_SCANCODE_LEFT, KEY_LEFT, PAD_LEFT},   {SDL_SCANCODE_RIGHT, KEY_RIGHT, PAD_RIGHT},
        {SDL_SCANCODE_Z, KEY_Z, 0x10},             {SDL_SCANCODE_X, KEY_X, 0x20},
        {SDL_SCANCODE_C, KEY_C, 0x40},             {SDL_SCANCODE_A, KEY_A, 0x80},
        {SDL_SCANCODE_S, KEY_S, 0x100},            {SDL_SCANCODE_D, KEY_D, 0x200},
        {SDL_SCANCODE_Q, KEY_Q, 0x400},            {SDL_SCANCODE_W, KEY_W, 0x800},
        {SDL_SCANCODE_KP_8, KEY_NUMPAD8, PAD_UP},  {SDL_SCANCODE_KP_4, KEY_NUMPAD4, PAD_LEFT},
        {SDL_SCANCODE_KP_6, KEY_NUMPAD6, PAD_RIGHT}, {SDL_SCANCODE_KP_2, KEY_NUMPAD2, PAD_DOWN},
        {SDL_SCANCODE_RETURN, 28, 0},              {SDL_SCANCODE_1, 2, 0},
        {SDL_SCANCODE_F1, 59, 0},                  {SDL_SCANCODE_RCTRL, 157, 0},
        {SDL_SCANCODE_HOME, 199, 0},               {SDL_SCANCODE_DELETE, 211, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(SDL_GetScancodeName(row.sdl));
        PushKey(row.sdl, true);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(IsKeyDown(row.game), 1);
        // Exactly one entry: a key that also lit a second one would pass the line above but fail
        // here.
        EXPECT_EQ(KeysDown(), 1);
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), row.padBit);
        PushKey(row.sdl, false);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(IsKeyDown(row.game), 0);
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);
    }
}

TEST_F(SdlTest, NoTwoKeysShareAScanCode) {
    // Indexed by the game's code, holding the SDL code that lit it. 0 means not yet claimed, which
    // is why the loop below starts at 1.
    int owner[256];
    memset(owner, 0, sizeof owner);
    for (int code = 1; code < SDL_NUM_SCANCODES; ++code) {
        PushKey(static_cast<SDL_Scancode>(code), true);
        ASSERT_EQ(PumpMessages(), 0);
        char keys[256];
        GetAllKeyStates(keys);
        for (int k = 0; k < 256; ++k) {
            // A key the game has no code for lights nothing and passes.
            if (!keys[k]) continue;
            EXPECT_EQ(owner[k], 0) << "scan code " << k << " from " << SDL_GetScancodeName(static_cast<SDL_Scancode>(owner[k]))
                                   << " and " << SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
            owner[k] = code;
        }
        // Without this release the key would still be down for the next code and be reported as
        // shared.
        PushKey(static_cast<SDL_Scancode>(code), false);
        ASSERT_EQ(PumpMessages(), 0);
    }
}

TEST_F(SdlTest, ATapWithinOnePumpIsSeenForOnePump) {
    PushKey(SDL_SCANCODE_SPACE, true);
    PushKey(SDL_SCANCODE_SPACE, false);
    ASSERT_EQ(PumpMessages(), 0);
    // Both events were taken in by one pump, yet the press must show until the next one.
    EXPECT_EQ(IsKeyDown(KEY_SPACE), 1);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(KEY_SPACE), 0);

    // Released, then pressed again in one pump: still down afterwards.
    PushKey(SDL_SCANCODE_Z, true);
    ASSERT_EQ(PumpMessages(), 0);
    PushKey(SDL_SCANCODE_Z, false);
    PushKey(SDL_SCANCODE_Z, true);
    ASSERT_EQ(PumpMessages(), 0);
    // One pump after a press shows the key down even for a mere tap. The second pump tells a held
    // key from a tap.
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(KEY_Z), 1);
}

TEST_F(SdlTest, LosingTheFocusReleasesHeldKeys) {
    PushKey(SDL_SCANCODE_RIGHT, true);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(IsKeyDown(KEY_RIGHT), 1);
    // No key release is pushed, so losing the focus alone has to clear the table.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(KeysDown(), 0);
}

// A pad plugged in while the game runs: stick, hat and buttons.
TEST_F(SdlTest, HotPluggedPadGivesDirectionsAndButtons) {
    struct Case {
        const char* name;
        SDL_JoystickType type;
    };
    const Case cases[] = {{"game controller", SDL_JOYSTICK_TYPE_GAMECONTROLLER},
                          {"plain joystick", SDL_JOYSTICK_TYPE_UNKNOWN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 6 axes, 15 buttons and 1 hat: enough buttons to include 11-14, the controller's d-pad.
        int index = SDL_JoystickAttachVirtual(c.type, 6, 15, 1);
        ASSERT_GE(index, 0) << SDL_GetError();
        bool controller = c.type == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, controller);
        ASSERT_EQ(PumpMessages(), 0);
        // SDL finds a joystick by instance ID only once it has been opened. The test never opens
        // it, so a non-null result shows that the pump did.
        SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(j, nullptr) << "the pad was not opened";
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);

        SDL_JoystickSetVirtualAxis(j, 0, -20000);  // left
        SDL_JoystickSetVirtualAxis(j, 1, 5000);    // inside the dead zone
        SDL_JoystickSetVirtualButton(j, 0, 1);
        SDL_JoystickSetVirtualButton(j, 2, 1);
        ASSERT_EQ(PumpMessages(), 0);
        // Buttons 0 and 2 give the bits of Z and C; the 5000 on the vertical axis must not add
        // PAD_DOWN.
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_LEFT | 0x10 | 0x40);

        SDL_JoystickSetVirtualAxis(j, 0, 0);
        SDL_JoystickSetVirtualAxis(j, 1, 0);
        SDL_JoystickSetVirtualButton(j, 0, 0);
        SDL_JoystickSetVirtualButton(j, 2, 0);
        // A mapped controller's d-pad is buttons 11-14; a plain one's is its hat.
        if (controller) SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
        else SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_DOWN);
        // Held together with the pad's down, so the result must combine keyboard and pad bits.
        PushKey(SDL_SCANCODE_X, true);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_DOWN | 0x20);
        PushKey(SDL_SCANCODE_X, false);

        // The d-pad is still held here, so its bit must go with the pad. The pump below also takes
        // in the release of X.
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);
    }
}

TEST_F(SdlTest, WaitAnyKeyWaitsForAFreshPress) {
    PushKey(SDL_SCANCODE_Z, true);
    ASSERT_EQ(PumpMessages(), 0);
    // Step 1 releases Z, step 2 presses Space. Returning 0 makes each timer fire once.
    auto later = [](Uint32, void* param) -> Uint32 {
        intptr_t step = reinterpret_cast<intptr_t>(param);
        PushKey(step == 1 ? SDL_SCANCODE_Z : SDL_SCANCODE_SPACE, step != 1);
        return 0;
    };
    SDL_TimerID release = SDL_AddTimer(100, later, reinterpret_cast<void*>(1));
    SDL_TimerID press = SDL_AddTimer(200, later, reinterpret_cast<void*>(2));
    auto start = std::chrono::steady_clock::now();
    WaitAnyKey();
    // Returning at once for the held Z, or at 100 ms for its release, fails here. The timers start
    // just before the clock is read, hence 190 and not 200.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_EQ(IsKeyDown(KEY_SPACE), 1);
    EXPECT_EQ(IsKeyDown(KEY_Z), 0);
    SDL_RemoveTimer(release);
    SDL_RemoveTimer(press);
}
