// Sounds: voices per handle, loops, stops, and silence without a device.
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "platform/common/file_checks.h"
#include "platform/common/platform_common.h"
#include "sdl_test_support.h"

namespace {

// Matches any part of the last error, so a caller can pass the reason along with the file's name.
bool Names(const char* file) { return std::string(PlatformError()).find(file) != std::string::npos; }

// Low byte first, as WAV fields are stored; Put32 builds on this, so 0x12345678 comes out as 78 56
// 34 12.
void Put16(std::string* s, unsigned v) { *s += char(v & 0xFF), *s += char(v >> 8 & 0xFF); }
void Put32(std::string* s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// A WAV's header fields, each case changing one or two of a plain mono
// 16-bit file's.
struct WavShape {
    const char* name;
    unsigned tag, channels;
    uint32_t rate;
    // Written as given, even where it disagrees with the channels and bits; those mismatches are
    // what several cases are about.
    unsigned blockAlign, bits;
    uint32_t dataBytes;
    int riffShort;       // the RIFF length this many bytes short of the file's
    bool factChunk;      // a "fact" chunk between "fmt " and "data"
    bool dataFirst;      // "data" before "fmt "
    unsigned formatExtra;  // bytes after the 16 of "fmt "
};

// Builds each chunk as its own string, so that their order and presence can change without
// touching their contents. The lengths are derived from the shape, and only the RIFF length can be
// made wrong on purpose.
std::string WavBytes(const WavShape& w) {
    std::string fmt = "fmt ", data = "data", fact = "fact", body;
    Put32(&fmt, 16 + w.formatExtra);
    Put16(&fmt, w.tag), Put16(&fmt, w.channels), Put32(&fmt, w.rate);
    // The byte rate follows the block size, even a wrong one: 22050 with blocks of 2 gives 44100.
    Put32(&fmt, w.rate * w.blockAlign), Put16(&fmt, w.blockAlign), Put16(&fmt, w.bits);
    fmt.append(w.formatExtra, '\0');
    // The fact chunk counts frames, 100 / 2 = 50 for plain mono; the test for zero keeps a shape
    // without a block size from dividing by it.
    Put32(&fact, 4), Put32(&fact, w.blockAlign ? w.dataBytes / w.blockAlign : 0);
    Put32(&data, w.dataBytes);
    for (uint32_t i = 0; i < w.dataBytes; ++i) data += char(i * 37);
    // RIFF chunks are padded to an even length. The pad byte is not in the data chunk's own
    // length, but it does count towards the RIFF length below.
    if (w.dataBytes & 1) data += '\0';
    // With the data first, the fact chunk is left out whatever factChunk says.
    body = "WAVE" + (w.dataFirst ? data + fmt : fmt + (w.factChunk ? fact : "") + data);
    std::string file = "RIFF";
    // A plain 100-byte case has a body of 4 + 24 + 8 + 100 = 136 bytes, so riffShort 40 writes 96
    // and 112 writes 24. The bytes themselves all stay in the file. A riffShort above the body's
    // size would wrap round to a huge length.
    Put32(&file, uint32_t(body.size() - w.riffShort));
    return file + body;
}

// What SDL's own decoder makes of the bytes: true for samples.
bool SdlDecodesSamples(const std::string& bytes) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // SDL reads straight from the string's memory, so bytes must live until the load is done. The
    // 1 passed to the load makes SDL close the reader, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return false;
    SDL_FreeWAV(buf);
    // A file that loads but holds no samples counts as a refusal.
    return len > 0;
}

}  // namespace

TEST_F(SdlTest, EachSoundPlaysOnItsOwnThreeVoices) {
    // The library can start without an audio device, and then there are no voices to count, so the
    // test is skipped instead of failing.
    if (!SdlMixerOpen()) GTEST_SKIP() << "no dummy audio driver here";
    WriteWav(Path("long.wav"), 3.0);
    WriteWav(Path("other.wav"), 3.0);
    int a = LoadSound("long.wav", 3, -1);
    int b = LoadSound("other.wav", 3, -1);
    ASSERT_GE(a, 0) << PlatformError();
    ASSERT_GE(b, 0) << PlatformError();
    ASSERT_NE(a, b);
    // At three seconds long, the sounds should not end by themselves while their voices are being
    // counted.
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(PlaySound(a, PLAY_ONCE), 0);
        EXPECT_EQ(SdlSoundVoicesPlaying(a), i < 3 ? i : 3);  // the fourth cuts the oldest
    }
    EXPECT_EQ(SdlSoundVoicesPlaying(b), 0);
    ASSERT_EQ(PlaySound(b, PLAY_LOOP), 0);
    EXPECT_EQ(SdlSoundVoicesPlaying(b), 1);
    // Stopping one handle must leave the other's loop running, which the counts on both sides
    // check.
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
    // One file loaded twice: if both handles shared their voices, the loop would still show in the
    // count for once after the wait.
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
    // Each mixer value is percent * 128 / 100 to the nearest whole: 40 gives 51.2, so 51, and 99
    // gives 126.72, so 127. Percentages outside 0 to 100 are held to the nearer end.
    const struct {
        int percent, mixer;
    } cases[] = {{50, 64}, {40, 51}, {99, 127}, {0, 0}, {100, 128}, {-20, 0}, {250, 128}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetSoundVolume(loaded, c.percent), 0);
        EXPECT_EQ(SdlSoundChunkVolume(loaded), c.mixer) << c.percent << " %";
    }
    // Holding the loader keeps the next sound unloaded while its volume and play are asked for.
    // Without the hold, loading could finish first and the waiting path would go untested.
    SdlHoldSoundLoader(1);
    int waiting = LoadSound("blip.wav", 3, -1);
    ASSERT_GE(waiting, 0) << PlatformError();
    ASSERT_TRUE(SdlSoundLoading(waiting));
    EXPECT_EQ(SetSoundVolume(waiting, 25), 0);
    EXPECT_EQ(PlaySound(waiting, PLAY_LOOP), 0);
    SdlHoldSoundLoader(0);
    EXPECT_EQ(SdlSoundChunkVolume(waiting), 32);
    EXPECT_EQ(SdlSoundVoicesPlaying(waiting), 1);
    // Nothing was loaded after waiting, so the next number is expected to belong to no sound and
    // must be refused, as a negative one is.
    EXPECT_EQ(SetSoundVolume(waiting + 1, 50), -1);
    EXPECT_EQ(SetSoundVolume(-1, 50), -1);
}

