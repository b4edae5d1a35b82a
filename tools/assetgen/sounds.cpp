/*
 * Renders a table of sounds to WAV files. Each entry gets a fresh mix from the song or effect
 * renderer, is scaled to its target peak as 16-bit samples, and is then written out. The first
 * failure stops the run, leaving the files already written in place.
 */
#include "sounds.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "sound_effects.h"
#include "sound_songs.h"
#include "sound_wav.h"

namespace {

// Each file comes from a song or an effect, normalised to its own peak:
// effects sit a few decibels above the music so they cut through it, and
// nothing comes near full scale.
struct SoundFile {
  const char* fileName;
  // When set, this is rendered and `effect` is ignored; otherwise `effect` must name the sound.
  const Song* song;
  const char* effect;
  double peakDb;
};

const SoundFile kSoundFiles[] = {
    {"music01.wav", &kStageMusic, nullptr, -9.0},
    {"titlecall1.wav", &kTitleTheme, nullptr, -4.0},
    {"titlecall2.wav", &kNameCallSting, nullptr, -4.0},
    {"clear.wav", &kClearFanfare, nullptr, -4.0},
    {"miss.wav", &kMissJingle, nullptr, -4.0},
    {"jump.wav", nullptr, "jump", -4.0},
    {"gun.wav", nullptr, "gun", -3.0},
    {"gun2.wav", nullptr, "gun2", -3.0},
    {"gun3.wav", nullptr, "gun3", -3.0},
    {"select.wav", nullptr, "select", -3.0},
    {"time1.wav", nullptr, "time1", -3.0},
    {"time2.wav", nullptr, "time2", -3.0},
    {"time3.wav", nullptr, "time3", -5.0},
};

bool ToPcm(const Mix& mix, double peakDb, std::vector<int16_t>& pcm, std::string& error) {
  double peak = 0.0;
  for (float s : mix.samples) peak = std::fmax(peak, std::fabs(s));
  // Silence has no peak to scale to, and would divide by zero below.
  if (peak == 0.0) {
    error = "renders as silence";
    return false;
  }
  // Maps the loudest sample to the target: -4 dB is a factor of 0.631, so the peak lands near
  // 20675. A peakDb above 0 would overflow int16_t.
  double scale = 32767.0 * std::pow(10.0, peakDb / 20.0) / peak;
  pcm.resize(mix.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(std::lround(mix.samples[i] * scale));
  return true;
}

}  // namespace

bool WriteAllSounds(const char* mediaDir) {
  for (const SoundFile& f : kSoundFiles) {
    Mix mix;
    std::vector<int16_t> pcm;
    std::string error;
    bool ok = f.song ? RenderSong(*f.song, mix, error) : RenderEffect(f.effect, mix, error);
    // Each step runs only if the one before succeeded, so `error` describes the first failure.
    ok = ok && ToPcm(mix, f.peakDb, pcm, error) &&
         WriteWavFile(std::string(mediaDir) + "/" + f.fileName, pcm, kSampleRate, error);
    if (!ok) {
      std::fprintf(stderr, "assetgen: %s: %s\n", f.fileName, error.c_str());
      return false;
    }
  }
  return true;
}
