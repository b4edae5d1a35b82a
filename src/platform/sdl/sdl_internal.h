// What the files of the SDL platform tell each other. Each file keeps its
// own state; these are the few doors between them.
#pragma once
#include <SDL.h>

const int BACK_SCREEN_WIDTH = 800;
const int BACK_SCREEN_HEIGHT = 600;

// sdl_video.cpp
SDL_Renderer* SdlRenderer(void);          // null before StartLibrary
int SdlIsClosed(void);
void SdlMarkClosed(void);
void SdlToggleFullscreen(void);
void SdlApplyScaling(void);               // after the window changed size
// Something was drawn on the back screen, or the window lost its picture:
// the next FlipScreen must really present.
void SdlMarkChanged(void);

// sdl_window_icon.cpp: set once, when the window is made.
void SdlSetWindowIcon(SDL_Window* window);

// sdl_events.cpp
void SdlHandleEvent(const SDL_Event& event);

// sdl_input.cpp
void SdlInputReset(void);                 // keys up, pad closed
void SdlInputBeginPump(void);            // before the events of one pump
void SdlInputKey(SDL_Scancode code, int down);
void SdlInputReleaseAllKeys(void);
void SdlInputDeviceAdded(int deviceIndex);
void SdlInputDeviceRemoved(SDL_JoystickID instance);
int SdlInputPadBits(void);
int SdlInputAnyDown(void);                // a key or a pad button

// sdl_keymap.cpp: the game's scan code for an SDL scancode, 0 if none.
int SdlGameScanCode(SDL_Scancode code);

// sdl_images.cpp
struct SdlImage {
    SDL_Texture* texture;
    SDL_Rect cell;                        // the part of the texture it shows
};
const SdlImage* SdlFindImage(int handle); // null for a bad handle
void SdlImagesShutdown(void);

// sdl_text.cpp
void SdlTextShutdown(void);

// sdl_sound.cpp
void SdlSoundStartup(void);
void SdlSoundShutdown(void);
