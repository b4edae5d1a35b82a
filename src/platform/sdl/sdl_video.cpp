// The window, the renderer, the persistent back screen and the 60 Hz
// presentation clock.
#include <cstdio>
#include <initializer_list>
#include <ctime>
#include <sys/stat.h>

#include "platform/common/platform_common.h"
#include "platform/input/screen_keys.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"
#include "platform/sdl/sdl_internal.h"

namespace {

const int TARGET_HZ = 60;
// The game's per-frame tuning assumes 60 presentations a second; a display
// this close to it may keep its vsync, any other is paced by the clock.
const double VSYNC_TOLERANCE_HZ = 1.0;
const int VSYNC_WARMUP_PRESENTS = 3;
const int VSYNC_MEASURED_PRESENTS = 10;
// Behind by more than this many periods (a stall, a dragged window): start
// the clock again from now rather than rushing frames to catch up.
const int LATE_PERIODS = 4;
// With vsync kept, the clock stops this short of its slot and lets the
// display's own blank place the frame.
const double VSYNC_SLACK_MS = 2.0;

struct Settings {
    int windowed;
    int runWhenInactive;
    int wholePixelsOnly;
    int cursorWanted;  // a menu wants the pointer, whatever the mode
    char title[256];
};

struct Video {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* back;
    SDL_Texture* up;    // the back screen at `upStep` whole copies, for the smooth step down
    int upStep;
    SDL_Texture* kept;  // KeepScreenPicture's copy; null until the first
    // The window's size in the renderer's pixels, as last seen: with a
    // texture as the target, SDL answers that texture's size instead.
    int outputW, outputH;
    int started;
    int closed;
    int vsync;
    int changed;  // drawn on since the last presentation
    int drawnOn;  // something drawn since the last clear
    int pictureShown;  // a frame with something on it has been presented
    int blankLetThrough;  // the blank frame before the first picture did not wait
    double measuredHz;
    Uint64 frequency;
    Uint64 period;  // counter ticks per 1/60 s
    Uint64 next;    // the next slot; 0 until the first presentation
};

Settings settings = {1, 1, 0, 0, "Tovak Action"};
Video video;
int toldWhyOwnPrompt;  // once: the notice after the question fails for the same reason

Uint64 Now() { return SDL_GetPerformanceCounter(); }

// Sleeps until `deadline` on the performance counter: whole milliseconds
// with SDL_Delay, the last part with nanosleep. Never spins.
void SleepUntil(Uint64 deadline) {
    for (;;) {
        Uint64 now = Now();
        if (now >= deadline) return;
        double ms = static_cast<double>(deadline - now) * 1000.0 / static_cast<double>(video.frequency);
        if (ms > 2.0) {
            SDL_Delay(static_cast<Uint32>(ms - 1.0));
        } else {
            long ns = static_cast<long>(ms * 1e6);
            if (ns <= 0) return;
            timespec ts = {0, ns};
            nanosleep(&ts, nullptr);
        }
    }
}

void WaitForNextSlot() {
    Uint64 now = Now();
    // A slower game spaces its presentations out as its clock slows.
    Uint64 period = video.period * 100 / static_cast<Uint64>(GameSpeed());
    if (video.next == 0 || now > video.next + LATE_PERIODS * period) video.next = now;
    Uint64 deadline = video.next;
    if (video.vsync) {
        Uint64 slack = static_cast<Uint64>(VSYNC_SLACK_MS * static_cast<double>(video.frequency) / 1000.0);
        deadline = deadline > slack ? deadline - slack : 0;
    }
    SleepUntil(deadline);
    video.next += period;
}

// Without a graphics device the only OpenGL is a CPU rasteriser: it costs
// hundreds of milliseconds to start, ~90 MB of memory and more CPU per
// frame than SDL's own software renderer drawing straight to the window.
bool HasGraphicsDevice() {
    struct stat st;
    return stat("/dev/dri", &st) == 0 || stat("/dev/nvidia0", &st) == 0;
}

// Set as defaults: the player's own SDL environment variables still win.
void PreferSoftwareWithoutGpu() {
    if (HasGraphicsDevice()) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    const Uint32 wanted[] = {
        SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_TARGETTEXTURE,
        SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_SOFTWARE,
    };
    for (Uint32 flags : wanted) {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
        if (r) return r;
    }
    return nullptr;
}

// SDL's software renderer draws into the window's own surface, and that
// can wait for the display only when SDL backs it with an accelerated
// texture; otherwise its vsync flag promises nothing.
bool PresentCannotWait(const SDL_RendererInfo& info) {
    return SDL_strcmp(info.name, "software") == 0 &&
           !SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE);
}

