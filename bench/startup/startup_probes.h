// Where start-up time goes: the SDL, image, mixer, font and fontconfig
// calls the platform makes are wrapped in the benchmark executable and
// their wall time summed per bucket (outermost call only).
#pragma once

enum ProbeBucket {
    PROBE_VIDEO_INIT,    // SDL_InitSubSystem of video and events
    PROBE_PAD_INIT,      // SDL_InitSubSystem of game controllers
    PROBE_AUDIO_INIT,    // SDL_InitSubSystem of audio
    PROBE_WINDOW,        // SDL_CreateWindow
    PROBE_RENDERER,      // SDL_CreateRenderer
    PROBE_VSYNC_PROBE,   // SDL_RenderPresent during start-up: the refresh measurement
    PROBE_PRESENT,       // SDL_RenderPresent after start-up: the frames
    PROBE_AUDIO_OPEN,    // Mix_OpenAudio
    PROBE_PNG,           // png_read_info, png_read_image: decoding the pictures
    PROBE_PNG_HELPER,    // png_read_image on the platform's picture decoder thread
    PROBE_TEXTURE,       // SDL_CreateTextureFromSurface
    PROBE_WAV_CHECK,     // SDL_LoadWAV_RW: the check that a sound decodes
    PROBE_WAV_MIXER,     // Mix_LoadWAV_RW: the mixer's own load, on the platform's loader thread
    PROBE_FONTCONFIG,    // FcConfigSubstitute, FcFontMatch (config and caches)
    PROBE_FONT_OPEN,     // TTF_Init, TTF_OpenFontIndex, TTF_SetFontSize
    PROBE_TEXT,          // TTF_RenderUTF8_*: rasterising text
    PROBE_BUCKETS
};

extern const char* const PROBE_NAMES[PROBE_BUCKETS];

double ProbeSeconds(int bucket);
// False for the calls the platform makes on a thread of its own.
bool ProbeOnMainThread(int bucket);
int ProbeCalls(int bucket);

// Called after each real presentation, with its time; set from the main
// thread, which it names as such.
void SetPresentHook(void (*hook)(double wallSeconds));
// Presentations from now on are frames, no longer part of start-up.
void ProbeStartUpDone(void);
