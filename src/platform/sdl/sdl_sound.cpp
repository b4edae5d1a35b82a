// Sounds on SDL2_mixer: each handle owns a reserved group of channels, its
// voices. Without an audio device every sound operation succeeds silently.
#include <SDL_mixer.h>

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
    Mix_Chunk* chunk;     // null while silent
    int firstChannel;
    int voices;
};

Sound sounds[MAX_SOUNDS];
int soundCount;
int mixerOpen;
int channelCount;

int GroupTag(int handle) { return handle + 1; }

bool ValidSound(int handle) { return handle >= 0 && handle < soundCount; }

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
    if (!CheckSoundFile(file)) return -1;
    if (soundCount >= MAX_SOUNDS) {
        SetPlatformError("%s: too many sounds (at most %d)", file, MAX_SOUNDS);
        return -1;
    }
    int handle = soundCount;
    Sound& s = sounds[handle];
    s = Sound();
    s.voices = voices < 1 ? DEFAULT_VOICES : SDL_min(voices, MAX_VOICES);
    if (mixerOpen) {
        char path[1200];
        ResolveGamePath(file, path, sizeof path);
        s.chunk = Mix_LoadWAV(path);
        if (!s.chunk) {
            SetPlatformError("%s: the mixer cannot load it (%s)", path, Mix_GetError());
            return -1;
        }
        s.firstChannel = channelCount;
        channelCount += s.voices;
        Mix_AllocateChannels(channelCount);
        Mix_ReserveChannels(channelCount);
        Mix_GroupChannels(s.firstChannel, s.firstChannel + s.voices - 1, GroupTag(handle));
    }
    ++soundCount;
    return handle;
}

// Always from the start, on a free voice or else the one playing longest.
int PlaySound(int handle, int mode, int) {
    if (!ValidSound(handle)) return -1;
    const Sound& s = sounds[handle];
    if (!s.chunk) return 0;
    int channel = Mix_GroupAvailable(GroupTag(handle));
    if (channel < 0) channel = Mix_GroupOldest(GroupTag(handle));
    if (channel < 0) channel = s.firstChannel;
    int loops = mode == PLAY_LOOP ? -1 : 0;
    return Mix_PlayChannel(channel, s.chunk, loops) >= 0 ? 0 : -1;
}

int StopSound(int handle) {
    if (!ValidSound(handle)) return -1;
    if (sounds[handle].chunk) Mix_HaltGroup(GroupTag(handle));
    return 0;
}

int SdlMixerOpen(void) { return mixerOpen; }

int SdlSoundVoicesPlaying(int handle) {
    if (!ValidSound(handle) || !sounds[handle].chunk) return 0;
    int playing = 0;
    for (int i = 0; i < sounds[handle].voices; ++i) playing += Mix_Playing(sounds[handle].firstChannel + i) ? 1 : 0;
    return playing;
}