// Presents a few blank frames and times them: vsync stays on only when the
// display really runs at 60 Hz. Where a present cannot wait for the
// display there is nothing to measure, and start-up is spared the frames.
void DecideVsync() {
    SDL_RendererInfo info;
    video.vsync = 0;
    video.measuredHz = 0;
    if (SDL_GetRendererInfo(video.renderer, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC)) return;
    if (PresentCannotWait(info)) {
        SDL_RenderSetVSync(video.renderer, 0);
        return;
    }
    SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, 255);
    Uint64 start = 0;
    for (int i = 0; i < VSYNC_WARMUP_PRESENTS + VSYNC_MEASURED_PRESENTS; ++i) {
        if (i == VSYNC_WARMUP_PRESENTS) start = Now();
        SDL_RenderClear(video.renderer);
        SDL_RenderPresent(video.renderer);
    }
    double seconds = static_cast<double>(Now() - start) / static_cast<double>(video.frequency);
    video.measuredHz = seconds > 0 ? VSYNC_MEASURED_PRESENTS / seconds : 1e9;
    if (video.measuredHz >= TARGET_HZ - VSYNC_TOLERANCE_HZ && video.measuredHz <= TARGET_HZ + VSYNC_TOLERANCE_HZ) {
        video.vsync = 1;
    } else if (SDL_RenderSetVSync(video.renderer, 0) != 0) {
        video.vsync = 0;  // the present still waits for the blank; the clock keeps the pace near 60
    }
}

SDL_Texture* MakeTarget(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    SDL_Texture* t = SDL_CreateTexture(video.renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    // Pictures drawn opaque leave their alpha in it; it must not show
    // through wherever it is copied.
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

void DropUp() {
    if (video.up) SDL_DestroyTexture(video.up);
    video.up = nullptr;
    video.upStep = 0;
}

// The picture copied up to `step` whole copies, nearest-neighbour; null
// when no texture that large can be made. In the window's own pixel
// format where it can be: SDL's software renderer then scales it down
// without converting every pixel (a third less time at 1920 x 1080).
SDL_Texture* SteppedUp(int step, SDL_Texture* picture, const SDL_Rect& where) {
    if (video.upStep != step) {
        DropUp();
        int w = BACK_SCREEN_WIDTH * step, h = BACK_SCREEN_HEIGHT * step;
        video.up = MakeTarget(w, h, SDL_GetWindowPixelFormat(video.window));
        if (!video.up) video.up = MakeTarget(w, h);
        if (!video.up) return nullptr;
        video.upStep = step;
    }
    SDL_SetRenderTarget(video.renderer, video.up);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_RenderCopy(video.renderer, picture, &where, nullptr);
    return video.up;
}

void ReadOutputSize() {
    SDL_GetRendererOutputSize(video.renderer, &video.outputW, &video.outputH);
}

void Present() {
    SDL_Rect where;
    SDL_Texture* source = SdlTileLayerPicture(&where);
    SDL_SetRenderTarget(video.renderer, nullptr);
    ReadOutputSize();
    SdlPictureFit fit = SdlCurrentFit();
    if (fit.smooth && fit.step > 1) {
        SDL_Texture* up = SteppedUp(fit.step, source, where);
        if (up) {
            source = up;
            where = {0, 0, BACK_SCREEN_WIDTH * fit.step, BACK_SCREEN_HEIGHT * fit.step};
        }  // otherwise smoothly from the picture itself: blurrier, still whole
        SDL_SetRenderTarget(video.renderer, nullptr);
    }
    // The bars; a picture that fills the window is copied opaque over every
    // pixel of it, and a software renderer would clear them all for nothing.
    bool fills = fit.dst.x <= 0 && fit.dst.y <= 0 && fit.dst.x + fit.dst.w >= video.outputW &&
                 fit.dst.y + fit.dst.h >= video.outputH;
    if (!fills) {
        SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, 255);
        SDL_RenderClear(video.renderer);
    }
    SDL_SetTextureScaleMode(source, fit.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(video.renderer, source, &where, &fit.dst);
    SdlTouchDraw(video.renderer, video.outputW, video.outputH);
    SDL_RenderPresent(video.renderer);
    SdlTileLayerAim();
}

// A player in full screen has no use for the pointer over the picture,
// unless a menu is open.
void ShowCursorForMode() {
    SDL_ShowCursor(settings.windowed || settings.cursorWanted ? SDL_ENABLE : SDL_DISABLE);
}

// Without a window manager nothing resizes a window that asks for desktop
// full screen: it must already cover the desktop itself.
void DesktopSize(int* w, int* h) {
    SDL_DisplayMode mode;
    int display = video.window ? SDL_GetWindowDisplayIndex(video.window) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        *w = mode.w;
        *h = mode.h;
    } else {
        *w = BACK_SCREEN_WIDTH;
        *h = BACK_SCREEN_HEIGHT;
    }
}

void CoverDesktop(SDL_Window* window) {
    int w, h;
    DesktopSize(&w, &h);
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, w, h);
}

