#include "sound_effects.h"

#include <algorithm>
#include <cstring>

namespace {

Tone Square(double duty, double fromHz, double toHz, double gate, Envelope env, double gain) {
  Tone t;
  t.wave = WAVE_SQUARE, t.duty = duty, t.startHz = fromHz, t.endHz = toHz;
  t.gateSeconds = gate, t.env = env, t.gain = gain;
  return t;
}

Tone Triangle(double fromHz, double toHz, double gate, Envelope env, double gain) {
  Tone t = Square(0.5, fromHz, toHz, gate, env, gain);
  t.wave = WAVE_TRIANGLE;
  return t;
}

// `fromHz`/`toHz` set how fast the noise changes: low rates rumble, high
// rates hiss.
Tone Noise(double fromHz, double toHz, double gate, Envelope env, double gain, uint32_t seed) {
  Tone t = Square(0.5, fromHz, toHz, gate, env, gain);
  t.wave = WAVE_NOISE, t.seed = seed;
  return t;
}

struct EffectPart {
  const char* effect;
  double atSeconds;
  Tone tone;
};

const EffectPart kEffectParts[] = {
    // A quick rising sweep, like a spring; it fades fast because the player
    // jumps all the time.
    {"jump", 0.0, Square(0.5, 260, 780, 0.13, {0.002, 0.04, 0.3, 0.05}, 0.8)},
    // The player's shot: a bright falling zap over a puff of hiss.
    {"gun", 0.0, Square(0.125, 1600, 220, 0.1, {0.001, 0.06, 0.0, 0.02}, 0.7)},
    {"gun", 0.0, Noise(12000, 6000, 0.04, {0.0005, 0.02, 0.0, 0.01}, 0.45, 0x51u)},
    // Turret: lower and rounder, so it is not mistaken for the player's.
    {"gun2", 0.0, Square(0.5, 900, 120, 0.14, {0.001, 0.08, 0.0, 0.03}, 0.7)},
    {"gun2", 0.0, Noise(5000, 2500, 0.08, {0.001, 0.04, 0.0, 0.02}, 0.45, 0x52u)},
    // Walking turret: a heavy thud with a rumble that dies away.
    {"gun3", 0.0, Noise(2500, 300, 0.35, {0.001, 0.14, 0.0, 0.06}, 0.9, 0x53u)},
    {"gun3", 0.0, Triangle(180, 40, 0.25, {0.001, 0.1, 0.0, 0.04}, 0.9)},
    {"gun3", 0.0, Square(0.25, 500, 90, 0.12, {0.001, 0.05, 0.0, 0.03}, 0.35)},
    // Menu cursor: two short rising blips.
    {"select", 0.0, Square(0.25, 1318.5, 1318.5, 0.035, {0.001, 0.05, 0.7, 0.01}, 0.6)},
    {"select", 0.04, Square(0.25, 1760, 1760, 0.05, {0.001, 0.05, 0.7, 0.03}, 0.6)},
    // Countdown ticks: a clock-like click with a pitched ping; the last three
    // seconds ping a fifth higher and a little longer.
    {"time1", 0.0, Square(0.5, 880, 880, 0.07, {0.001, 0.03, 0.0, 0.015}, 0.8)},
    {"time1", 0.0, Noise(kSampleRate, kSampleRate, 0.004, {0.0005, 0.002, 0.0, 0.002}, 0.5, 0x61u)},
    {"time2", 0.0, Square(0.5, 1318.5, 1318.5, 0.09, {0.001, 0.04, 0.0, 0.02}, 0.8)},
    {"time2", 0.0, Noise(kSampleRate, kSampleRate, 0.004, {0.0005, 0.002, 0.0, 0.002}, 0.5, 0x62u)},
    // Time over: two low squares a half step apart beat against each other.
    {"time3", 0.0, Square(0.5, 196, 196, 0.9, {0.005, 0.3, 0.55, 0.08}, 0.5)},
    {"time3", 0.0, Square(0.25, 207.65, 207.65, 0.9, {0.005, 0.3, 0.55, 0.08}, 0.5)},
};

}  // namespace

bool RenderEffect(const char* name, Mix& mix, std::string& error) {
  double seconds = 0.0;
  for (const EffectPart& p : kEffectParts)
    if (std::strcmp(p.effect, name) == 0)
      seconds = std::max(seconds, p.atSeconds + p.tone.gateSeconds + p.tone.env.release);
  if (seconds == 0.0) {
    error = std::string("no sound effect named '") + name + "'";
    return false;
  }
  mix.samples.assign(size_t(SecondsToSamples(seconds) + 1), 0.0f);
  mix.wrap = false;
  for (const EffectPart& p : kEffectParts)
    if (std::strcmp(p.effect, name) == 0) AddTone(mix, SecondsToSamples(p.atSeconds), p.tone);
  return true;
}
