// The start-up question in a small window of the game's own. The system's
// box needs core X fonts, or a dialog helper on Wayland; a desktop without
// them must still be asked, never thrown into full screen unasked.
#include <cstdio>

#include "platform/sdl/sdl_internal.h"

namespace {

const int PROMPT_W = 440;
const int PROMPT_H = 180;
// The caption is drawn inside too: without a window manager no title bar
// shows it.
const int CAPTION_SIZE = 15;
const int CAPTION_Y = 10;
const int RULE_Y = 36;
const int TEXT_SIZE = 20;
const int TEXT_Y = 58;
const int BUTTON_W = 110;
const int BUTTON_H = 36;
const int BUTTON_GAP = 24;
const int BUTTON_Y = PROMPT_H - BUTTON_H - 24;
// Redrawn this often while waiting, so an uncovered window repaints.
const int WAIT_MS = 100;
const int MAX_BUTTONS = 4;

// The game's own colours: white on black, as its title and HUD texts.
const SDL_Color WHITE = {255, 255, 255, 255};
const SDL_Color BLACK = {0, 0, 0, 255};
const SDL_Color GREY = {128, 128, 128, 255};

struct Prompt {
    const SdlPromptButton* buttons;
    int count;
    int escapeId;
    int focus;
    int chosen;  // index of the button chosen, -1 while waiting
    int closed;  // the window's close: the box closed without an answer
    int pressedOn;  // button under a mouse press not yet released, or -1
    SDL_Window* window;
    SDL_Renderer* renderer;
    TTF_Font* font;
    TTF_Font* captionFont;
};

void SetColor(SDL_Renderer* r, SDL_Color c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

void DrawText(const Prompt& p, TTF_Font* font, const char* text, int centreX, int y, SDL_Color color) {
    if (!font || !text || !*text) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, color);
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(p.renderer, s);
    SDL_Rect where = {centreX - s->w / 2, y, s->w, s->h};
    SDL_FreeSurface(s);
    if (!t) return;
    SDL_RenderCopy(p.renderer, t, nullptr, &where);
    SDL_DestroyTexture(t);
}

void Draw(const Prompt& p, const char* caption, const char* text) {
    SetColor(p.renderer, BLACK);
    SDL_RenderClear(p.renderer);
    SetColor(p.renderer, GREY);
    SDL_Rect frame = {0, 0, PROMPT_W, PROMPT_H};
    SDL_RenderDrawRect(p.renderer, &frame);
    SDL_RenderDrawLine(p.renderer, 0, RULE_Y, PROMPT_W - 1, RULE_Y);
    DrawText(p, p.captionFont, caption, PROMPT_W / 2, CAPTION_Y, WHITE);
    DrawText(p, p.font, text, PROMPT_W / 2, TEXT_Y, WHITE);
    for (int i = 0; i < p.count; ++i) {
        SDL_Rect r = SdlPromptButtonRect(i, p.count);
        bool focused = i == p.focus;
        SetColor(p.renderer, focused ? WHITE : GREY);
        if (focused) {
            SDL_RenderFillRect(p.renderer, &r);
        } else {
            SDL_RenderDrawRect(p.renderer, &r);
        }
        int labelY = r.y + (r.h - (p.font ? TTF_FontHeight(p.font) : 0)) / 2;
        DrawText(p, p.font, p.buttons[i].label, r.x + r.w / 2, labelY, focused ? BLACK : WHITE);
    }
    SDL_RenderPresent(p.renderer);
}

int ButtonAt(const Prompt& p, int x, int y) {
    SDL_Point at = {x, y};
    for (int i = 0; i < p.count; ++i) {
        SDL_Rect r = SdlPromptButtonRect(i, p.count);
        if (SDL_PointInRect(&at, &r)) return i;
    }
    return -1;
}

int IndexOfId(const Prompt& p, int id) {
    for (int i = 0; i < p.count; ++i)
        if (p.buttons[i].id == id) return i;
    return -1;
}

void Move(Prompt* p, int step) { p->focus = (p->focus + step + p->count) % p->count; }

void HandleKey(Prompt* p, SDL_Keycode key, Uint16 mod) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        p->chosen = p->focus;
        break;
    case SDLK_ESCAPE:
        p->chosen = IndexOfId(*p, p->escapeId);
        p->closed = p->chosen < 0;
        break;
    case SDLK_LEFT:
        Move(p, -1);
        break;
    case SDLK_RIGHT:
        Move(p, 1);
        break;
    case SDLK_TAB:
        Move(p, (mod & KMOD_SHIFT) ? -1 : 1);
        break;
    default:
        break;
    }
}

