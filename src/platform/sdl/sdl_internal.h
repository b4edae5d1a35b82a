// What the files of the SDL platform tell each other. Each file keeps its
// own state; these are the few doors between them.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

const int BACK_SCREEN_WIDTH = 800;
const int BACK_SCREEN_HEIGHT = 600;

// sdl_video.cpp
SDL_Renderer* SdlRenderer(void);          // null before StartLibrary
SDL_Texture* SdlBackScreen(void);
int SdlIsClosed(void);
void SdlMarkClosed(void);
void SdlToggleFullscreen(void);
void SdlApplyScaling(void);               // after the window changed size
// Something was drawn on the back screen, or the window lost its picture:
// the next FlipScreen must really present.
void SdlMarkChanged(void);
// About to draw on the back screen within `area` (null: somewhere not
// known): settles the tile layer, marks the screen changed.
void SdlBeginDraw(const SDL_Rect* area);

// sdl_picture_fit.cpp: the picture in a window of w x h pixels. Filling,
// it takes the largest rectangle of its shape: nearest-neighbour up to
// `step` whole copies, then a smooth (linear) step down to `dst`. Whole
// pixels only, it takes the largest whole scale, or below one copy a
// plain nearest-neighbour fit.
struct SdlPictureFit {
    SDL_Rect dst;
    int step;    // whole-pixel scale of the first, nearest-neighbour step
    int smooth;  // the step to dst is linear
};
SdlPictureFit SdlFitPicture(int windowW, int windowH, int wholePixelsOnly);
// The back-screen pixel under a point of the window's pixels: 1, or 0 and
// (-1, -1) on a bar.
int SdlPicturePoint(const SdlPictureFit& fit, int wx, int wy, int* x, int* y);
// sdl_video.cpp: the window's size in the renderer's pixels, and where
// the picture lands in it now.
void SdlOutputSize(int* w, int* h);
SdlPictureFit SdlCurrentFit(void);

// sdl_signals.cpp: a quit signal arrived; before the window is up the
// watcher ends the process itself.
int SdlQuitRequested(void);
void SdlSetWindowUp(int up);

// sdl_prompt.cpp: the start-up question in a window of the game's own, for
// when the system's box cannot be shown. Buttons left to right; returns the
// id of the one chosen, or -1 when the window was closed or could not open.
struct SdlPromptButton {
    const char* label;
    int id;
};
int SdlAskInOwnWindow(const char* caption, const char* text, const SdlPromptButton* buttons, int count,
                      int escapeId);
// Where button `index` of `count` sits in the prompt window.
SDL_Rect SdlPromptButtonRect(int index, int count);

// sdl_box_fonts.cpp: whether the system's box can draw every one of these
// texts (on X11 it cannot outside a UTF-8 locale or without core fonts).
bool SdlSystemBoxCanDraw(const char* const* texts, int count);

// sdl_window_icon.cpp: set once, when the window is made.
void SdlSetWindowIcon(SDL_Window* window);

// sdl_events.cpp
void SdlHandleEvent(const SDL_Event& event);

// sdl_mouse.cpp: the pointer as the event pump last saw it.
void SdlMouseEvent(const SDL_Event& event);  // motion and buttons
void SdlMouseLeft(void);                     // the pointer left the window
void SdlMouseReleaseButtons(void);           // focus lost: nothing stays held
void SdlMouseReset(void);

// sdl_touch.cpp: the controls drawn for fingers on a touch screen, from
// the first finger until the next key or pad press.
void SdlTouchEvent(const SDL_TouchFingerEvent& event, Uint32 type);
void SdlTouchHide(void);
void SdlTouchReleaseFingers(void);      // focus lost: nothing stays held
// A mouse event SDL made of a finger on a control: not a click.
int SdlTouchTakesMouse(const SDL_Event& event);
void SdlTouchBeginPump(void);
const char* SdlTouchKeys(void);          // 256 keys, those the fingers hold
void SdlTouchScreenKeys(const int* keys);  // SCREEN_KEYS_MAX of them
int SdlTouchShown(void);
void SdlTouchDraw(SDL_Renderer* renderer, int outputW, int outputH);
void SdlTouchReset(void);                // before the renderer goes

// sdl_input.cpp
void SdlInputReset(void);                 // keys up, pad closed
void SdlInputBeginPump(void);            // before the events of one pump
void SdlInputKey(SDL_Scancode code, int down);
void SdlInputReleaseAllKeys(void);
void SdlInputDeviceAdded(int deviceIndex);
void SdlInputDeviceRemoved(SDL_JoystickID instance);
void SdlInputTakeFirstPad(void);          // when no pad is open yet
int SdlInputPadBits(void);
int SdlInputAnyDown(void);                // a key or a pad button

// sdl_keymap.cpp: the game's scan code for an SDL scancode, 0 if none.
int SdlGameScanCode(SDL_Scancode code);

// sdl_images.cpp
struct SdlImage {
    SDL_Texture* texture;
    SDL_Rect cell;                        // the part of the texture it shows
    int opaque;                           // no pixel of the cell is see-through
    // The part of the cell with any pixel not wholly transparent: drawn
    // with transparency, the rest would change nothing.
    SDL_Rect visible;
};
const SdlImage* SdlFindImage(int handle); // null for a bad handle
// Waits for the pictures whose pixels are still being decoded: -1, with
// the line of the first that failed, when any did.
int SdlImagesSettle(void);
void SdlImagesShutdown(void);

// sdl_tile_layer.cpp: the map's tiles kept on a tile screen wider than
// the window. The picture is either on the back screen or in a view of the
// tile screen; what draws or reads it asks this layer where.
void SdlTileLayerClear(void);             // ClearScreen: the clear may wait
// Takes an opaque grid cell drawn on a freshly cleared screen: 1 when
// collected (the caller draws nothing), 0 when the caller must draw it.
int SdlTileLayerTake(const SdlImage* img, int handle, int x, int y);
// Before anything else draws on the picture or reads it: the pending clear
// and the collected tiles are put down.
void SdlTileLayerSettle(void);
// The render target made the picture's screen again, its view included
// (switching targets loses the view).
void SdlTileLayerAim(void);
// About to draw within `area` (null: somewhere not known): settled, aimed,
// and the place noted, so the next grid puts back only that.
void SdlTileLayerBeginDraw(const SDL_Rect* area);
// The texture that holds the picture, and the 800 x 600 part of it.
SDL_Texture* SdlTileLayerPicture(SDL_Rect* where);
void SdlTileLayerShutdown(void);          // before the renderer goes
void SdlTileLayerTargetsLost(void);       // the renderer lost its targets' pixels
// The renderer lost what its render targets held (Direct3D 9 on a resize,
// for one): the tile screen is redrawn from the map, the back screen and
// the kept picture start black. A lost device takes every texture with
// it: the game says so in one line and ends as a close does.
void SdlTargetsLost(void);
void SdlDeviceLost(void);
SDL_Texture* SdlKeptPicture(void);        // tests: KeepScreenPicture's copy

// sdl_text.cpp
// Fontconfig's set-up begun on a thread of its own, once the display is
// there; waited for by the first font, or by a start that fails.
void SdlTextStartEarly(void);
void SdlTextWaitEarly(void);
void SdlTextShutdown(void);
// The game's face at `size` pixels, or a substitute; null when no font
// opens. The caller closes it.
TTF_Font* SdlOpenGameFace(int size);

// sdl_sound.cpp
void SdlSoundStartup(void);
void SdlSoundShutdown(void);
