// Sounds on SDL2_mixer: each handle owns a reserved group of channels, its
// voices. Without an audio device every sound operation succeeds silently.
//
// LoadSound checks the file at once, so a bad one still stops start-up,
// but the mixer's own load (the music is most of start-up's sound time)
// runs on a worker thread behind the first frames. A play asked for before
// its sound is ready starts the moment the worker has it.
#include <SDL_mixer.h>
#include <cstdio>

#include "platform/common/platform_common.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"
#include "platform/sdl/sdl_internal.h"

namespace {

const int MAX_SOUNDS = 256;
const int DEFAULT_VOICES = 3;
const int MAX_VOICES = 16;
// The game's sounds are 22.05 kHz: a mixer at that rate takes them as they
// are, instead of resampling every one (the music most of all) at start-up.
const int MIX_RATE = 22050;
const int MIX_CHUNK_SAMPLES = 1024;  // about 23 ms: short enough for a shot

struct Sound {
    Mix_Chunk* chunk;     // null while silent or still loading
    int loading;          // handed to the worker, not yet collected
    int firstChannel;
    int voices;
    int pendingOnce;      // plays asked for while loading
    int pendingLoop;
    int volume;           // percent; applied to the chunk once it is there
};

// The worker's job list; with the loading state of the sounds, shared
// under `loader.lock`.
struct LoadJob {
    char path[1200];
};

struct Loader {
    SDL_Thread* thread;
    SDL_mutex* lock;
    SDL_cond* changed;  // a job queued, a job done, or stop
    int queued;         // jobs[0 .. queued-1] exist
    int stop;
};

Sound sounds[MAX_SOUNDS];
LoadJob jobs[MAX_SOUNDS];
Loader loader;
int soundCount;
int mixerOpen;
int channelCount;
int loaderHeld;  // a test holds the worker before its next job

int GroupTag(int handle) { return handle + 1; }

bool ValidSound(int handle) { return handle >= 0 && handle < soundCount; }

int MixerVolume(int percent) { return (percent * MIX_MAX_VOLUME + 50) / 100; }

int StartVoice(int handle, int loops) {
    const Sound& s = sounds[handle];
    int channel = Mix_GroupAvailable(GroupTag(handle));
    if (channel < 0) channel = Mix_GroupOldest(GroupTag(handle));
    if (channel < 0) channel = s.firstChannel;
    return Mix_PlayChannel(channel, s.chunk, loops) >= 0 ? 0 : -1;
}

// The mixer locks its own state: the plays that waited for a sound are
// started from the worker, as soon as the sound is there.
void Loaded(int handle, Mix_Chunk* chunk) {
    Sound& s = sounds[handle];
    s.chunk = chunk;  // a sound the mixer refused after its check passed stays silent
    s.loading = 0;
    if (chunk) Mix_VolumeChunk(chunk, MixerVolume(s.volume));
    if (chunk && s.pendingLoop) StartVoice(handle, -1);
    for (int i = 0; chunk && i < s.pendingOnce; ++i) StartVoice(handle, 0);
    s.pendingOnce = s.pendingLoop = 0;
}

int LoaderMain(void*) {
    // Behind the first frames, not in their way: on a busy machine the
    // title and its loop come first.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    SDL_LockMutex(loader.lock);
    for (int next = 0;;) {
        while ((next >= loader.queued || loaderHeld) && !loader.stop) SDL_CondWait(loader.changed, loader.lock);
        if (loader.stop) break;
        int handle = next++;
        SDL_UnlockMutex(loader.lock);
        Mix_Chunk* chunk = Mix_LoadWAV(jobs[handle].path);
        SDL_LockMutex(loader.lock);
        if (loader.stop) {
            if (chunk) Mix_FreeChunk(chunk);
            break;
        }
        Loaded(handle, chunk);
        SDL_CondBroadcast(loader.changed);
    }
    SDL_UnlockMutex(loader.lock);
    return 0;
}

bool StartLoader() {
    if (loader.thread) return true;
    loader.lock = SDL_CreateMutex();
    loader.changed = SDL_CreateCond();
    loader.queued = 0;
    loader.stop = 0;
    if (loader.lock && loader.changed) loader.thread = SDL_CreateThread(LoaderMain, "sound loader", nullptr);
    return loader.thread != nullptr;
}

// Ends the worker once the job in hand is done; jobs not begun are dropped.
void StopLoader() {
    if (!loader.thread) return;
    SDL_LockMutex(loader.lock);
    loader.stop = 1;
    SDL_CondBroadcast(loader.changed);
    SDL_UnlockMutex(loader.lock);
    SDL_WaitThread(loader.thread, nullptr);
    SDL_DestroyCond(loader.changed);
    SDL_DestroyMutex(loader.lock);
    loader = Loader();
}

// Holds the sounds' loading state still while the main thread reads it.
struct LoadingGuard {
    LoadingGuard() {
        if (loader.thread) SDL_LockMutex(loader.lock);
    }
    ~LoadingGuard() {
        if (loader.thread) SDL_UnlockMutex(loader.lock);
    }
};

void FinishLoading() {
    if (!loader.thread) return;
    SDL_LockMutex(loader.lock);
    while (loader.queued > 0 && sounds[loader.queued - 1].loading) SDL_CondWait(loader.changed, loader.lock);
    SDL_UnlockMutex(loader.lock);
}

}  // namespace

