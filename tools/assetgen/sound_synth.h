#pragma once
// Chip-style voices and envelopes that every generated sound is built from.

#include <cstdint>
#include <vector>

// Every sound is written mono at this rate: small files, and the game's
// mixer resamples anyway.
constexpr int kSampleRate = 22050;

enum Wave { WAVE_SQUARE, WAVE_TRIANGLE, WAVE_NOISE, WAVE_SINE };

// Times in seconds. Decay is a time constant: percussive sounds (sustain 0)
// fade exponentially for as long as the gate is open.
struct Envelope {
  double attack;
  double decay;
  double sustain;
  double release;
};

struct Tone {
  Wave wave = WAVE_SQUARE;
  double duty = 0.5;          // square only
  double startHz = 440.0;     // for noise: how often a new random level is drawn
  double endHz = 440.0;       // pitch glides exponentially from start to end
  double glideSeconds = 0.0;  // 0: the glide lasts the whole gate
  double gateSeconds = 0.1;
  Envelope env = {0.002, 0.1, 1.0, 0.02};
  double gain = 1.0;
  double vibratoSemis = 0.0;
  double vibratoHz = 0.0;
  double vibratoDelay = 0.0;
  uint32_t seed = 1;          // noise: fixed seeds keep the output identical run to run
  bool brightNoise = false;   // noise: first difference, for hats and hiss
};

// A render target. A looped sound wraps: whatever rings past the end is
// added at the start, so the last sample flows into the first.
struct Mix {
  std::vector<float> samples;
  bool wrap = false;
};

// Small xorshift generator; rand() differs between C libraries.
struct Rng {
  uint32_t state;
};
double NextNoise(Rng& rng);  // uniform in [-1, 1]

double MidiToHz(double midiNote);
long SecondsToSamples(double seconds);
void AddSample(Mix& mix, long index, double value);
void AddTone(Mix& mix, long startSample, const Tone& tone);