TEST_F(SdlTest, BadSoundFilesAreRefusedByName) {
    // The RIFF and WAVE marks are in their right places, at bytes 0 and 8, so the refusal has to
    // come from what follows them.
    WriteFile(Path("bad.wav"), "RIFF....WAVEnot really");
    EXPECT_EQ(LoadSound("bad.wav", 3, -1), -1);
    EXPECT_TRUE(Names("bad.wav: not a WAV")) << PlatformError();
    // The name goes in with a backslash and must come back in the error with a forward slash.
    EXPECT_EQ(LoadSound("media\\gone.wav", 3, -1), -1);
    EXPECT_TRUE(Names("media/gone.wav: file not found")) << PlatformError();
}

TEST_F(SdlTest, WithoutAnAudioDeviceSoundsSucceedSilently) {
    const char* driver = getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the text getenv pointed to; afterwards driver
    // only tells whether the variable was set.
    std::string saved = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    // SetUp has already started the library with the earlier driver, so it must start again to
    // meet the missing one.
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
    // The environment outlives the test, and SetUp does not overwrite a driver already set, so the
    // missing one would otherwise carry over to later tests in this process.
    if (driver) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// The check takes a plain PCM file on its chunks alone, without decoding
// it; whatever it takes that way SDL must decode too, and every other
// shape gets the same verdict as from SDL's decoder.
TEST_F(SdlTest, SoundCheckAgreesWithTheDecoderOnEveryHeaderShape) {
    // The values follow WavShape's field order. The first two rows must stay in front, because the
    // checks at the end pick them by index.
    const WavShape shapes[] = {
        {"mono 16-bit", 1, 1, 22050, 2, 16, 100, 0, false, false, 0},
        {"stereo 16-bit", 1, 2, 44100, 4, 16, 100, 0, false, false, 0},
        {"mono 8-bit, odd length", 1, 1, 11025, 1, 8, 99, 0, false, false, 0},
        {"fmt with an extension size", 1, 1, 22050, 2, 16, 100, 0, false, false, 2},
        {"block too small for its samples", 1, 1, 22050, 1, 16, 100, 0, false, false, 0},
        {"block twice its samples", 1, 1, 22050, 4, 16, 100, 0, false, false, 0},
        {"block of three for 16-bit", 1, 1, 22050, 3, 16, 99, 0, false, false, 0},
        {"12-bit samples", 1, 1, 22050, 2, 12, 100, 0, false, false, 0},
        {"12-bit samples in blocks of one", 1, 1, 22050, 1, 12, 100, 0, false, false, 0},
        {"24-bit samples", 1, 1, 22050, 3, 24, 99, 0, false, false, 0},
        {"no channels", 1, 0, 22050, 2, 16, 100, 0, false, false, 0},
        {"three channels", 1, 3, 22050, 6, 16, 96, 0, false, false, 0},
        {"no sample rate", 1, 1, 0, 2, 16, 100, 0, false, false, 0},
        {"a part of a frame at the end", 1, 1, 22050, 2, 16, 101, 0, false, false, 0},
        {"no samples", 1, 1, 22050, 2, 16, 0, 0, false, false, 0},
        {"less than a frame", 1, 2, 22050, 4, 16, 2, 0, false, false, 0},
        {"RIFF length short of the file", 1, 1, 22050, 2, 16, 100, 40, false, false, 0},
        {"RIFF length ending before the data", 1, 1, 22050, 2, 16, 100, 112, false, false, 0},
        {"a fact chunk", 1, 1, 22050, 2, 16, 100, 0, true, false, 0},
        {"data before fmt", 1, 1, 22050, 2, 16, 100, 0, false, true, 0},
        {"float samples", 3, 1, 22050, 4, 32, 100, 0, false, false, 0},
        {"unknown format tag", 0x55, 1, 22050, 2, 16, 100, 0, false, false, 0},
    };
    for (const WavShape& w : shapes) {
        SCOPED_TRACE(w.name);
        std::string bytes = WavBytes(w);
        WriteFile(Path("shape.wav"), bytes);
        // No verdict is written in the table: the expected answer comes from the SDL the test runs
        // with, given the same bytes as the file.
        bool decodes = SdlDecodesSamples(bytes);
        EXPECT_EQ(CheckSoundFile("shape.wav"), decodes) << PlatformError();
        // This holds one way only: a shape that is not plain may still decode, but one taken as
        // plain must.
        if (WavIsPlainPcm(bytes)) {
            EXPECT_TRUE(decodes);
        }
    }
    // The shapes the shipped sounds have are the ones taken without a decode.
    EXPECT_TRUE(WavIsPlainPcm(WavBytes(shapes[0])));
    EXPECT_TRUE(WavIsPlainPcm(WavBytes(shapes[1])));
}
