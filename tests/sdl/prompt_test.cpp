// The start-up question asked in the game's own window, as on a desktop
// where the system's box cannot be drawn: every way of answering gives the
// answer the system's box would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

struct Step {
    Uint32 type;
    SDL_Keycode key;  // keys; the button index for mouse and pad steps
    Uint16 mod;
};

const Step RETURN = {SDL_KEYDOWN, SDLK_RETURN, 0};
const Step SPACE = {SDL_KEYDOWN, SDLK_SPACE, 0};
const Step ESCAPE = {SDL_KEYDOWN, SDLK_ESCAPE, 0};
const Step LEFT = {SDL_KEYDOWN, SDLK_LEFT, 0};
const Step RIGHT = {SDL_KEYDOWN, SDLK_RIGHT, 0};
const Step TAB = {SDL_KEYDOWN, SDLK_TAB, 0};
const Step SHIFT_TAB = {SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT};
const Step CLICK_0 = {SDL_MOUSEBUTTONDOWN, 0, 0};  // press and release on button 0
const Step CLICK_1 = {SDL_MOUSEBUTTONDOWN, 1, 0};
const Step PRESS_1_RELEASE_0 = {SDL_MOUSEBUTTONUP, 1, 0};  // dragged off: no choice
const Step PAD_A = {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 0};
const Step PAD_RIGHT = {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0};
const Step STICK_BUTTON_0 = {SDL_JOYBUTTONDOWN, 0, 0};
const Step STICK_BUTTON_1 = {SDL_JOYBUTTONDOWN, 1, 0};
const Step CLOSE = {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, 0};
const Step QUIT = {SDL_QUIT, 0, 0};

void PushMouse(Uint32 type, SDL_Point at) {
    SDL_Event e = {};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

SDL_Point Centre(int index, int count) {
    SDL_Rect r = SdlPromptButtonRect(index, count);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

void Push(const Step& s, int buttons) {
    SDL_Event e = {};
    switch (s.type) {
    case SDL_KEYDOWN:
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = s.key;
        e.key.keysym.mod = s.mod;
        break;
    case SDL_MOUSEBUTTONDOWN:
        PushMouse(SDL_MOUSEBUTTONDOWN, Centre(s.key, buttons));
        PushMouse(SDL_MOUSEBUTTONUP, Centre(s.key, buttons));
        return;
    case SDL_MOUSEBUTTONUP:
        PushMouse(SDL_MOUSEBUTTONDOWN, Centre(s.key, buttons));
        PushMouse(SDL_MOUSEBUTTONUP, Centre(0, buttons));
        return;
    case SDL_CONTROLLERBUTTONDOWN:
        e.type = s.type;
        e.cbutton.button = static_cast<Uint8>(s.key);
        e.cbutton.state = SDL_PRESSED;
        break;
    case SDL_JOYBUTTONDOWN:
        e.type = s.type;
        e.jbutton.which = 12345;  // a plain joystick: no controller has this id
        e.jbutton.button = static_cast<Uint8>(s.key);
        e.jbutton.state = SDL_PRESSED;
        break;
    case SDL_WINDOWEVENT:
        e.type = s.type;
        e.window.event = static_cast<Uint8>(s.key);
        break;
    default:
        e.type = s.type;
        break;
    }
    SDL_PushEvent(&e);
}

class SdlPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless: the window is drawn offscreen and answered by the
        // events the test queues.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // The answer to the start-up question after these steps; a final
    // window close ends any case that chose nothing.
    int Ask(const std::vector<Step>& steps) {
        // The buttons the system's box would have, in its order.
        for (const Step& s : steps) Push(s, 2);
        Push(CLOSE, 2);
        const SdlPromptButton buttons[] = {{"はい", 1}, {"いいえ", 0}};
        int answer = SdlAskInOwnWindow("起動オプション", "ウィンドウモードで起動しますか？", buttons, 2, 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the unused close
        return answer;
    }
};

struct AnswerCase {
    const char* name;
    std::vector<Step> steps;
    int expected;  // 1 はい, 0 いいえ, -1 closed without an answer (also no)
};

TEST_F(SdlPromptTest, EveryWayOfAnsweringGivesTheSystemBoxesAnswer) {
    const AnswerCase cases[] = {
        {"Return on the first focus is yes", {RETURN}, 1},
        {"Space chooses the focus too", {SPACE}, 1},
        {"Escape is no", {ESCAPE}, 0},
        {"Right then Return is no", {RIGHT, RETURN}, 0},
        {"Right, Left, Space is yes", {RIGHT, LEFT, SPACE}, 1},
        {"Left wraps round to no", {LEFT, RETURN}, 0},
        {"Tab moves to no", {TAB, RETURN}, 0},
        {"Tab twice comes back to yes", {TAB, TAB, RETURN}, 1},
        {"Shift+Tab moves back, round to no", {SHIFT_TAB, SPACE}, 0},
        {"a click on yes", {CLICK_0}, 1},
        {"a click on no", {CLICK_1}, 0},
        {"a press on no released on yes chooses nothing, but focuses no", {PRESS_1_RELEASE_0, RETURN}, 0},
        {"the pad's first button chooses the focus", {PAD_A}, 1},
        {"the pad's d-pad moves the focus", {PAD_RIGHT, PAD_A}, 0},
        {"a plain joystick's first button", {STICK_BUTTON_0}, 1},
        {"another joystick button does nothing", {STICK_BUTTON_1, ESCAPE}, 0},
        {"closing the window", {}, -1},
        {"a quit closes it", {QUIT, RETURN}, -1},
    };
    for (const AnswerCase& c : cases) EXPECT_EQ(Ask(c.steps), c.expected) << c.name;
}

TEST_F(SdlPromptTest, TheNoticeEndsOnOkOrEscapeOrClose) {
    const SdlPromptButton ok[] = {{"OK", 0}};
    const AnswerCase cases[] = {
        {"Return", {RETURN}, 0}, {"Escape", {ESCAPE}, 0}, {"Space", {SPACE}, 0},
        {"a click on OK", {CLICK_0}, 0}, {"the pad's first button", {PAD_A}, 0}, {"closing the window", {CLOSE}, -1},
    };
    for (const AnswerCase& c : cases) {
        for (const Step& s : c.steps) Push(s, 1);
        Push(RETURN, 1);  // typed after the answer: not the game's first key
        EXPECT_EQ(SdlAskInOwnWindow("終了方法", "Alt + F4で終了できます。", ok, 1, 0), c.expected) << c.name;
        SDL_Event e;
        int keys = 0;
        while (SDL_PollEvent(&e)) keys += e.type == SDL_KEYDOWN;
        EXPECT_EQ(keys, 0) << c.name;
    }
}

}  // namespace