// SDL falls back to an invisible window when no display can be reached;
// a player would see nothing and the game would never end. Tests choose
// such a driver on purpose through SDL_VIDEODRIVER.
bool InvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

bool InvisibleDriverByAccident() { return !SDL_getenv("SDL_VIDEODRIVER") && InvisibleDriver(); }

void Teardown() {
    SdlTextWaitEarly();
    SdlTileLayerShutdown();
    SdlMouseReset();
    SdlTouchReset();
    DropUp();
    if (video.kept) SDL_DestroyTexture(video.kept);
    if (video.back) SDL_DestroyTexture(video.back);
    if (video.renderer) SDL_DestroyRenderer(video.renderer);
    if (video.window) SDL_DestroyWindow(video.window);
    video = Video();
}

// The system's box, or the game's own window when that cannot be shown.
// -1 when neither could ask.
int ShowBox(const SDL_MessageBoxData& data, const SdlPromptButton* buttons, int escapeId) {
    // Before the start the video subsystem may not be up; the box needs it
    // on some drivers.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (InvisibleDriverByAccident()) return -1;  // no display: nowhere to ask
    const char* words[2 + 4] = {data.title, data.message};
    int wordCount = 2;
    for (int i = 0; i < data.numbuttons && wordCount < 6; ++i) words[wordCount++] = data.buttons[i].text;
    int id = -1;
    bool legible = SdlSystemBoxCanDraw(words, wordCount);
    if (legible && SDL_ShowMessageBox(&data, &id) == 0) return id;
    if (InvisibleDriver()) return -1;  // a window there could never be answered
    if (!toldWhyOwnPrompt++) {
        if (legible)
            fprintf(stderr, "tovak-action: the system's message box cannot be shown (%s); asking in the game's own window\n",
                    SDL_GetError());
        else
            fprintf(stderr, "tovak-action: the system's message box cannot draw these words in this locale (not UTF-8, "
                            "or no core font for them); asking in the game's own window\n");
    }
    return SdlAskInOwnWindow(data.title, data.message, buttons, data.numbuttons, escapeId);
}

}  // namespace

// ---- settings and prompts ----

void SetRunWhenInactive(int on) { settings.runWhenInactive = on ? 1 : 0; }

void SetWindowTitle(const char* title) {
    snprintf(settings.title, sizeof settings.title, "%s", title ? title : "");
    if (video.window) SDL_SetWindowTitle(video.window, settings.title);
}

void SetWindowedMode(int windowed) { settings.windowed = windowed ? 1 : 0; }

// The back screen is always 800 x 600 in 32-bit colour; the refresh rate
// is the clock's business, not the display's.
void SetScreenMode(int, int, int, int) {}

int AskYesNo(const char* caption, const char* text, const char* yes, const char* no) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
    };
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.title = caption;
    data.message = text;
    data.numbuttons = 2;
    data.buttons = buttons;
    const SdlPromptButton own[] = {{yes, 1}, {no, 0}};
    return ShowBox(data, own, 0) == 1 ? 1 : 0;
}

void ShowNotice(const char* caption, const char* text, const char* ok) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, ok},
    };
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = caption;
    data.message = text;
    data.numbuttons = 1;
    data.buttons = buttons;
    const SdlPromptButton own[] = {{ok, 0}};
    ShowBox(data, own, 0);
}

// ---- start and end ----

