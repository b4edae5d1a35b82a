// Touch controls for a window on a touch screen: a pad, the thumb's four
// and the small buttons, drawn over the picture from the first finger on
// the window and gone at the next key or pad press. Each control holds the
// default key of the input it names in a key table of its own (RawTouchKeys),
// which the game takes as that input whatever the player bound, so a run
// played by touch is an ordinary run. Without a finger nothing here runs.
#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

const int MAX_FINGERS = 10;
const int MAX_HELD = 4;  // keys one finger holds: two directions at most
// A control's side, as a part of the window's short side: a thumb's width
// on a tablet held sideways.
const float UNIT = 0.12f;
// From the pad's centre, a finger nearer than this (of its radius) presses
// no direction.
const float DEAD_ZONE = 0.25f;
const Uint8 OPACITY = 128;
const int CIRCLE_STEPS = 32;
const float PI = 3.14159265f;

enum Shape { SHAPE_FACE, SHAPE_SMALL };

// Where each control sits: the thumb's four in a diamond (cell column,
// row), the small ones in a column beside the picture (side, row). A screen
// that names its keys shows only the small buttons for those; every other
// screen shows the ones not `offered`. No screen's keys share a place.
struct ControlRow {
    int key;
    Shape shape;
    int column, row;  // the diamond's cell, or side (0 left, 1 right) and row
    int offered;
    const char* label;  // the key's name, as the game's help lines call it
};

const ControlRow kControls[] = {
    {KEY_UP, SHAPE_FACE, 1, 2, 0, "\xE2\x86\x91"},  // jump: ↑
    {KEY_X, SHAPE_FACE, 0, 1, 0, "X"},
    {KEY_C, SHAPE_FACE, 2, 1, 0, "C"},
    {KEY_Z, SHAPE_FACE, 1, 0, 0, "Z"},
    {0x19, SHAPE_SMALL, 0, 0, 0, "P"},
    {KEY_ESCAPE, SHAPE_SMALL, 0, 1, 0, "Esc"},
    {0x21, SHAPE_SMALL, 0, 2, 0, "F"},
    {KEY_SPACE, SHAPE_SMALL, 1, 0, 0, "Space"},
    {KEY_O, SHAPE_SMALL, 1, 1, 0, "O"},
    {KEY_R, SHAPE_SMALL, 1, 2, 0, "R"},
    {KEY_D, SHAPE_SMALL, 0, 0, 1, "D"},
    {KEY_W, SHAPE_SMALL, 0, 0, 1, "W"},
    {KEY_M, SHAPE_SMALL, 0, 2, 1, "M"},
    {KEY_A, SHAPE_SMALL, 1, 1, 1, "A"},
};
const int CONTROL_COUNT = sizeof kControls / sizeof kControls[0];

struct Box {
    float x, y, w, h;
};

struct Finger {
    SDL_FingerID id;
    int used;
    int keys[MAX_HELD];
    int count;
};

struct Touch {
    int shown;
    int outputW, outputH;  // the layout was made for this size
    Box pad;
    Box boxes[CONTROL_COUNT];
    SDL_Texture* labels[CONTROL_COUNT];
    int labelSizes[CONTROL_COUNT];
    Finger fingers[MAX_FINGERS];
    unsigned char holders[256];  // how many fingers hold each key
    // The keys as the game sees them between two pumps: a tap shorter than
    // a frame stays down until the next pump.
    char down[256];
    char pressedThisPump[256];
    char releaseAtPump[256];
    int screenKeys[SCREEN_KEYS_MAX];
    int mouseOnControl;  // the mouse SDL makes of a finger went down on a control
};

Touch touch;

// Escape restarts the stage on every pass that sees it: a tap is one press,
// however long the finger rests.
bool Once(int key) { return key == KEY_ESCAPE; }

void Press(int key) {
    if (touch.holders[key]++ != 0) return;
    touch.down[key] = 1;
    touch.pressedThisPump[key] = 1;
    touch.releaseAtPump[key] = Once(key) ? 1 : 0;
}

