// Fingers on a touch screen, as SDL delivers them: the first shows the
// controls, the next ones hold the keys of the controls under them, several
// at once; the mouse SDL makes of a finger on a control is no click; a key
// or a pad's button hides the controls; without a finger the window shows
// only the picture. The game's end waits for any key: a finger on a
// control is one.
#include <cstring>

#include "platform/input/input_layer.h"
#include "sdl_test_support.h"

namespace {

// The 800 x 600 test window, laid out as the controls are: a control's
// unit is 72 px (the short side's 0.12), the pad a circle of 187 px at the
// bottom left, the thumb's four in cells of 75.6 px at the bottom right,
// the small buttons in columns from a quarter of the picture's height.
struct Spot {
    const char* name;
    float x, y;
};
const Spot kPadCentre = {"pad", 108, 492};
const Spot kPadRight = {"pad right", 108 + 70, 492};
const Spot kPadLeft = {"pad left", 108 - 70, 492};
const Spot kJump = {"jump", 670, 546};
const Spot kFire = {"fire", 595, 470};
const Spot kDash = {"dash", 746, 470};
const Spot kSmallLeftTop = {"left column, first row", 68, 170};
const Spot kNowhere = {"the picture's middle", 400, 300};

void PushFinger(Uint32 type, SDL_FingerID id, const Spot& at) {
    SDL_Event e = {};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / 800;
    e.tfinger.y = at.y / 600;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

// The mouse button SDL makes of the first finger.
void PushFingerMouse(bool down, const Spot& at) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

int TouchKeysDown(int* list, int size) {
    char keys[256];
    RawTouchKeys(keys);
    int n = 0;
    for (int k = 0; k < 256; ++k)
        if (keys[k] && n < size) list[n++] = k;
    return n;
}

}  // namespace

class SdlTouchTest : public SdlTest {
protected:
    // A white picture, presented; then what the window shows.
    void ShowWhite() {
        ASSERT_EQ(ClearScreen(), 0);
        FillBox(0, 0, 800, 600, 0xFFFFFF, 1);
        ASSERT_EQ(FlipScreen(), 0);
        ReadWindow();
    }

    // The window's pixels in a box that are still the picture's white.
    int WhiteIn(int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += window[y * 800 + x] == 0xFFFFFF ? 1 : 0;
        return n;
    }
};

TEST_F(SdlTouchTest, TheFirstFingerShowsTheControlsAndPressesNothing) {
    ShowWhite();
    EXPECT_EQ(WhiteIn(0, 0, 800, 600), 800 * 600) << "no finger yet: the picture alone";
    PushFinger(SDL_FINGERDOWN, 1, kPadRight);
    ASSERT_EQ(PumpMessages(), 0);
    int keys[8];
    EXPECT_EQ(TouchKeysDown(keys, 8), 0);
    PushFinger(SDL_FINGERUP, 1, kPadRight);
    ASSERT_EQ(PumpMessages(), 0);
    ShowWhite();
    // The pad and the thumb's buttons over the picture's corners; its middle clear.
    EXPECT_LT(WhiteIn(40, 420, 180, 560), 140 * 140 / 2);
    EXPECT_LT(WhiteIn(640, 520, 700, 570), 60 * 50 / 2);
    EXPECT_EQ(WhiteIn(250, 100, 550, 400), 300 * 300);
}

TEST_F(SdlTouchTest, FingersHoldTheirControlsKeysTogetherAndSlideOnThePad) {
    PushFinger(SDL_FINGERDOWN, 9, kNowhere);  // shows the controls
    PushFinger(SDL_FINGERUP, 9, kNowhere);
    ASSERT_EQ(PumpMessages(), 0);

    PushFinger(SDL_FINGERDOWN, 1, kPadRight);
    PushFinger(SDL_FINGERDOWN, 2, kJump);
    PushFinger(SDL_FINGERDOWN, 3, kFire);
    PushFinger(SDL_FINGERDOWN, 4, kDash);
    ASSERT_EQ(PumpMessages(), 0);
    int keys[8];
    ASSERT_EQ(TouchKeysDown(keys, 8), 4);
    EXPECT_EQ(keys[0], KEY_X);
    EXPECT_EQ(keys[1], KEY_C);
    EXPECT_EQ(keys[2], KEY_UP);
    EXPECT_EQ(keys[3], KEY_RIGHT);
    // The game reads them as its inputs, all at once.
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_RIGHT | PAD_UP | PAD_X | PAD_C);

    // The pad's finger slides left without lifting; jump's lifts.
    PushFinger(SDL_FINGERMOTION, 1, kPadCentre);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_UP | PAD_X | PAD_C);
    PushFinger(SDL_FINGERMOTION, 1, kPadLeft);
    PushFinger(SDL_FINGERUP, 2, kJump);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_LEFT | PAD_X | PAD_C);

    // The window loses the focus: the fingers' releases may never come.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);

    // A key: the controls go, and with them every key a finger held.
    PushFinger(SDL_FINGERDOWN, 5, kFire);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_X);
    PushKey(SDL_SCANCODE_Q, true);
    PushKey(SDL_SCANCODE_Q, false);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(TouchKeysDown(keys, 8), 0);
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), 0);
    ShowWhite();
    EXPECT_EQ(WhiteIn(0, 0, 800, 600), 800 * 600) << "hidden after a key";
}