int StartLibrary(void) {
    if (video.started) return 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    PreferSoftwareWithoutGpu();
    // Full screen must not minimise when another window takes the focus,
    // and a pad keeps working then, when the game runs unfocused.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, settings.runWhenInactive ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SetPlatformError("SDL: cannot start the video (%s)", SDL_GetError());
        return -1;
    }
    if (InvisibleDriverByAccident()) {
        SetPlatformError("SDL: no display to open the window on (is DISPLAY set?)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return -1;
    }
    SdlTextStartEarly();  // while the window opens and the pictures load
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pads is fine

    video.frequency = SDL_GetPerformanceFrequency();
    video.period = video.frequency / TARGET_HZ;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    int width = BACK_SCREEN_WIDTH, height = BACK_SCREEN_HEIGHT;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (!settings.windowed) {
        DesktopSize(&width, &height);
        x = y = 0;
    }
    video.window = SDL_CreateWindow(settings.title, x, y, width, height, flags);
    if (!video.window) {
        SetPlatformError("SDL: cannot open the window (%s)", SDL_GetError());
        Teardown();
        return -1;
    }
    SdlSetWindowIcon(video.window);
    video.renderer = CreateRenderer(video.window);
    if (!video.renderer) {
        SetPlatformError("SDL: cannot create a renderer (%s)", SDL_GetError());
        Teardown();
        return -1;
    }
    DecideVsync();
    video.back = MakeTarget(BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT);
    if (!video.back) {
        SetPlatformError("SDL: cannot create the back screen (%s)", SDL_GetError());
        Teardown();
        return -1;
    }
    video.started = 1;
    ShowCursorForMode();
    SdlApplyScaling();
    SDL_SetRenderTarget(video.renderer, video.back);
    ClearScreen();
    SdlInputReset();
    // The start-up prompt may have eaten a pad's arrival: take one now.
    SdlInputTakeFirstPad();
    SdlSoundStartup();
    SdlSetWindowUp(1);
    return 0;
}

void EndLibrary(void) {
    SdlSetWindowUp(0);
    SdlSoundShutdown();
    SdlTextShutdown();
    SdlImagesShutdown();
    SdlInputReset();
    Teardown();
    SDL_Quit();
    CloseAllTextFiles();
}

void SelectBackScreen(void) {
    if (video.started) SdlTileLayerAim();
}

// ---- presentation ----

int ClearScreen(void) {
    if (!video.started) return -1;
    video.changed = 1;
    video.drawnOn = 0;
    SdlTileLayerClear();
    return 0;
}

// Each pass of the game presents the same finished frame twice; the second
// time the window already shows it, so only the wait is needed. That
// halves the copying on a machine without a GPU.
int FlipScreen(void) {
    if (SdlQuitRequested()) video.closed = 1;
    if (!video.started || video.closed) return -1;
    int screenKeys[SCREEN_KEYS_MAX];
    TakeScreenKeys(screenKeys);
    SdlTouchScreenKeys(screenKeys);
    if (video.changed) Present();
    video.changed = 0;
    // The first pass presents a blank frame before the title draws its
    // first picture; its slot paces nothing the player sees, so the title
    // shows a slot sooner when it does not wait. Only that one: blank
    // frames after it keep their pace.
    if (video.drawnOn) video.pictureShown = 1;
    if (!video.pictureShown && !video.blankLetThrough) {
        video.blankLetThrough = 1;
        return video.closed ? -1 : 0;
    }
    WaitForNextSlot();
    return video.closed ? -1 : 0;
}

// ---- for the other files ----

SDL_Renderer* SdlRenderer(void) { return video.started ? video.renderer : nullptr; }
SDL_Texture* SdlBackScreen(void) { return video.back; }
int SdlIsClosed(void) { return video.closed; }
void SdlMarkClosed(void) { video.closed = 1; }
void SdlMarkChanged(void) {
    video.changed = 1;
    video.drawnOn = 1;
}
void SdlBeginDraw(const SDL_Rect* area) {
    SdlTileLayerBeginDraw(area);
    video.changed = 1;
    video.drawnOn = 1;
}

