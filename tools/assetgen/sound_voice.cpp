#include "sound_voice.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One speech sound: three formants, and how much buzz (voicing), breath
// (aspiration, shaped by the formants) and hiss (frication, a band of noise)
// it has.
struct Phone {
  const char* name;
  double f1, f2, f3;
  double voicing, aspiration, frication;
  double hissHz, hissWidth;
};

const Phone kPhones[] = {
    {"_", 450, 1400, 2500, 0.0, 0.0, 0.0, 3000, 2000},    // closure, silence
    {"t", 400, 1600, 2600, 0.0, 0.0, 1.0, 4500, 3000},    // release burst of t
    {"h", 450, 800, 2500, 0.0, 0.8, 0.0, 3000, 2000},     // breath into the o
    {"o", 470, 820, 2500, 1.0, 0.0, 0.0, 3000, 2000},
    {"v", 260, 1200, 2300, 0.35, 0.0, 0.1, 5000, 3500},
    {"ae", 700, 1650, 2450, 1.0, 0.0, 0.0, 3000, 2000},
    {"k", 450, 1800, 2500, 0.0, 0.0, 1.0, 1900, 900},     // release burst of k
    {"kh", 500, 1700, 2450, 0.0, 0.5, 0.3, 2000, 1200},
    {"sh", 400, 1900, 2600, 0.0, 0.0, 0.7, 3000, 2200},
    {"uh", 620, 1200, 2450, 1.0, 0.0, 0.0, 3000, 2000},
    {"n", 250, 1600, 2600, 0.6, 0.0, 0.0, 3000, 2000},    // nasal murmur
};

// "TO-vak AC-tion": vowels start close to eighth notes at the title's tempo.
struct Segment {
  const char* phone;
  double ms;
  int syllable;
};

const Segment kCall[] = {
    {"_", 10, 0},  {"t", 12, 0},  {"h", 25, 0},  {"o", 165, 0},  {"v", 55, 1},   {"ae", 140, 1},
    {"_", 45, 1},  {"k", 15, 1},  {"kh", 15, 2}, {"ae", 160, 2}, {"_", 45, 2},   {"k", 12, 3},
    {"sh", 95, 3}, {"uh", 80, 3}, {"n", 190, 3}, {"_", 60, 3},
};

const Phone& FindPhone(const char* name) {
  for (const Phone& p : kPhones)
    if (std::strcmp(p.name, name) == 0) return p;
  return kPhones[0];
}

// Klatt's two-pole resonator: unity gain at 0 Hz, a peak at `hz`.
struct Resonator {
  double y1 = 0, y2 = 0;
  double Step(double x, double hz, double width) {
    double r = std::exp(-kPi * width / kSampleRate);
    double c = -r * r;
    double b = 2.0 * r * std::cos(2.0 * kPi * hz / kSampleRate);
    double a = 1.0 - b - c;
    double y = a * x + b * y1 + c * y2;
    y2 = y1, y1 = y;
    return y;
  }
};

// Band-pass with a peak gain of one, for the hiss of consonants.
struct BandPass {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x, double hz, double width) {
    double w = 2.0 * kPi * hz / kSampleRate;
    double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2.0 * (width / hz) * w / std::sin(w));
    double a0 = 1.0 + alpha;
    double y = (alpha * x - alpha * x2 + 2.0 * std::cos(w) * y1 - (1.0 - alpha) * y2) / a0;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

double Approach(double value, double target, double seconds) {
  return value + (target - value) * (1.0 - std::exp(-1.0 / (seconds * kSampleRate)));
}

// One speaker. Breath and buzz pass the formant cascade; hiss runs beside it.
void AddSpeaker(Mix& mix, long startSample, const double syllableHz[4], double gain, double pitchScale,
                uint32_t seed) {
  Resonator r1, r2, r3, r4;
  BandPass hiss;
  Rng rng = {seed};
  const Phone& first = FindPhone(kCall[0].phone);
  double f1 = first.f1, f2 = first.f2, f3 = first.f3, voicing = 0, breath = 0, fric = 0;
  double pitch = syllableHz[0] * pitchScale * 0.9, phase = 0;
  long at = startSample;
  double elapsed = 0, lastVoiced = 0;
  for (const Segment& seg : kCall) {
    const Phone& p = FindPhone(seg.phone);
    long count = std::lround(seg.ms / 1000.0 * kSampleRate);
    bool lastSyllable = seg.syllable == 3;
    for (long i = 0; i < count; ++i, ++at, elapsed += 1.0 / kSampleRate) {
      f1 = Approach(f1, p.f1, 0.012), f2 = Approach(f2, p.f2, 0.012), f3 = Approach(f3, p.f3, 0.012);
      voicing = Approach(voicing, p.voicing, 0.006);
      breath = Approach(breath, p.aspiration, 0.003);
      fric = Approach(fric, p.frication, 0.002);
      // A shout falls off at its end; the last syllable drops a third.
      double target = syllableHz[seg.syllable] * pitchScale;
      if (lastSyllable) target *= 1.0 - 0.16 * std::fmin(1.0, double(i) / count);
      pitch = Approach(pitch, target, 0.03);
      double hz = pitch * (1.0 + 0.012 * std::sin(2.0 * kPi * 5.5 * elapsed));
      double dt = hz / kSampleRate;
      // Band-limited sawtooth: the glottal buzz.
      double t = phase, blep = 0;
      if (t < dt) {
        double u = t / dt;
        blep = u + u - u * u - 1.0;
      } else if (t > 1.0 - dt) {
        double u = (t - 1.0) / dt;
        blep = u * u + u + u + 1.0;
      }
      double buzz = 2.0 * t - 1.0 - blep;
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
      double noise = NextNoise(rng);
      double source = buzz * voicing + noise * (breath + 0.04 * voicing);
      double voiced = r4.Step(r3.Step(r2.Step(r1.Step(source, f1, 80), f2, 100), f3, 140), 3500, 250);
      // Part of the lip radiation lift: brings up the second and third
      // formants, which carry the vowels' identity, without turning harsh.
      double lifted = voiced - 0.6 * lastVoiced;
      lastVoiced = voiced;
      double hissed = hiss.Step(noise, p.hissHz, p.hissWidth) * fric;
      AddSample(mix, at, gain * (0.4 * lifted + 0.9 * hissed));
    }
  }
}

}  // namespace

void AddNameCall(Mix& mix, long startSample, const double syllableHz[4], double gain) {
  // Two speakers, the second an octave down and a few milliseconds late, make
  // the call sound like a chant rather than one thin voice.
  AddSpeaker(mix, startSample, syllableHz, gain, 1.0, 0x1234567u);
  AddSpeaker(mix, startSample + SecondsToSamples(0.012), syllableHz, gain * 0.55, 0.5, 0x7654321u);
}
