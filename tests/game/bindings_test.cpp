// The input layer: which physical key or pad control makes each of the
// game's inputs, keys swallowed after a menu, and a clock that can stand
// still. The game reads the same pad word and key table whatever is bound.
#include <gtest/gtest.h>

#include "fixture_media.h"
#include "harness.h"
#include "platform/platform.h"
#include "profile/settings.h"

namespace {

// J, K and L are the spare keys that tests bind inputs to. P is what pause answers to by default.
const int KEY_J = 0x24;
const int KEY_K = 0x25;
const int KEY_L = 0x26;
const int KEY_P = 0x19;

class Bindings : public FixtureGame {};

struct InputCase {
    // Indexes both the keys and the pad arrays of InputBindings.
    int input;
    int padBit;         // what the game sees in ReadPad
    int defaultKey;
    // Directions use their own pad bit. Button n is 0x10 << n, so fire's default, button 1, is
    // 0x20.
    int defaultPadBits;  // the pad bits of the default control
};

// Each input that makes a pad word bit, with what makes it by default.
const InputCase kInputs[] = {
    {INPUT_LEFT, PAD_LEFT, KEY_LEFT, PAD_LEFT},
    {INPUT_RIGHT, PAD_RIGHT, KEY_RIGHT, PAD_RIGHT},
    {INPUT_JUMP, PAD_UP, KEY_UP, PAD_UP},
    {INPUT_DASH, PAD_C, KEY_C, 0x10 << 2},
    {INPUT_FIRE, PAD_X, KEY_X, 0x10 << 1},
    {INPUT_RETRY, PAD_BUTTON1, KEY_Z, 0x10 << 0},
};

TEST_F(Bindings, EachInputOnAKeyAndAPadButtonOfItsOwn) {
    for (const InputCase& c : kInputs) {
        SCOPED_TRACE(c.input);
        InputBindings b;
        // Starting from the defaults on each turn means only one input is moved at a time.
        DefaultInputBindings(&b);
        // A key and a button that make no bit of their own.
        b.keys[c.input] = KEY_J;
        b.pad[c.input] = 9;
        SetInputBindings(&b);

        HoldKeys({KEY_J});
        // An exact match: J must make this input's bit and nothing else. The checks on the old
        // controls mask with padBit instead, so other bits do not matter there.
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), c.padBit);
        HoldKeys({c.defaultKey});
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1) & c.padBit, 0) << "the old key no longer makes it";
        HoldKeys({});
        FakeSetPadButtons(0x10 << 9);
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), c.padBit | (0x10 << 9)) << "button 9 keeps its own bit too";
        FakeSetPadButtons(c.defaultPadBits);
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1) & c.padBit, 0) << "the old pad control no longer makes it";
        FakeSetPadButtons(0);
    }
}

// Restart has no bit in the pad word; the game sees it as Escape. Both ways of reading keys, the
// single query and the whole table, have to translate it.
TEST_F(Bindings, RestartIsEscapeForTheGameWhereverItIsBound) {
    InputBindings b;
    DefaultInputBindings(&b);
    b.keys[INPUT_RESTART] = KEY_R;
    b.pad[INPUT_RESTART] = 7;
    SetInputBindings(&b);
    HoldKeys({KEY_R});
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 1);
    char keys[256];
    GetAllKeyStates(keys);
    EXPECT_EQ(keys[KEY_ESCAPE], 1);
    HoldKeys({KEY_ESCAPE});
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0) << "Escape itself is free now";
    HoldKeys({});
    FakeSetPadButtons(0x10 << 7);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 1);
}

TEST_F(Bindings, TheKeypadWalksOnlyWhileTheArrowIsBound) {
    HoldKeys({KEY_NUMPAD4});
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_LEFT);
    InputBindings b;
    DefaultInputBindings(&b);
    // Keypad 4 stays held from above, so the changed result comes from the binding alone.
    b.keys[INPUT_LEFT] = KEY_J;
    SetInputBindings(&b);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);
}

TEST_F(Bindings, PauseIsANewPressOfItsKeyOrButton) {
    HoldKeys({KEY_P});
    EXPECT_EQ(PausePressed(), 1);
    EXPECT_EQ(PausePressed(), 0) << "held, not pressed again";
    HoldKeys({});
    // This call sees pause released, so the button below starts a new press.
    EXPECT_EQ(PausePressed(), 0);
    FakeSetPadButtons(0x10 << 6);  // Start
    EXPECT_EQ(PausePressed(), 1);
    FakeSetPadButtons(0);
    InputBindings b;
    DefaultInputBindings(&b);
    b.keys[INPUT_PAUSE] = KEY_K;
    SetInputBindings(&b);
    HoldKeys({KEY_P});
    // Also the call that sees the pad button let go, which makes K on the next press count as new.
    EXPECT_EQ(PausePressed(), 0);
    HoldKeys({KEY_K});
    EXPECT_EQ(PausePressed(), 1);
}