void Release(int key) {
    if (touch.holders[key] == 0 || --touch.holders[key] != 0 || Once(key)) return;
    if (touch.pressedThisPump[key]) touch.releaseAtPump[key] = 1;
    else touch.down[key] = 0;
}

bool Hidden(int i) {
    const ControlRow& c = kControls[i];
    if (c.shape != SHAPE_SMALL) return false;
    if (!touch.screenKeys[0]) return c.offered != 0;
    for (int k : touch.screenKeys)
        if (k && k == c.key) return false;
    return true;
}

// Beside the picture where the bars leave room, over its lower corners
// otherwise; the small ones below the HUD's lines when they are over it.
void Lay(int w, int h) {
    touch.outputW = w;
    touch.outputH = h;
    SDL_Rect pic = SdlCurrentFit().dst;
    float u = (w < h ? w : h) * UNIT;
    float m = u * 0.2f;
    float padSide = u * 2.6f;
    touch.pad = {m, h - m - padSide, padSide, padSide};
    Box small = {0, 0, u * 1.5f, u * 0.55f};
    float top = pic.x >= small.w + m ? m : pic.y + pic.h * 0.25f;
    float cell = u * 1.05f;
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const ControlRow& c = kControls[i];
        if (c.shape == SHAPE_FACE) {
            touch.boxes[i] = {w - m - cell * 3 + c.column * cell, h - m - cell * 3 + c.row * cell, u, u};
        } else {
            float x = c.column == 0 ? m : w - m - small.w;
            touch.boxes[i] = {x, top + c.row * (small.h + m / 2), small.w, small.h};
        }
    }
}

bool Inside(const Box& b, float x, float y) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; }

bool Round(const Box& b, float x, float y) {
    float r = b.w / 2, dx = x - b.x - r, dy = y - b.y - r;
    return dx * dx + dy * dy <= r * r;
}

// The keys a finger at (x, y) of the window's pixels holds: on the pad,
// the directions it points to (up-right is jump and right); on a button,
// its key. Returns how many.
int KeysAt(float x, float y, int* keys) {
    if (Round(touch.pad, x, y)) {
        float r = touch.pad.w / 2;
        float dx = (x - touch.pad.x - r) / r, dy = (y - touch.pad.y - r) / r;
        if (std::hypot(dx, dy) < DEAD_ZONE) return 0;
        float angle = std::atan2(-dy, dx) * 180 / PI;  // 0 right, 90 up
        int n = 0;
        if (std::fabs(angle) < 67.5f) keys[n++] = KEY_RIGHT;
        if (std::fabs(angle) > 112.5f) keys[n++] = KEY_LEFT;
        if (angle > 22.5f && angle < 157.5f) keys[n++] = KEY_UP;
        if (angle < -22.5f && angle > -157.5f) keys[n++] = KEY_DOWN;
        return n;
    }
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        if (Hidden(i)) continue;
        const Box& b = touch.boxes[i];
        if (kControls[i].shape == SHAPE_FACE ? Round(b, x, y) : Inside(b, x, y)) {
            keys[0] = kControls[i].key;
            return 1;
        }
    }
    return 0;
}

bool OnControl(float x, float y) {
    int keys[MAX_HELD];
    return Round(touch.pad, x, y) || KeysAt(x, y, keys) > 0;
}

Finger* FindFinger(SDL_FingerID id, bool make) {
    Finger* free = nullptr;
    for (Finger& f : touch.fingers) {
        if (f.used && f.id == id) return &f;
        if (!f.used && !free) free = &f;
    }
    if (!make || !free) return nullptr;
    *free = Finger{id, 1, {}, 0};
    return free;
}

void SetFinger(Finger* f, const int* keys, int count) {
    for (int i = 0; i < count; ++i) {
        bool had = false;
        for (int j = 0; j < f->count; ++j) had = had || f->keys[j] == keys[i];
        if (!had) Press(keys[i]);
    }
    for (int j = 0; j < f->count; ++j) {
        bool keeps = false;
        for (int i = 0; i < count; ++i) keeps = keeps || f->keys[j] == keys[i];
        if (!keeps) Release(f->keys[j]);
    }
    // A lifted finger passes no keys: memcpy takes no null, even for none.
    if (count > 0) memcpy(f->keys, keys, sizeof(int) * static_cast<size_t>(count));
    f->count = count;
    SdlMarkChanged();  // the held controls light up
}

