/*
 * Turns a Song's note strings into samples, adding each sound to one shared mix. RenderSong sizes
 * the mix, then takes each track through ExpandRepeats, ParseNotes and CheckLength before AddTone
 * renders its notes; drums go the same way through ParseDrums and AddDrum, and the name calls come
 * last. Positions stay in whole ticks, 96 to a bar, until tickToSample converts them. The first
 * error stops the work, by which time the mix may already hold earlier tracks.
 */
#include "sound_sequence.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "sound_voice.h"

namespace {

struct Note {
  int tick;
  int ticks;
  int midi;  // -1 for a drum hit
  char drum;
  double volume;
};

// Expands `[ ... ]n` repeats (nested allowed; n defaults to 2).
bool ExpandRepeats(const std::string& in, std::string& out, std::string& error) {
  // Each call handles one nesting level and appends to out without clearing it. Offsets in errors
  // from a nested call count from the start of that bracket's body.
  size_t i = 0;
  while (i < in.size()) {
    char c = in[i];
    if (c == ']') {
      error = "']' without '[' at offset " + std::to_string(i);
      return false;
    }
    if (c != '[') {
      out += c;
      ++i;
      continue;
    }
    int depth = 1;
    size_t j = i + 1;
    // Finds the matching bracket and leaves j one past it.
    for (; j < in.size() && depth > 0; ++j) {
      if (in[j] == '[') ++depth;
      if (in[j] == ']') --depth;
    }
    if (depth > 0) {
      error = "'[' at offset " + std::to_string(i) + " is never closed";
      return false;
    }
    std::string body;
    // For "[ab]3", i is 0 and j is 4, so the body is 2 characters from offset 1; the digit then
    // gives "ababab".
    if (!ExpandRepeats(in.substr(i + 1, j - i - 2), body, error)) return false;
    int count = 0;
    while (j < in.size() && std::isdigit((unsigned char)in[j])) count = count * 10 + (in[j++] - '0');
    // A written 0 lands here too and also means 2.
    if (count == 0) count = 2;
    for (int k = 0; k < count; ++k) out += body;
    i = j;
  }
  return true;
}

// Returns -1 when no digit stands at i, which keeps a missing number apart from a written 0.
// Leaves i on the first character after the digits.
int ReadNumber(const std::string& s, size_t& i) {
  int n = -1;
  while (i < s.size() && std::isdigit((unsigned char)s[i])) n = (n < 0 ? 0 : n * 10) + (s[i++] - '0');
  return n;
}

// A length with its dots, in ticks; `fallback` when no number is written.
bool ReadLength(const std::string& s, size_t& i, int fallback, int& ticks, std::string& error) {
  size_t at = i;
  int n = ReadNumber(s, i);
  int base = fallback;
  if (n >= 0) {
    // Only divisors of 96 give whole ticks: 16 gives 6 and 12 gives 8, while 5 is refused.
    if (n == 0 || kTicksPerWhole % n != 0) {
      error = "length " + std::to_string(n) + " at offset " + std::to_string(at) + " does not divide a bar";
      return false;
    }
    base = kTicksPerWhole / n;
  }
  ticks = base;
  // Each dot adds half of what the one before it added: "4.." is 24 + 12 + 6 = 42 ticks. Dots work
  // on the fallback length as well.
  for (int add = base / 2; i < s.size() && s[i] == '.'; add /= 2, ++i) ticks += add;
  return true;
}

// Keeps a running tick, octave, length and volume, which each command changes for the notes after
// it. Offsets in errors refer to the text after its repeats are expanded.
bool ParseNotes(const std::string& text, int transpose, std::vector<Note>& notes, int& endTick,
                std::string& error) {
  // Octaves start at c, so a and b are the highest notes of theirs.
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
  int octave = 4, length = kTicksPerWhole / 8, tick = 0;
  double volume = 1.0;
  size_t i = 0;
  while (i < text.size()) {
    size_t at = i;
    char c = char(std::tolower((unsigned char)text[i++]));
    if (std::isspace((unsigned char)c)) continue;
    if (c == '|') {
      if (tick % kTicksPerWhole != 0) {
        error = "bar line at offset " + std::to_string(at) + " falls " +
                std::to_string(tick % kTicksPerWhole) + " ticks into bar " +
                std::to_string(tick / kTicksPerWhole + 1);
        return false;
      }
    } else if (c == 'o') {
      octave = ReadNumber(text, i);
      if (octave < 0 || octave > 8) {
        error = "bad octave at offset " + std::to_string(at);
        return false;
      }
    } else if (c == '<' || c == '>') {
      octave += c == '>' ? 1 : -1;
    } else if (c == 'l') {
      // The length is both fallback and result, so a bare "l" leaves it as it was.
      if (!ReadLength(text, i, length, length, error)) return false;
    } else if (c == 'v') {
      int v = ReadNumber(text, i);
      if (v < 0 || v > 15) {
        error = "volume at offset " + std::to_string(at) + " is not 0..15";
        return false;
      }
      volume = v / 15.0;
    } else if (c == 'r' || (c >= 'a' && c <= 'g')) {
      int semis = c == 'r' ? 0 : kSemitone[c - 'a'];
      if (i < text.size() && (text[i] == '+' || text[i] == '#')) ++semis, ++i;
      else if (i < text.size() && text[i] == '-') --semis, ++i;
      int ticks = 0;
      if (!ReadLength(text, i, length, ticks, error)) return false;
      // A tie lengthens the same note instead of starting another: "c4&16" lasts 24 + 6 = 30
      // ticks. Without a number, "&" adds the default length.
      while (i < text.size() && text[i] == '&') {
        int more = 0;
        ++i;
        if (!ReadLength(text, i, length, more, error)) return false;
        ticks += more;
      }
      // "o4 c" is 12 * 5 + 0 = 60, middle C in MIDI; a transpose of -3 makes it 57. Rests only
      // advance the tick.
      if (c != 'r') notes.push_back({tick, ticks, 12 * (octave + 1) + semis + transpose, 0, volume});
      tick += ticks;
    } else {
      error = std::string("unexpected '") + c + "' at offset " + std::to_string(at);
      return false;
    }
  }
  endTick = tick;
  return true;
}

bool ParseDrums(const std::string& text, std::vector<Note>& notes, int& endTick, std::string& error) {
  // One character is 6 ticks, so sixteen fill a bar. Letters must be lower case here, unlike in
  // note tracks.
  const int step = kTicksPerWhole / 16;
  int tick = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (std::isspace((unsigned char)c)) continue;
    if (c == '|') {
      if (tick % kTicksPerWhole != 0) {
        error = "bar line at offset " + std::to_string(i) + " falls inside bar " +
                std::to_string(tick / kTicksPerWhole + 1);
        return false;
      }
      continue;
    }
    if (c != '.' && std::string("ksxhot").find(c) == std::string::npos) {
      error = std::string("unknown drum '") + c + "' at offset " + std::to_string(i);
      return false;
    }
    if (c != '.') notes.push_back({tick, step, -1, c, 1.0});
    tick += step;
  }
  endTick = tick;
  return true;
}

