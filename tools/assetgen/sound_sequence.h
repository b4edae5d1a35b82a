#pragma once
// Songs written as note lists and rendered with the chip voices.
//
// A track is a string of notes: `c d e f g a b` (then `+`/`#` sharp or `-`
// flat), an optional length (4 a quarter, 8 an eighth, 12 an eighth triplet,
// ...), dots, and `&length` ties; `r` a rest; `o4` sets the octave, `<` `>`
// step it; `l8` sets the default length; `v0`..`v15` the loudness; `|`
// asserts a bar line; `[ ... ]3` repeats. A drum track has one letter per
// sixteenth: k kick, s snare, h hat, o open hat, x crash with kick, t tom, `.` rest.

#include <string>

#include "sound_synth.h"

struct Voice {
  Wave wave;
  double duty;
  Envelope env;
  double gain;
  double gate;  // share of the written length the note is held
  double vibratoSemis;
  double vibratoHz;
  double vibratoDelay;
  int echoTicks;  // a softer repeat this many ticks later, 0 for none
  double echoGain;
};

struct Track {
  const char* name;
  const char* notes;
  Voice voice;
};

// The spoken name, sung on four pitches (one per syllable, MIDI numbers).
struct CallCue {
  int tick;
  int syllableNotes[4];
  double gain;
};

struct Song {
  double bpm;
  int beats;  // quarter notes; a bar line is every four
  int transpose;
  const Track* tracks;
  int trackCount;
  const char* drums;
  double drumGain;
  const CallCue* calls;
  int callCount;
  bool loop;           // every track must fill the song exactly
  double tailSeconds;  // one-shots: room after the last beat for notes to ring out
};

constexpr int kTicksPerWhole = 96;

// Renders `song` into `mix` (resized). On a malformed note list returns false
// with `error` naming the track and what is wrong.
bool RenderSong(const Song& song, Mix& mix, std::string& error);