void SdlSoundStartup(void) {
    soundCount = 0;
    channelCount = 0;
    mixerOpen = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(MIX_RATE, MIX_DEFAULT_FORMAT, 2, MIX_CHUNK_SAMPLES) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Every channel belongs to some sound's voices; none is left for a
    // free-for-all play.
    Mix_AllocateChannels(0);
    mixerOpen = 1;
}

void SdlSoundShutdown(void) {
    StopLoader();
    loaderHeld = 0;
    if (mixerOpen) {
        Mix_HaltChannel(-1);
        for (int i = 0; i < soundCount; ++i)
            if (sounds[i].chunk) Mix_FreeChunk(sounds[i].chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    for (Sound& s : sounds) s = Sound();
    soundCount = 0;
    channelCount = 0;
    mixerOpen = 0;
}

int LoadSound(const char* file, int voices, int) {
    // The pictures come first: one that failed is named before any sound.
    if (SdlImagesSettle() != 0) return -1;
    if (!CheckSoundFile(file)) return -1;
    if (soundCount >= MAX_SOUNDS) {
        SetPlatformError("%s: too many sounds (at most %d)", file, MAX_SOUNDS);
        return -1;
    }
    int handle = soundCount;
    Sound& s = sounds[handle];
    s = Sound();
    s.volume = 100;
    s.voices = voices < 1 ? DEFAULT_VOICES : SDL_min(voices, MAX_VOICES);
    if (mixerOpen) {
        s.firstChannel = channelCount;
        channelCount += s.voices;
        Mix_AllocateChannels(channelCount);
        Mix_ReserveChannels(channelCount);
        Mix_GroupChannels(s.firstChannel, s.firstChannel + s.voices - 1, GroupTag(handle));
        char path[1200];
        ResolveGamePath(file, path, sizeof path);
        if (StartLoader()) {
            SDL_LockMutex(loader.lock);
            snprintf(jobs[handle].path, sizeof jobs[handle].path, "%s", path);
            loader.queued = handle + 1;
            s.loading = 1;
            SDL_CondBroadcast(loader.changed);
            SDL_UnlockMutex(loader.lock);
        } else {
            s.chunk = Mix_LoadWAV(path);  // no thread to spare: load it here
            if (!s.chunk) {
                SetPlatformError("%s: the mixer cannot load it (%s)", path, Mix_GetError());
                channelCount -= s.voices;
                return -1;
            }
        }
    }
    ++soundCount;
    return handle;
}

// Always from the start, on a free voice or else the one playing longest.
int PlaySound(int handle, int mode, int) {
    if (!ValidSound(handle)) return -1;
    LoadingGuard guard;
    Sound& s = sounds[handle];
    if (s.loading) {
        if (mode == PLAY_LOOP) s.pendingLoop = 1;
        else s.pendingOnce = SDL_min(s.pendingOnce + 1, s.voices - s.pendingLoop);
        return 0;
    }
    if (!s.chunk) return 0;
    return StartVoice(handle, mode == PLAY_LOOP ? -1 : 0);
}

int StopSound(int handle) {
    if (!ValidSound(handle)) return -1;
    LoadingGuard guard;
    sounds[handle].pendingOnce = sounds[handle].pendingLoop = 0;
    if (sounds[handle].chunk) Mix_HaltGroup(GroupTag(handle));
    return 0;
}

// The chunk's volume follows at once, so a voice already sounding changes
// too; a sound still loading takes it when the worker hands it over.
int SetSoundVolume(int handle, int percent) {
    if (!ValidSound(handle)) return -1;
    LoadingGuard guard;
    Sound& s = sounds[handle];
    s.volume = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    if (s.chunk) Mix_VolumeChunk(s.chunk, MixerVolume(s.volume));
    return 0;
}

int SdlMixerOpen(void) { return mixerOpen; }

void SdlHoldSoundLoader(int hold) {
    LoadingGuard guard;
    loaderHeld = hold;
    if (loader.thread) SDL_CondBroadcast(loader.changed);
}

int SdlSoundLoading(int handle) {
    LoadingGuard guard;
    return ValidSound(handle) && sounds[handle].loading;
}

int SdlSoundChunkVolume(int handle) {
    FinishLoading();
    if (!ValidSound(handle) || !sounds[handle].chunk) return -1;
    return Mix_VolumeChunk(sounds[handle].chunk, -1);
}

int SdlSoundVoicesPlaying(int handle) {
    FinishLoading();
    if (!ValidSound(handle) || !sounds[handle].chunk) return 0;
    int playing = 0;
    for (int i = 0; i < sounds[handle].voices; ++i) playing += Mix_Playing(sounds[handle].firstChannel + i) ? 1 : 0;
    return playing;
}
