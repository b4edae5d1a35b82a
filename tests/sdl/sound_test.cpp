// Sounds: voices per handle, loops, stops, and silence without a device.
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "sdl_test_support.h"

namespace {

bool Names(const char* file) { return std::string(PlatformError()).find(file) != std::string::npos; }

}  // namespace

TEST_F(SdlTest, EachSoundPlaysOnItsOwnThreeVoices) {
    if (!SdlMixerOpen()) GTEST_SKIP() << "no dummy audio driver here";
    WriteWav(Path("long.wav"), 3.0);
    WriteWav(Path("other.wav"), 3.0);
    int a = LoadSound("long.wav", 3, -1);
    int b = LoadSound("other.wav", 3, -1);
    ASSERT_GE(a, 0) << PlatformError();
    ASSERT_GE(b, 0) << PlatformError();
    ASSERT_NE(a, b);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(PlaySound(a, PLAY_ONCE), 0);
        EXPECT_EQ(SdlSoundVoicesPlaying(a), i < 3 ? i : 3);  // the fourth cuts the oldest
    }
    EXPECT_EQ(SdlSoundVoicesPlaying(b), 0);
    ASSERT_EQ(PlaySound(b, PLAY_LOOP), 0);
    EXPECT_EQ(SdlSoundVoicesPlaying(b), 1);
    EXPECT_EQ(StopSound(a), 0);
    EXPECT_EQ(SdlSoundVoicesPlaying(a), 0);
    EXPECT_EQ(SdlSoundVoicesPlaying(b), 1);
    EXPECT_EQ(StopSound(b), 0);
    EXPECT_EQ(SdlSoundVoicesPlaying(b), 0);
    EXPECT_EQ(PlaySound(99, PLAY_ONCE), -1);
}

TEST_F(SdlTest, LoopRepeatsUntilStoppedAndOnceEnds) {
    if (!SdlMixerOpen()) GTEST_SKIP() << "no dummy audio driver here";
    WriteWav(Path("blip.wav"), 0.05);
    int loop = LoadSound("blip.wav", 3, -1);
    int once = LoadSound("blip.wav", 3, -1);
    ASSERT_GE(loop, 0) << PlatformError();
    ASSERT_EQ(PlaySound(loop, PLAY_LOOP), 0);
    ASSERT_EQ(PlaySound(once, PLAY_ONCE), 0);
    SDL_Delay(1000);  // twenty times the sound's length
    EXPECT_EQ(SdlSoundVoicesPlaying(loop), 1);
    EXPECT_EQ(SdlSoundVoicesPlaying(once), 0);
    StopSound(loop);
    EXPECT_EQ(SdlSoundVoicesPlaying(loop), 0);
}

// Percent of the mixer's full volume, rounded; a sound still on the
// loader's list (its plays waiting) takes its volume once it is loaded.
TEST_F(SdlTest, VolumeGoesOnTheSoundEvenBeforeItIsLoaded) {
    if (!SdlMixerOpen()) GTEST_SKIP() << "no dummy audio driver here";
    WriteWav(Path("blip.wav"), 0.5);
    int loaded = LoadSound("blip.wav", 3, -1);
    ASSERT_GE(loaded, 0) << PlatformError();
    EXPECT_EQ(SdlSoundChunkVolume(loaded), MIX_MAX_VOLUME) << "full volume unless set";
    const struct {
        int percent, mixer;
    } cases[] = {{50, 64}, {40, 51}, {99, 127}, {0, 0}, {100, 128}, {-20, 0}, {250, 128}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetSoundVolume(loaded, c.percent), 0);
        EXPECT_EQ(SdlSoundChunkVolume(loaded), c.mixer) << c.percent << " %";
    }
    SdlHoldSoundLoader(1);
    int waiting = LoadSound("blip.wav", 3, -1);
    ASSERT_GE(waiting, 0) << PlatformError();
    ASSERT_TRUE(SdlSoundLoading(waiting));
    EXPECT_EQ(SetSoundVolume(waiting, 25), 0);
    EXPECT_EQ(PlaySound(waiting, PLAY_LOOP), 0);
    SdlHoldSoundLoader(0);
    EXPECT_EQ(SdlSoundChunkVolume(waiting), 32);
    EXPECT_EQ(SdlSoundVoicesPlaying(waiting), 1);
    EXPECT_EQ(SetSoundVolume(waiting + 1, 50), -1);
    EXPECT_EQ(SetSoundVolume(-1, 50), -1);
}

TEST_F(SdlTest, BadSoundFilesAreRefusedByName) {
    WriteFile(Path("bad.wav"), "RIFF....WAVEnot really");
    EXPECT_EQ(LoadSound("bad.wav", 3, -1), -1);
    EXPECT_TRUE(Names("bad.wav: not a WAV")) << PlatformError();
    EXPECT_EQ(LoadSound("media\\gone.wav", 3, -1), -1);
    EXPECT_TRUE(Names("media/gone.wav: file not found")) << PlatformError();
}

TEST_F(SdlTest, WithoutAnAudioDeviceSoundsSucceedSilently) {
    const char* driver = getenv("SDL_AUDIODRIVER");
    std::string saved = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    Restart();
    EXPECT_EQ(SdlMixerOpen(), 0);
    WriteWav(Path("ok.wav"), 0.1);
    WriteFile(Path("bad.wav"), "nothing");
    int h = LoadSound("ok.wav", 3, -1);
    ASSERT_GE(h, 0) << PlatformError();
    EXPECT_EQ(PlaySound(h, PLAY_LOOP), 0);
    EXPECT_EQ(PlaySound(h, PLAY_ONCE), 0);
    EXPECT_EQ(StopSound(h), 0);
    EXPECT_EQ(SetSoundVolume(h, 50), 0);
    EXPECT_EQ(LoadSound("bad.wav", 3, -1), -1);  // still checked
    EXPECT_TRUE(Names("bad.wav")) << PlatformError();
    if (driver) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
