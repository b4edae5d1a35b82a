// The committed sounds: format the mixer can take, sensible lengths, headroom,
// seamless loops and effects that sit above the music.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What ReadWav found. The samples may be used only when error is empty, so each test asserts that
// first.
struct Wav {
  int format = 0, channels = 0, sampleRate = 0, bits = 0;
  std::vector<int16_t> samples;  // first channel only
  std::string error;
};

// Builds the number from its last byte down, as WAV stores the lowest first: 22 56 in hex gives
// 0x5622, which is 22050. The caller must make sure the bytes are there.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
  return v;
}

Wav ReadWav(const std::string& path) {
  Wav wav;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    wav.error = path + ": not a RIFF WAVE file";
    return wav;
  }
  bool haveFormat = false, haveData = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Le(b, at + 4, 4);
    size_t body = at + 8;
    // Checked before any of the body is read, so the reads below stay within the file.
    if (body + size > b.size()) {
      wav.error = path + ": chunk runs past the end of the file";
      return wav;
    }
    // The last field read, the bits per sample, ends at byte 16 of the body, so a shorter chunk is
    // not taken as a format.
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      wav.format = int(Le(b, body, 2)), wav.channels = int(Le(b, body + 2, 2));
      wav.sampleRate = int(Le(b, body + 4, 4)), wav.bits = int(Le(b, body + 14, 2));
      haveFormat = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0 && haveFormat && wav.bits == 16 && wav.channels > 0) {
      // A frame holds one 16-bit sample for each channel, 4 bytes in stereo. Stepping by frames
      // picks out the first channel, and an incomplete frame at the end is dropped.
      size_t frame = size_t(2 * wav.channels);
      for (size_t i = 0; i + frame <= size; i += frame) wav.samples.push_back(int16_t(Le(b, body + i, 2)));
      haveData = true;
    }
    // RIFF pads chunks to an even length without counting the pad byte in the size: a body of 5
    // bytes takes up 6.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) wav.error = path + ": no format or no 16-bit data chunk";
  return wav;
}

struct SoundCase {
  const char* file;
  double minSeconds, maxSeconds;
  bool looped;
  bool effect;  // played over the music, so it must peak above it
};

const SoundCase kSounds[] = {
    {"music01.wav", 45.0, 180.0, true, false},
    {"titlecall1.wav", 4.0, 120.0, true, false},
    {"titlecall2.wav", 0.5, 30.0, false, false},
    {"clear.wav", 0.5, 2.999, false, false},
    {"miss.wav", 0.5, 3.999, false, false},
    {"jump.wav", 0.05, 1.0, false, true},
    {"gun.wav", 0.03, 1.0, false, true},
    {"gun2.wav", 0.03, 1.0, false, true},
    {"gun3.wav", 0.03, 1.5, false, true},
    {"select.wav", 0.03, 0.5, false, true},
    {"time1.wav", 0.03, 1.0, false, true},
    {"time2.wav", 0.03, 1.0, false, true},
    {"time3.wav", 0.2, 2.0, false, true},
};

// GoogleTest calls this to show the parameter, which gives the file's name instead of a dump of
// the struct's bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

// 32767 times 10^(-1/20) is about 29204; 20 dB down is a tenth, about 3277.
constexpr int kMinus1Dbfs = 29204;   // peak ceiling: headroom for the mixer
constexpr int kMinus20Dbfs = 3277;   // anything quieter is as good as missing

std::string MediaPath(const char* file) { return std::string(TOVAK_SOURCE_DIR) + "/media/" + file; }

int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

// Covers from up to but not including to. The range must not be empty, or this divides zero by
// zero.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

class SoundFileTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFileTest, IsPcm16AtAGameRateWithinItsLengthAndLevels) {
  const SoundCase& c = GetParam();
  Wav wav = ReadWav(MediaPath(c.file));
  ASSERT_EQ(wav.error, "");
  EXPECT_EQ(wav.format, 1) << "not PCM";
  EXPECT_EQ(wav.bits, 16);
  EXPECT_TRUE(wav.sampleRate == 22050 || wav.sampleRate == 44100) << wav.sampleRate;
  // Stops the test here on a rate of zero, before the division below.
  ASSERT_GT(wav.sampleRate, 0);
  // There is one sample for each frame, whatever the number of channels, so this is the true
  // length.
  double seconds = double(wav.samples.size()) / wav.sampleRate;
  EXPECT_GE(seconds, c.minSeconds);
  EXPECT_LE(seconds, c.maxSeconds);
  int peak = Peak(wav.samples);
  EXPECT_LE(peak, kMinus1Dbfs) << "no headroom, or clipped";
  EXPECT_GE(peak, kMinus20Dbfs) << "nearly silent";
}

TEST_P(SoundFileTest, LoopsRunThroughTheSeamAndOneShotsEndInSilence) {
  const SoundCase& c = GetParam();
  Wav wav = ReadWav(MediaPath(c.file));
  ASSERT_EQ(wav.error, "");
  const std::vector<int16_t>& s = wav.samples;
  // 110 samples at 22050 Hz, 220 at 44100 Hz.
  size_t window = size_t(wav.sampleRate / 200);  // 5 ms
  ASSERT_GT(s.size(), 2 * window + 2);
  if (!c.looped) {
    EXPECT_LE(std::abs(int(s.back())), 64) << "ends on a click";
    return;
  }
  // The music must run through the loop point: no trailing gap or fade
  // before it starts over.
  size_t edge = size_t(wav.sampleRate / 20);  // 50 ms
  double whole = Rms(s, 0, s.size());
  // A quarter of the whole track's level is about 12 dB below it.
  EXPECT_GE(Rms(s, 0, edge), whole / 4) << "starts too quietly to join the loop";
  EXPECT_GE(Rms(s, s.size() - edge, s.size()), whole / 4) << "gap or fade before the loop point";
  // Played in a loop the last sample is followed by the first: that step
  // must be no sharper than the waveform's own steps around it.
  int local = 0;
  // Finds the largest step between neighbouring samples in the first and the last 5 ms, which sets
  // the limit for the step across the seam.
  for (size_t i = 1; i < window; ++i) {
    local = std::max(local, std::abs(s[i] - s[i - 1]));
    local = std::max(local, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
  }
  EXPECT_LE(std::abs(s.front() - s.back()), local) << "audible jump at the loop point";
}

INSTANTIATE_TEST_SUITE_P(Media, SoundFileTest, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                           std::string name = info.param.file;
                           // Test names may not contain a dot, so the extension goes.
                           name = name.substr(0, name.find('.'));
                           return name;
                         });

TEST(SoundLevels, EveryEffectPeaksAboveTheMusic) {
  Wav music = ReadWav(MediaPath("music01.wav"));
  ASSERT_EQ(music.error, "");
  int musicPeak = Peak(music.samples);
  for (const SoundCase& c : kSounds) {
    if (!c.effect) continue;
    Wav wav = ReadWav(MediaPath(c.file));
    ASSERT_EQ(wav.error, "") << c.file;
    // 3 dB above, so a shot is heard over the loudest beat.
    EXPECT_GE(Peak(wav.samples), musicPeak * 1.41) << c.file;
  }
}

}  // namespace