// The kit: each hit is one or two chip voices.
void AddDrum(Mix& mix, long at, char kind, double gain, uint32_t seed) {
  Tone a, b;
  // Zero gain marks a voice as unused, so a drum that sets up only one skips the other at the end.
  a.gain = b.gain = 0.0;
  switch (kind) {
    case 'k':  // a falling sine thump with a click on top
      a.wave = WAVE_SINE, a.startHz = 170, a.endHz = 48, a.glideSeconds = 0.07;
      a.gateSeconds = 0.16, a.env = {0.001, 0.07, 0.0, 0.02}, a.gain = 1.0;
      b.wave = WAVE_NOISE, b.startHz = b.endHz = 8000, b.gateSeconds = 0.006;
      b.env = {0.0005, 0.004, 0.0, 0.003}, b.gain = 0.35;
      break;
    case 's':  // noise body with a short tuned crack
      a.wave = WAVE_NOISE, a.startHz = a.endHz = 9000, a.gateSeconds = 0.16;
      a.env = {0.001, 0.055, 0.0, 0.03}, a.gain = 0.75;
      b.wave = WAVE_TRIANGLE, b.startHz = 240, b.endHz = 160, b.gateSeconds = 0.06;
      b.env = {0.001, 0.03, 0.0, 0.01}, b.gain = 0.6;
      break;
    case 't':
      a.wave = WAVE_TRIANGLE, a.startHz = 220, a.endHz = 110, a.gateSeconds = 0.18;
      a.env = {0.001, 0.08, 0.0, 0.02}, a.gain = 0.9;
      break;
    case 'h':
      a.wave = WAVE_NOISE, a.startHz = a.endHz = kSampleRate, a.brightNoise = true;
      a.gateSeconds = 0.04, a.env = {0.0005, 0.014, 0.0, 0.01}, a.gain = 0.5;
      break;
    case 'o':
      a.wave = WAVE_NOISE, a.startHz = a.endHz = kSampleRate, a.brightNoise = true;
      a.gateSeconds = 0.18, a.env = {0.001, 0.07, 0.0, 0.03}, a.gain = 0.45;
      break;
    case 'x':  // crash, always on a kick
      // The nested call renders the whole kick, leaving this call's first voice free for the
      // noise.
      AddDrum(mix, at, 'k', gain, seed);
      a.wave = WAVE_NOISE, a.startHz = a.endHz = kSampleRate, a.brightNoise = true;
      a.gateSeconds = 0.9, a.env = {0.001, 0.35, 0.0, 0.1}, a.gain = 0.6;
      break;
  }
  // The second voice gets a seed of its own; the unsigned arithmetic simply wraps on overflow.
  a.seed = seed, b.seed = seed * 7 + 3;
  a.gain *= gain, b.gain *= gain;
  if (a.gain > 0.0) AddTone(mix, at, a);
  if (b.gain > 0.0) AddTone(mix, at, b);
}

