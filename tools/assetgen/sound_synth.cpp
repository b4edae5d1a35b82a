/*
 * Renders notes into a shared sample buffer. For each sample, AddTone works out the current pitch,
 * turns a phase running from 0 to 1 into a wave level, scales that by gain and envelope, and
 * passes it to AddSample, which sums it in so overlapping notes mix. The buffer needs its final
 * length beforehand, because nothing here grows it.
 */
#include "sound_synth.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Smooths the two jumps of a square wave over one sample so high notes do
// not fold back into harsh alias tones.
double PolyBlep(double t, double dt) {
  // At t = 0 this gives -1, pulling a jump up to 1 back to its midpoint 0; by t = dt it has faded
  // to 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double EnvelopeLevel(const Envelope& e, double t, double gate) {
  auto held = [&e](double u) {
    if (u < e.attack) return u / e.attack;
    double d = u - e.attack;
    return e.sustain + (1.0 - e.sustain) * std::exp(-d / e.decay);
  };
  if (t < gate) return held(t);
  if (t >= gate + e.release) return 0.0;
  // Release starts from the level reached when the gate closes, even in mid-attack, so there is no
  // step. A release of 0 has already returned above and cannot divide by zero here.
  return held(gate) * (1.0 - (t - gate) / e.release);
}

double ToneHz(const Tone& tone, double t) {
  double glide = tone.glideSeconds > 0.0 ? tone.glideSeconds : tone.gateSeconds;
  double k = t >= glide ? 1.0 : t / glide;
  // Equal times give equal musical intervals: a glide from 440 to 880 Hz passes 622 Hz halfway,
  // not 660.
  double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, k);
  if (tone.vibratoSemis > 0.0 && t > tone.vibratoDelay) {
    double v = std::sin(2.0 * kPi * tone.vibratoHz * (t - tone.vibratoDelay));
    hz *= std::pow(2.0, tone.vibratoSemis * v / 12.0);
  }
  return hz;
}

}  // namespace

double NextNoise(Rng& rng) {
  uint32_t x = rng.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng.state = x;
  return (x >> 8) / double(1u << 23) - 1.0;
}

double MidiToHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

long SecondsToSamples(double seconds) { return std::lround(seconds * kSampleRate); }

void AddSample(Mix& mix, long index, double value) {
  long size = long(mix.samples.size());
  if (index < 0 || size == 0) return;
  if (index >= size) {
    if (!mix.wrap) return;
    index %= size;
  }
  mix.samples[size_t(index)] += float(value);
}

void AddTone(Mix& mix, long startSample, const Tone& tone) {
  const Envelope& env = tone.env;
  long count = SecondsToSamples(tone.gateSeconds + env.release);
  // Square waves with a narrow duty carry a large DC offset; remove it so
  // notes starting and stopping do not thump.
  double squareOffset = 2.0 * tone.duty - 1.0;
  // An xorshift state of 0 would stay 0 for ever, so seed 0 becomes 1.
  Rng rng = {tone.seed ? tone.seed : 1u};
  double phase = 0.0, held = NextNoise(rng), previous = 0.0;
  for (long i = 0; i < count; ++i) {
    double t = double(i) / kSampleRate;
    double dt = ToneHz(tone, t) / kSampleRate;
    double v = 0.0;
    switch (tone.wave) {
      case WAVE_SQUARE: {
        v = phase < tone.duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        double fall = phase - tone.duty;
        if (fall < 0.0) fall += 1.0;
        v -= PolyBlep(fall, dt);
        v -= squareOffset;
        break;
      }
      case WAVE_TRIANGLE: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
      case WAVE_SINE: v = std::sin(2.0 * kPi * phase); break;
      case WAVE_NOISE: v = held; break;
    }
    // Summing steps, rather than multiplying time by pitch, keeps the wave continuous while the
    // pitch moves.
    phase += dt;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      if (tone.wave == WAVE_NOISE) held = NextNoise(rng);
    }
    if (tone.wave == WAVE_NOISE && tone.brightNoise) {
      double d = (v - previous) * 0.5;
      previous = v;
      v = d;
    }
    AddSample(mix, startSample + i, v * tone.gain * EnvelopeLevel(env, t, tone.gateSeconds));
  }
}
