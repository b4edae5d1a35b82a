// Definitions in the executable take the place of the shared libraries'
// for every call the platform code makes; each forwards to the library's
// own function, found with dlsym(RTLD_NEXT).
#include "startup_probes.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>

#include "bench_util.h"

namespace {

double seconds[PROBE_BUCKETS];
int calls[PROBE_BUCKETS];
// Per thread: the platform loads sounds on a thread of its own, whose
// calls must neither hide the main thread's nor be hidden by them.
thread_local int depth;
// Timed adds to seconds and calls under this lock, since calls on two threads can end together.
// Zero is its unlocked state, so it needs no set-up.
SDL_SpinLock sumLock;
void (*presentHook)(double);
int presentBucket = PROBE_VSYNC_PROBE;
SDL_threadID mainThread;

// RTLD_NEXT looks past the executable to the libraries after it; an ordinary lookup could find the
// wrapper of the same name, which would then call itself without end. With nothing to forward to
// there is no result to hand back, so the run stops.
void* Real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        fprintf(stderr, "bench_startup: no %s to forward to\n", name);
        abort();
    }
    return f;
}

// Times one forwarded call; nested wrapped calls count in the outer one.
template <typename Fn, typename... Args>
auto Timed(int bucket, Fn fn, Args... args) -> decltype(fn(args...)) {
    // The destructor does the adding, so one body serves functions with a result and void ones,
    // and the clock stops only after fn has returned.
    struct Scope {
        int bucket;
        double start;
        bool outer;
        ~Scope() {
            --depth;
            if (outer) {
                double spent = WallSeconds() - start;
                SDL_AtomicLock(&sumLock);
                seconds[bucket] += spent;
                ++calls[bucket];
                SDL_AtomicUnlock(&sumLock);
            }
        }
    } scope = {bucket, WallSeconds(), depth == 0};
    // Raised only after scope has read depth. If a forwarded Mix_LoadWAV_RW calls SDL_LoadWAV_RW,
    // the inner wrapper finds depth 1 and adds nothing, so the time lands once, in
    // PROBE_WAV_MIXER.
    ++depth;
    return fn(args...);
}

// The static is filled on the wrapper's first call and kept. The lookup comes before any clock
// starts, so it is not counted.
#define FORWARD(name) static auto real = reinterpret_cast<decltype(&name)>(Real(#name))

}  // namespace

double ProbeSeconds(int bucket) { return seconds[bucket]; }
bool ProbeOnMainThread(int bucket) { return bucket != PROBE_WAV_MIXER && bucket != PROBE_PNG_HELPER; }
int ProbeCalls(int bucket) { return calls[bucket]; }
// Must run before start-up decodes pictures: until mainThread is set, png_read_image counts the
// main thread's decoding under PROBE_PNG_HELPER.
void SetPresentHook(void (*hook)(double)) {
    presentHook = hook;
    mainThread = SDL_ThreadID();
}
void ProbeStartUpDone(void) { presentBucket = PROBE_PRESENT; }

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
    FORWARD(SDL_InitSubSystem);
    // Audio is tested first, so one call with SDL_INIT_AUDIO | SDL_INIT_VIDEO counts wholly as
    // audio; flags with neither audio nor controller fall to PROBE_VIDEO_INIT.
    int bucket = flags & SDL_INIT_AUDIO        ? PROBE_AUDIO_INIT
                 : flags & SDL_INIT_GAMECONTROLLER ? PROBE_PAD_INIT
                                                   : PROBE_VIDEO_INIT;
    return Timed(bucket, real, flags);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    FORWARD(SDL_CreateWindow);
    return Timed(PROBE_WINDOW, real, title, x, y, w, h, flags);
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    FORWARD(SDL_CreateRenderer);
    return Timed(PROBE_RENDERER, real, window, index, flags);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    FORWARD(SDL_RenderPresent);
    // Timed by hand because the hook is given the same end time that closes the measurement. The
    // hook runs after that reading, so its own work is not in this present's time.
    double start = WallSeconds();
    ++depth;
    real(renderer);
    --depth;
    double end = WallSeconds();
    if (depth == 0) {
        seconds[presentBucket] += end - start;
        ++calls[presentBucket];
    }
    if (presentHook) presentHook(end);
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    FORWARD(Mix_OpenAudio);
    return Timed(PROBE_AUDIO_OPEN, real, frequency, format, channels, chunksize);
}

void png_read_info(png_structrp png, png_inforp info) {
    FORWARD(png_read_info);
    Timed(PROBE_PNG, real, png, info);
}

void png_read_image(png_structrp png, png_bytepp rows) {
    FORWARD(png_read_image);
    // Only this call is split by thread; png_read_info goes to PROBE_PNG whichever thread makes
    // it.
    Timed(SDL_ThreadID() == mainThread ? PROBE_PNG : PROBE_PNG_HELPER, real, png, rows);
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    FORWARD(SDL_CreateTextureFromSurface);
    return Timed(PROBE_TEXTURE, real, renderer, surface);
}

SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** buf, Uint32* len) {
    FORWARD(SDL_LoadWAV_RW);
    return Timed(PROBE_WAV_CHECK, real, src, freesrc, spec, buf, len);
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    FORWARD(Mix_LoadWAV_RW);
    return Timed(PROBE_WAV_MIXER, real, src, freesrc);
}

FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind) {
    FORWARD(FcConfigSubstitute);
    return Timed(PROBE_FONTCONFIG, real, config, p, kind);
}

FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result) {
    FORWARD(FcFontMatch);
    return Timed(PROBE_FONTCONFIG, real, config, p, result);
}

int TTF_Init(void) {
    FORWARD(TTF_Init);
    return Timed(PROBE_FONT_OPEN, real);
}

TTF_Font* TTF_OpenFontIndex(const char* file, int ptsize, long index) {
    FORWARD(TTF_OpenFontIndex);
    return Timed(PROBE_FONT_OPEN, real, file, ptsize, index);
}

// Shares the bucket with TTF_Init and the opens, so its count is not a number of fonts: one of
// each makes 3.
int TTF_SetFontSize(TTF_Font* font, int ptsize) {
    FORWARD(TTF_SetFontSize);
    return Timed(PROBE_FONT_OPEN, real, font, ptsize);
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    FORWARD(TTF_RenderUTF8_Blended);
    return Timed(PROBE_TEXT, real, font, text, fg);
}

SDL_Surface* TTF_RenderUTF8_Solid(TTF_Font* font, const char* text, SDL_Color fg) {
    FORWARD(TTF_RenderUTF8_Solid);
    return Timed(PROBE_TEXT, real, font, text, fg);
}

}  // extern "C"