bool CheckLength(const char* track, int endTick, const Song& song, std::string& error) {
  // A beat is 24 ticks, so 128 beats make 3072. A looping song needs an exact match, while a
  // one-shot's track may stop early.
  int songTicks = song.beats * (kTicksPerWhole / 4);
  if (endTick > songTicks || (song.loop && endTick != songTicks)) {
    error = std::string("track '") + track + "' lasts " + std::to_string(endTick) + " ticks, the song " +
            std::to_string(songTicks);
    return false;
  }
  return true;
}

}  // namespace

bool RenderSong(const Song& song, Mix& mix, std::string& error) {
  // At 150 BPM a quarter lasts 0.4 s and a tick 1/60 s. The value stays fractional and positions
  // are rounded from the absolute tick, so rounding errors do not add up over a song.
  const double samplesPerTick = kSampleRate * 60.0 / song.bpm / (kTicksPerWhole / 4);
  auto tickToSample = [samplesPerTick](double tick) { return std::lround(tick * samplesPerTick); };
  long length = tickToSample(song.beats * (kTicksPerWhole / 4));
  if (!song.loop) length += SecondsToSamples(song.tailSeconds);
  mix.samples.assign(size_t(length), 0.0f);
  mix.wrap = song.loop;

  for (int t = 0; t < song.trackCount; ++t) {
    const Track& track = song.tracks[t];
    const Voice& v = track.voice;
    std::string text;
    std::vector<Note> notes;
    int endTick = 0;
    if (!ExpandRepeats(track.notes, text, error) ||
        !ParseNotes(text, song.transpose, notes, endTick, error)) {
      error = std::string("track '") + track.name + "': " + error;
      return false;
    }
    // CheckLength names the track in its own message, so no prefix is added here.
    if (!CheckLength(track.name, endTick, song, error)) return false;
    for (const Note& n : notes) {
      Tone tone;
      tone.wave = v.wave, tone.duty = v.duty, tone.env = v.env;
      tone.startHz = tone.endHz = MidiToHz(n.midi);
      // Ticks become seconds, shortened by the gate: an eighth at 150 BPM is 0.2 s, and a gate of
      // 0.92 holds it for 0.184 s.
      tone.gateSeconds = n.ticks * samplesPerTick * v.gate / kSampleRate;
      tone.vibratoSemis = v.vibratoSemis, tone.vibratoHz = v.vibratoHz, tone.vibratoDelay = v.vibratoDelay;
      tone.gain = v.gain * n.volume;
      AddTone(mix, tickToSample(n.tick), tone);
      if (v.echoTicks > 0) {
        // The echo reuses the same tone, so its gain may be lowered only after the first AddTone.
        tone.gain *= v.echoGain;
        AddTone(mix, tickToSample(n.tick + v.echoTicks), tone);
      }
    }
  }

  if (song.drums) {
    std::string text;
    std::vector<Note> hits;
    int endTick = 0;
    if (!ExpandRepeats(song.drums, text, error) || !ParseDrums(text, hits, endTick, error)) {
      error = "drums: " + error;
      return false;
    }
    if (!CheckLength("drums", endTick, song, error)) return false;
    uint32_t seed = 0x2545F491u;
    // Each hit advances the seed, and the fixed start gives the same seeds on every run.
    for (const Note& h : hits) AddDrum(mix, tickToSample(h.tick), h.drum, song.drumGain, seed += 0x9E3779B9u);
  }

  // With a callCount of 0 the calls pointer is not read, so it may be null.
  for (int c = 0; c < song.callCount; ++c) {
    const CallCue& cue = song.calls[c];
    double hz[4];
    for (int s = 0; s < 4; ++s) hz[s] = MidiToHz(cue.syllableNotes[s] + song.transpose);
    AddNameCall(mix, tickToSample(cue.tick), hz, cue.gain);
  }

  // A one-shot must end in silence even if a long note was still ringing.
  if (!song.loop) {
    // A mix shorter than 20 ms fades over its whole length.
    long fade = std::min(length, SecondsToSamples(0.02));
    // Counts back from the end: i = 0 silences the last sample, and halfway through the fade the
    // factor is 0.5.
    for (long i = 0; i < fade; ++i) mix.samples[size_t(length - 1 - i)] *= float(double(i) / fade);
  }
  return true;
}