// A press and its release on the same button chooses it, as in any dialog.
void HandleMouse(Prompt* p, const SDL_MouseButtonEvent& b, bool down) {
    if (b.button != SDL_BUTTON_LEFT) return;
    int at = ButtonAt(*p, b.x, b.y);
    if (down) {
        p->pressedOn = at;
        if (at >= 0) p->focus = at;
    } else {
        if (at >= 0 && at == p->pressedOn) p->chosen = at;
        p->pressedOn = -1;
    }
}

void HandleEvent(Prompt* p, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        p->closed = 1;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) p->closed = 1;
        break;
    case SDL_KEYDOWN:
        HandleKey(p, e.key.keysym.sym, e.key.keysym.mod);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleMouse(p, e.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) p->chosen = p->focus;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) Move(p, -1);
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) Move(p, 1);
        break;
    case SDL_JOYBUTTONDOWN:
        // A game controller reports its buttons twice; its A is taken above.
        if (e.jbutton.button == 0 && !SDL_GameControllerFromInstanceID(e.jbutton.which)) p->chosen = p->focus;
        break;
    default:
        break;
    }
}

// Pads present now; the caller closes them. A pad plugged in while the
// prompt is up is opened as it arrives.
void OpenPad(int index, SDL_GameController** controllers, SDL_Joystick** sticks, int* n) {
    if (*n >= MAX_BUTTONS) return;
    if (SDL_IsGameController(index)) {
        controllers[*n] = SDL_GameControllerOpen(index);
        sticks[*n] = nullptr;
    } else {
        controllers[*n] = nullptr;
        sticks[*n] = SDL_JoystickOpen(index);
    }
    ++*n;
}

bool OpenWindow(Prompt* p, const char* caption) {
    p->window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PROMPT_W, PROMPT_H, 0);
    if (!p->window) return false;
    SdlSetWindowIcon(p->window);
    // A few shapes and two lines of text: the software renderer starts at
    // once everywhere.
    p->renderer = SDL_CreateRenderer(p->window, -1, SDL_RENDERER_SOFTWARE);
    if (!p->renderer) return false;
    p->font = SdlOpenGameFace(TEXT_SIZE);
    p->captionFont = SdlOpenGameFace(CAPTION_SIZE);
    SDL_RaiseWindow(p->window);
    return true;
}

void CloseWindow(Prompt* p) {
    if (p->font) TTF_CloseFont(p->font);
    if (p->captionFont) TTF_CloseFont(p->captionFont);
    if (p->renderer) SDL_DestroyRenderer(p->renderer);
    if (p->window) SDL_DestroyWindow(p->window);
    p->font = nullptr;
    p->captionFont = nullptr;
    p->renderer = nullptr;
    p->window = nullptr;
}

}  // namespace

SDL_Rect SdlPromptButtonRect(int index, int count) {
    int total = count * BUTTON_W + (count - 1) * BUTTON_GAP;
    SDL_Rect r = {(PROMPT_W - total) / 2 + index * (BUTTON_W + BUTTON_GAP), BUTTON_Y, BUTTON_W, BUTTON_H};
    return r;
}

int SdlAskInOwnWindow(const char* caption, const char* text, const SdlPromptButton* buttons, int count,
                      int escapeId) {
    if (count < 1 || count > MAX_BUTTONS) return -1;
    Prompt p = {};
    p.buttons = buttons;
    p.count = count;
    p.escapeId = escapeId;
    p.chosen = -1;
    p.pressedOn = -1;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pads is fine
    if (!OpenWindow(&p, caption)) {
        fprintf(stderr, "tovak-action: the start-up question cannot be asked in a window either (%s)\n",
                SDL_GetError());
        CloseWindow(&p);
        return -1;
    }
    SDL_GameController* controllers[MAX_BUTTONS] = {};
    SDL_Joystick* sticks[MAX_BUTTONS] = {};
    int pads = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i, controllers, sticks, &pads);
    while (p.chosen < 0 && !p.closed) {
        Draw(p, caption, text);
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, WAIT_MS)) continue;
        do {
            if (e.type == SDL_JOYDEVICEADDED) OpenPad(e.jdevice.which, controllers, sticks, &pads);
            HandleEvent(&p, e);
        } while (p.chosen < 0 && !p.closed && SDL_PollEvent(&e));
    }
    for (int i = 0; i < pads; ++i) {
        if (controllers[i]) SDL_GameControllerClose(controllers[i]);
        if (sticks[i]) SDL_JoystickClose(sticks[i]);
    }
    CloseWindow(&p);
    // What was typed into the prompt is not the game's first key; pads
    // that arrived stay announced for the game's own input.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    SDL_FlushEvents(SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP);
    SDL_FlushEvents(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP);
    return p.chosen >= 0 ? buttons[p.chosen].id : -1;
}