void ReleaseFingers(void) {
    for (Finger& f : touch.fingers) {
        if (f.used) SetFinger(&f, nullptr, 0);
        f.used = 0;
    }
}

void Point(float nx, float ny, float* x, float* y) {
    int w = 0, h = 0;
    SdlOutputSize(&w, &h);
    if (w != touch.outputW || h != touch.outputH) Lay(w, h);
    *x = nx * w;
    *y = ny * h;
}

// ---- drawing ----

void FillCircle(SDL_Renderer* r, float cx, float cy, float radius, SDL_Color colour) {
    SDL_Vertex v[CIRCLE_STEPS * 3];
    for (int i = 0; i < CIRCLE_STEPS; ++i) {
        float a0 = 2 * PI * i / CIRCLE_STEPS;
        float a1 = 2 * PI * (i + 1) / CIRCLE_STEPS;
        v[i * 3] = {{cx, cy}, colour, {0, 0}};
        v[i * 3 + 1] = {{cx + radius * std::cos(a0), cy + radius * std::sin(a0)}, colour, {0, 0}};
        v[i * 3 + 2] = {{cx + radius * std::cos(a1), cy + radius * std::sin(a1)}, colour, {0, 0}};
    }
    SDL_RenderGeometry(r, nullptr, v, CIRCLE_STEPS * 3, nullptr, 0);
}

void Triangle(SDL_Renderer* r, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color colour) {
    SDL_Vertex v[3] = {{a, colour, {0, 0}}, {b, colour, {0, 0}}, {c, colour, {0, 0}}};
    SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
}

SDL_Color Fill(bool held) { return held ? SDL_Color{200, 160, 48, OPACITY} : SDL_Color{42, 52, 80, OPACITY}; }

void DrawLabel(SDL_Renderer* r, int i, const Box& b) {
    int size = static_cast<int>(b.h * (kControls[i].shape == SHAPE_FACE ? 0.4f : 0.6f));
    if (size < 8) size = 8;
    if (size != touch.labelSizes[i] && touch.labels[i]) {
        SDL_DestroyTexture(touch.labels[i]);
        touch.labels[i] = nullptr;
    }
    touch.labelSizes[i] = size;
    if (!touch.labels[i]) {
        TTF_Font* font = SdlOpenGameFace(size);
        if (!font) return;  // no font: the buttons still work, unnamed
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, kControls[i].label, SDL_Color{255, 255, 255, 255});
        TTF_CloseFont(font);
        if (!s) return;
        touch.labels[i] = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        if (!touch.labels[i]) return;
        SDL_SetTextureAlphaMod(touch.labels[i], 220);
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(touch.labels[i], nullptr, nullptr, &tw, &th);
    SDL_FRect at = {b.x + (b.w - tw) / 2, b.y + (b.h - th) / 2, static_cast<float>(tw), static_cast<float>(th)};
    SDL_RenderCopyF(r, touch.labels[i], nullptr, &at);
}

void DrawPad(SDL_Renderer* r) {
    const Box& p = touch.pad;
    float c = p.w / 2, cx = p.x + c, cy = p.y + c, a = p.w * 0.09f, in = p.w * 0.06f;
    FillCircle(r, cx, cy, c, Fill(false));
    SDL_Color on = {255, 200, 64, 230}, off = {255, 255, 255, 200};
    Triangle(r, {cx, p.y + in}, {cx - a, p.y + in + a * 1.2f}, {cx + a, p.y + in + a * 1.2f},
             touch.holders[KEY_UP] ? on : off);
    Triangle(r, {cx, p.y + p.w - in}, {cx - a, p.y + p.w - in - a * 1.2f}, {cx + a, p.y + p.w - in - a * 1.2f},
             touch.holders[KEY_DOWN] ? on : off);
    Triangle(r, {p.x + in, cy}, {p.x + in + a * 1.2f, cy - a}, {p.x + in + a * 1.2f, cy + a},
             touch.holders[KEY_LEFT] ? on : off);
    Triangle(r, {p.x + p.w - in, cy}, {p.x + p.w - in - a * 1.2f, cy - a}, {p.x + p.w - in - a * 1.2f, cy + a},
             touch.holders[KEY_RIGHT] ? on : off);
}

}  // namespace