TEST_F(SdlTouchTest, ATapOnAControlIsNoClickAndATapOnThePictureIs) {
    PushFinger(SDL_FINGERDOWN, 9, kNowhere);
    PushFinger(SDL_FINGERUP, 9, kNowhere);
    ASSERT_EQ(PumpMessages(), 0);
    const struct {
        Spot at;
        int click;
    } rows[] = {{kFire, 0}, {kPadRight, 0}, {kNowhere, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at.name);
        PushFingerMouse(true, row.at);
        PushFinger(SDL_FINGERDOWN, 1, row.at);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(ReadMouse(nullptr, nullptr) & 1, row.click);
        PushFingerMouse(false, row.at);
        PushFinger(SDL_FINGERUP, 1, row.at);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(ReadMouse(nullptr, nullptr) & 1, 0);
    }
}

TEST_F(SdlTouchTest, TheSmallButtonsFollowTheKeysTheScreenNames) {
    PushFinger(SDL_FINGERDOWN, 9, kNowhere);
    PushFinger(SDL_FINGERUP, 9, kNowhere);
    ASSERT_EQ(PumpMessages(), 0);
    const int records[] = {KEY_SPACE, KEY_ESCAPE, KEY_W, 0x32, KEY_A};
    const struct {
        const char* screen;
        const int* keys;
        int count;
        int firstLeft;  // the key of the left column's first button
    } rows[] = {{"play", nullptr, 0, 0x19}, {"records", records, 5, KEY_W}, {"play again", nullptr, 0, 0x19}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen);
        if (row.count) OfferScreenKeys(row.keys, row.count);
        ASSERT_EQ(FlipScreen(), 0);
        PushFinger(SDL_FINGERDOWN, 1, kSmallLeftTop);
        ASSERT_EQ(PumpMessages(), 0);
        int keys[8];
        ASSERT_EQ(TouchKeysDown(keys, 8), 1);
        EXPECT_EQ(keys[0], row.firstLeft);
        PushFinger(SDL_FINGERUP, 1, kSmallLeftTop);
        ASSERT_EQ(PumpMessages(), 0);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(TouchKeysDown(keys, 8), 0);
    }
    // Escape, under a resting finger, is down for one pump: the game
    // restarts the stage on every pass that sees it.
    const Spot esc = {"Esc", 68, 217};
    PushFinger(SDL_FINGERDOWN, 1, esc);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 1);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 0);
    PushFinger(SDL_FINGERUP, 1, esc);
    ASSERT_EQ(PumpMessages(), 0);
}

TEST_F(SdlTouchTest, TheGamesEndTakesAFingerAsAnyKey) {
    PushFinger(SDL_FINGERDOWN, 9, kNowhere);
    PushFinger(SDL_FINGERUP, 9, kNowhere);
    ASSERT_EQ(PumpMessages(), 0);
    // The finger comes once the wait has begun; a close ends a wait that
    // never sees it, long after.
    auto finger = [](Uint32, void*) -> Uint32 {
        PushFinger(SDL_FINGERDOWN, 1, kDash);
        return 0;
    };
    auto close = [](Uint32, void*) -> Uint32 {
        SDL_Event e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
    };
    SDL_TimerID fingerTimer = SDL_AddTimer(50, finger, nullptr);
    SDL_TimerID closeTimer = SDL_AddTimer(20000, close, nullptr);
    WaitAnyKey();
    SDL_RemoveTimer(closeTimer);
    SDL_RemoveTimer(fingerTimer);
    EXPECT_EQ(PumpMessages(), 0) << "the wait ended by the close, not the finger";
    PushFinger(SDL_FINGERUP, 1, kDash);
    ASSERT_EQ(PumpMessages(), 0);
}

TEST_F(SdlTouchTest, APadsButtonHidesTheControlsAndLetsGoOfTheFingers) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_EQ(PumpMessages(), 0);
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(j, nullptr);
    PushFinger(SDL_FINGERDOWN, 9, kNowhere);
    PushFinger(SDL_FINGERUP, 9, kNowhere);
    PushFinger(SDL_FINGERDOWN, 1, kFire);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_X);
    SDL_JoystickSetVirtualButton(j, 3, 1);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(PumpMessages(), 0);
    int keys[8];
    EXPECT_EQ(TouchKeysDown(keys, 8), 0);
    SDL_JoystickSetVirtualButton(j, 3, 0);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    ASSERT_EQ(PumpMessages(), 0);
    ShowWhite();
    EXPECT_EQ(WhiteIn(0, 0, 800, 600), 800 * 600) << "hidden after the pad's button";
}