void SdlToggleFullscreen(void) {
    if (!video.started) return;
    settings.windowed = !settings.windowed;
    if (settings.windowed) {
        SDL_SetWindowFullscreen(video.window, 0);
        SDL_SetWindowSize(video.window, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT);
        SDL_SetWindowPosition(video.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        CoverDesktop(video.window);
        SDL_SetWindowFullscreen(video.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    ShowCursorForMode();
    SdlApplyScaling();
    video.changed = 1;
}

// After the window changed size or the scaling changed: the size is read
// again, a step-up copy no longer used is let go, and the next
// presentation places the picture afresh.
void SdlApplyScaling(void) {
    if (!video.started) return;
    SDL_Texture* target = SDL_GetRenderTarget(video.renderer);
    SDL_SetRenderTarget(video.renderer, nullptr);
    ReadOutputSize();
    SDL_SetRenderTarget(video.renderer, target);
    SdlPictureFit fit = SdlCurrentFit();
    if (!(fit.smooth && fit.step == video.upStep)) DropUp();
    video.changed = 1;
}

void SdlOutputSize(int* w, int* h) {
    *w = video.outputW;
    *h = video.outputH;
}

SdlPictureFit SdlCurrentFit(void) { return SdlFitPicture(video.outputW, video.outputH, settings.wholePixelsOnly); }

// ---- beyond the start-up question ----

void SetPictureScaling(int wholePixelsOnly) {
    settings.wholePixelsOnly = wholePixelsOnly ? 1 : 0;
    SdlApplyScaling();
}

void ShowMouseCursor(int shown) {
    settings.cursorWanted = shown ? 1 : 0;
    if (video.started) ShowCursorForMode();
}

// Read, not drawn on: the tile layer need only be settled.
void KeepScreenPicture(void) {
    if (!video.started) return;
    SDL_Rect where;
    SDL_Texture* picture = SdlTileLayerPicture(&where);
    if (!video.kept) video.kept = MakeTarget(BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT);
    if (!video.kept) return;
    SDL_SetRenderTarget(video.renderer, video.kept);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_RenderCopy(video.renderer, picture, &where, nullptr);
    SdlTileLayerAim();
}

int DrawKeptPicture(int brightness) {
    if (!video.started || !video.kept) return -1;
    SDL_Rect whole = {0, 0, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT};
    SdlBeginDraw(&whole);
    Uint8 m = static_cast<Uint8>(SDL_clamp(brightness, 0, 100) * 255 / 100);
    SDL_SetTextureColorMod(video.kept, m, m, m);
    return SDL_RenderCopy(video.renderer, video.kept, nullptr, &whole) == 0 ? 0 : -1;
}

void SdlTargetsLost(void) {
    if (!video.started) return;
    SdlTileLayerTargetsLost();
    // What cannot be rebuilt shows as black: the pause menu's picture
    // becomes a plain dim rather than what the lost memory held.
    for (SDL_Texture* t : {SdlBackScreen(), video.kept}) {
        if (!t) continue;
        SDL_SetRenderTarget(video.renderer, t);
        SDL_RenderSetViewport(video.renderer, nullptr);
        SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, 255);
        SDL_RenderClear(video.renderer);
    }
    SdlTileLayerAim();
    SdlMarkChanged();
}

void SdlDeviceLost(void) {
    fprintf(stderr, "tovak-action: the graphics device was reset and every picture on it lost; the game ends\n");
    SdlMarkClosed();
}

SDL_Texture* SdlKeptPicture(void) { return video.kept; }

int RequestQuit(void) {
    SdlMarkClosed();  // as Alt+F4
    return 0;
}

// A window that loses the focus keeps the game running.
int TakePauseRequest(void) { return 0; }

// ---- inspection ----

int SdlReadBackScreen(unsigned* argb) {
    if (!video.started) return -1;
    SDL_Rect where;
    SDL_SetRenderTarget(video.renderer, SdlTileLayerPicture(&where));
    SDL_RenderSetViewport(video.renderer, nullptr);  // `where` is in the whole texture's pixels
    int rc = SDL_RenderReadPixels(video.renderer, &where, SDL_PIXELFORMAT_ARGB8888, argb, BACK_SCREEN_WIDTH * 4);
    SdlTileLayerAim();
    return rc == 0 ? 0 : -1;
}

int SdlVsyncKept(void) { return video.vsync; }
double SdlMeasuredRefreshHz(void) { return video.measuredHz; }
int SdlIsFullscreen(void) {
    return video.window && (SDL_GetWindowFlags(video.window) & SDL_WINDOW_FULLSCREEN) ? 1 : 0;
}
const char* SdlRendererName(void) {
    static SDL_RendererInfo info;
    if (!video.renderer || SDL_GetRendererInfo(video.renderer, &info) != 0) return "";
    return info.name;
}