void SdlTouchEvent(const SDL_TouchFingerEvent& e, Uint32 type) {
    // A touchpad's fingers move the pointer; only a screen's are the player's.
    SDL_TouchDeviceType device = SDL_GetTouchDeviceType(e.touchId);
    if (device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return;
    float x, y;
    Point(e.x, e.y, &x, &y);
    if (!touch.shown) {
        // The first finger shows the controls; it presses none of them,
        // which it could not see.
        if (type == SDL_FINGERDOWN) {
            touch.shown = 1;
            SdlMarkChanged();
        }
        return;
    }
    Finger* f = FindFinger(e.fingerId, type == SDL_FINGERDOWN);
    if (!f) return;
    if (type == SDL_FINGERUP) {
        SetFinger(f, nullptr, 0);
        f->used = 0;
        return;
    }
    int keys[MAX_HELD];
    SetFinger(f, keys, KeysAt(x, y, keys));
}

void SdlTouchReleaseFingers(void) { ReleaseFingers(); }

void SdlTouchHide(void) {
    if (!touch.shown) return;
    ReleaseFingers();
    touch.shown = 0;
    SdlMarkChanged();
}

int SdlTouchTakesMouse(const SDL_Event& e) {
    if (e.type != SDL_MOUSEMOTION && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return 0;
    bool motion = e.type == SDL_MOUSEMOTION;
    if ((motion ? e.motion.which : e.button.which) != SDL_TOUCH_MOUSEID || !touch.shown) return 0;
    float x, y;
    SDL_Window* window = SDL_RenderGetWindow(SdlRenderer());
    int ww = 0, wh = 0;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return 0;
    int ex = motion ? e.motion.x : e.button.x;
    int ey = motion ? e.motion.y : e.button.y;
    Point(static_cast<float>(ex) / ww, static_cast<float>(ey) / wh, &x, &y);
    bool on = OnControl(x, y);
    if (e.type == SDL_MOUSEBUTTONDOWN) touch.mouseOnControl = on;
    bool taken = on || touch.mouseOnControl;
    if (e.type == SDL_MOUSEBUTTONUP) touch.mouseOnControl = 0;
    return taken ? 1 : 0;
}

void SdlTouchBeginPump(void) {
    for (int k = 0; k < 256; ++k)
        if (touch.releaseAtPump[k]) touch.down[k] = 0;
    memset(touch.pressedThisPump, 0, sizeof touch.pressedThisPump);
    memset(touch.releaseAtPump, 0, sizeof touch.releaseAtPump);
}

const char* SdlTouchKeys(void) { return touch.down; }

void SdlTouchScreenKeys(const int* keys) {
    if (memcmp(keys, touch.screenKeys, sizeof touch.screenKeys) == 0) return;
    memcpy(touch.screenKeys, keys, sizeof touch.screenKeys);
    if (touch.shown) SdlMarkChanged();
}

int SdlTouchShown(void) { return touch.shown; }

void SdlTouchDraw(SDL_Renderer* r, int outputW, int outputH) {
    if (!touch.shown) return;
    if (outputW != touch.outputW || outputH != touch.outputH) Lay(outputW, outputH);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    DrawPad(r);
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        if (Hidden(i)) continue;
        const Box& b = touch.boxes[i];
        bool held = touch.holders[kControls[i].key] > 0;
        if (kControls[i].shape == SHAPE_FACE) {
            FillCircle(r, b.x + b.w / 2, b.y + b.h / 2, b.w / 2, Fill(held));
        } else {
            SDL_Color c = Fill(held);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_FRect box = {b.x, b.y, b.w, b.h};
            SDL_RenderFillRectF(r, &box);
        }
        DrawLabel(r, i, b);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
}

void SdlTouchReset(void) {
    for (SDL_Texture* t : touch.labels)
        if (t) SDL_DestroyTexture(t);
    touch = Touch{};
}