// The page's touch controls hold the default key of the input they name.
TEST_F(Bindings, AFingerMakesTheInputItsControlNamesWhateverKeyIsBound) {
    for (const InputCase& c : kInputs) {
        SCOPED_TRACE(c.input);
        InputBindings b;
        DefaultInputBindings(&b);
        b.keys[c.input] = KEY_J;
        SetInputBindings(&b);
        HoldKeys({});
        FakeSetTouchKey(c.defaultKey, 1);
        EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1) & c.padBit, c.padBit);
    }
    // Restart and pause make no pad word bit, so the loop above cannot cover them. A touch on
    // Escape or P must still work with the inputs bound to R and K.
    InputBindings b;
    DefaultInputBindings(&b);
    b.keys[INPUT_RESTART] = KEY_R;
    b.keys[INPUT_PAUSE] = KEY_K;
    SetInputBindings(&b);
    HoldKeys({});
    FakeSetTouchKey(KEY_ESCAPE, 1);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 1);
    HoldKeys({});
    FakeSetTouchKey(KEY_P, 1);
    EXPECT_EQ(PausePressed(), 1);
}

TEST_F(Bindings, AFingerMakesOnlyItsOwnInputWhenItsKeyIsBoundToAnother) {
    SettingsRecord s;
    DefaultSettings(&s);
    // Fire takes the arrow from jump, and jump gets fire's old key in exchange. A real key and a
    // touch with the same code now mean different inputs.
    BindKey(&s, INPUT_FIRE, KEY_UP);  // jump takes X
    BindKey(&s, INPUT_RESTART, KEY_DOWN);
    SetInputBindings(&s.bindings);
    HoldKeys({KEY_UP});
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_X) << "the key is fire";
    HoldKeys({});
    FakeSetTouchKey(KEY_UP, 1);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_UP) << "the pad's up is jump";
    // The exact match below needs this to let go of the touched arrow as well as the real keys.
    HoldKeys({});
    FakeSetTouchKey(KEY_X, 1);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_X);
    // The pad's down is a menu's down, not the restart bound to the arrow.
    HoldKeys({});
    FakeSetTouchKey(KEY_DOWN, 1);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
    char keys[256];
    // Reads the keys without the bindings applied, so the touched arrow shows up as itself.
    RawKeyStates(keys);
    EXPECT_EQ(keys[KEY_DOWN], 1) << "the menus still see the arrow";
}

TEST_F(Bindings, ATakenKeySwapsAndResetBringsTheDefaultsBack) {
    SettingsRecord s;
    DefaultSettings(&s);
    // BindKey returns the input that lost the key, or -1 if none did. Retry held Z, so it is given
    // jump's old key, Up.
    EXPECT_EQ(BindKey(&s, INPUT_JUMP, KEY_Z), INPUT_RETRY);
    EXPECT_EQ(s.bindings.keys[INPUT_JUMP], KEY_Z);
    EXPECT_EQ(s.bindings.keys[INPUT_RETRY], KEY_UP);
    EXPECT_EQ(BindKey(&s, INPUT_FIRE, KEY_L), -1) << "a free key takes nobody's place";
    // Buttons swap the same way: fire held 1 and retry held 0, so retry ends up on 1.
    EXPECT_EQ(BindPad(&s, INPUT_FIRE, 0), INPUT_RETRY);
    EXPECT_EQ(s.bindings.pad[INPUT_RETRY], 1);
    SetInputBindings(&s.bindings);
    HoldKeys({KEY_Z});
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_UP);
    HoldKeys({KEY_UP});
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_BUTTON1);

    DefaultSettings(&s);
    SetInputBindings(&s.bindings);
    // L was fire's key before the reset. Holding it too shows, through the exact match, that it no
    // longer makes anything.
    HoldKeys({KEY_Z, KEY_UP, KEY_L});
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_BUTTON1 | PAD_UP);
}

TEST_F(Bindings, KeysHeldWhenAMenuClosesCountOnlyOncePressedAgain) {
    HoldKeys({KEY_X, KEY_ESCAPE});
    FakeSetPadButtons(0x10);
    SwallowHeldInputs();
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
    HoldKeys({KEY_X});  // Escape let go, X still held
    FakeSetPadButtons(0);
    // The only read between Escape's release and its next press. The release must be noticed by
    // then, although nothing has asked for Escape itself.
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);
    HoldKeys({KEY_X, KEY_ESCAPE});
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 1) << "pressed again after it was seen up";
    // Each key is swallowed on its own: X has been down since before the swallow, so Escape's
    // return does not free it.
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1) & PAD_X, 0);
    FakeSetPadButtons(0x10);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1) & PAD_BUTTON1, PAD_BUTTON1);
}

TEST_F(Bindings, TheGameClockStandsStillWhileStoppedAndGoesOnFromThere) {
    FakeSetClockStartMillis(5000);
    EXPECT_EQ(NowMillis(), 5000);
    FakeSetTicks(6);
    // Six ticks of 1/60 s are 100 ms on top of the 5000 start.
    EXPECT_EQ(NowMillis(), 5100);
    StopGameClock();
    FakeSetTicks(6 + 1001);  // 16.68 s, not a whole number of milliseconds
    EXPECT_EQ(NowMillis(), 5100);
    StartGameClock();
    EXPECT_EQ(NowMillis(), 5100);
    FakeSetTicks(6 + 1001 + 1);
    // Seven ticks have run in all, 116.67 ms, cut to 5116. The stop lasted 16683.33 ms; taking off
    // a rounded 16683 from 21800 would give 5117, so the fraction must be kept.
    EXPECT_EQ(NowMillis(), 5116) << "the next tick is one ordinary 1/60 s on";
    FakeSetTicks(6 + 1001 + 3);
    EXPECT_EQ(NowMillis(), 5150);
}

}  // namespace
