#include "sound_songs.h"

namespace {

// Voices shared by the songs. The lead carries a soft echo three sixteenths
// late, which fills the gaps between its notes without adding notes.
const Voice kLead = {WAVE_SQUARE, 0.25, {0.004, 0.12, 0.65, 0.05}, 0.42, 0.92, 0.18, 5.8, 0.14, 18, 0.28};
// Negative gain: its narrow pulses point down while the lead's point up, so
// their peaks do not stack.
const Voice kChuck = {WAVE_SQUARE, 0.125, {0.002, 0.06, 0.3, 0.03}, -0.2, 0.8, 0, 0, 0, 0, 0};
const Voice kBass = {WAVE_TRIANGLE, 0.5, {0.003, 0.15, 0.8, 0.03}, 0.62, 0.85, 0, 0, 0, 0, 0};
const Voice kBrass = {WAVE_SQUARE, 0.5, {0.015, 0.3, 0.7, 0.08}, 0.36, 0.94, 0.2, 5.5, 0.2, 0, 0};
const Voice kPad = {WAVE_SQUARE, 0.5, {0.06, 0.5, 0.6, 0.12}, 0.11, 0.97, 0, 0, 0, 0, 0};
const Voice kSparkle = {WAVE_SQUARE, 0.125, {0.002, 0.05, 0.35, 0.02}, 0.08, 0.8, 0, 0, 0, 0, 0};
const Voice kFanfare = {WAVE_SQUARE, 0.25, {0.006, 0.2, 0.75, 0.3}, 0.45, 0.95, 0.22, 6.0, 0.15, 0, 0};
const Voice kFanfareLow = {WAVE_SQUARE, 0.5, {0.006, 0.2, 0.7, 0.3}, 0.25, 0.95, 0, 0, 0, 0, 0};
const Voice kSadLead = {WAVE_SQUARE, 0.5, {0.01, 0.25, 0.7, 0.2}, 0.4, 0.9, 0.35, 4.5, 0.1, 0, 0};

// Stage music: 32 bars at 150 BPM, written in C and played in A major.
// A and A' carry the hook, B drops to half-time drums and arpeggios, C
// builds with running sixteenths and ends on the dominant so the loop lands
// back on the hook.
const Track kStageTracks[] = {
    {"lead",
     "v15 o5 c8 e8 g4 e8 g8 o6 c4 | o5 b4 a8 g8 d4 g4 | o5 a8 o6 c8 o5 a8 e8 a4 b8 o6 c8 |"
     " o6 d4 c8 o5 a8 f4 r4 | o5 c8 e8 g4 e8 g8 o6 c8 e8 | o6 d4. c8 o5 b8 a8 g4 |"
     " o5 a8 g8 f8 a8 o6 c4 o5 a4 | o5 g2 d8 e8 f8 g8 |"
     " o5 c8 e8 g4 e8 g8 o6 c4 | o5 b4 a8 g8 d4 g8 a8 | o6 c8 o5 b8 a8 e8 a4 o6 c8 d8 |"
     " o6 e4 d8 c8 o5 a4 r8 a8 | o6 c8 o5 g8 e8 g8 o6 c4 e4 | o6 d4. c8 o5 b8 o6 d8 o5 b8 g8 |"
     " o5 a8 o6 c8 f8 e8 d8 c8 o5 b8 o6 d8 | o6 c2 r2 |"
     " v11 o5 e4. a8 a4 b4 | o6 c4. o5 a8 f2 | o5 g4. b8 o6 d4 c8 o5 b8 | o5 g2 e4 g4 |"
     " o5 a4. o6 c8 e4 d8 c8 | o6 c4. o5 a8 f4 a4 | o5 f4. a8 o6 d4 c8 o5 a8 | o5 g+2 b4 o6 d4 |"
     " v15 o5 a8 a16 a16 o6 c8 o5 a8 o6 d8 c8 o5 a8 f8 | o5 b8 b16 b16 o6 d8 o5 b8 o6 e8 d8 o5 b8 g8 |"
     " o5 g8 b8 o6 e8 o5 b8 o6 g4 e8 d8 | o6 c4. o5 b8 a4 e4 |"
     " o5 f8 a8 o6 d8 o5 a8 o6 f4 e8 d8 | o5 g8 b8 o6 e8 o5 b8 o6 g4 a8 g8 |"
     " o6 a4 g8 f8 e8 f8 g8 a8 | o6 g4 d4 o5 b8 g8 a8 b8 |",
     kLead},
    {"chords",
     "[r8 o4 e8 r8 g8]2 | [r8 o4 d8 r8 g8]2 | [r8 o4 e8 r8 a8]2 | [r8 o4 f8 r8 a8]2 |"
     " [r8 o4 e8 r8 g8]2 | [r8 o4 d8 r8 g8]2 | [r8 o4 f8 r8 a8]2 | [r8 o4 d8 r8 g8]2 |"
     " [r8 o4 e8 r8 g8]2 | [r8 o4 d8 r8 g8]2 | [r8 o4 e8 r8 a8]2 | [r8 o4 f8 r8 a8]2 |"
     " [r8 o4 e8 r8 g8]2 | [r8 o4 d8 r8 g8]2 | r8 o4 f8 r8 a8 r8 o4 d8 r8 g8 | [r8 o4 e8 r8 g8]2 |"
     " [o3 a16 o4 c16 e16 c16]4 | [o3 f16 a16 o4 c16 o3 a16]4 | [o3 g16 b16 o4 d16 o3 b16]4 |"
     " [o3 g16 o4 c16 e16 c16]4 | [o3 a16 o4 c16 e16 c16]4 | [o3 f16 a16 o4 c16 o3 a16]4 |"
     " [o3 f16 a16 o4 d16 o3 a16]4 | [o3 g+16 b16 o4 e16 o3 b16]4 |"
     " [o4 f8 a8 o5 c8 o4 a8]2 | [o4 g8 b8 o5 d8 o4 b8]2 | [o4 e8 g8 b8 g8]2 | [o4 a8 o5 c8 e8 c8]2 |"
     " [o4 f8 a8 o5 d8 o4 a8]2 | [o4 e8 g8 b8 g8]2 | [o4 f8 a8 o5 c8 o4 a8]2 | [o4 g8 b8 o5 d8 o4 b8]2 |",
     kChuck},
    {"bass",
     "[o2 c8 o3 c8]4 | [o2 g8 o3 g8]4 | [o2 a8 o3 a8]4 | [o2 f8 o3 f8]4 |"
     " [o2 c8 o3 c8]4 | [o2 g8 o3 g8]4 | [o2 f8 o3 f8]4 | [o2 g8 o3 g8]4 |"
     " [o2 c8 o3 c8]4 | [o2 g8 o3 g8]4 | [o2 a8 o3 a8]4 | [o2 f8 o3 f8]4 |"
     " [o2 c8 o3 c8]4 | [o2 g8 o3 g8]4 | o2 f8 o3 f8 o2 f8 o3 f8 o2 g8 o3 g8 o2 g8 o3 g8 | [o2 c8 o3 c8]4 |"
     " o2 a4 a8 o3 a8 o2 a8 a8 o3 a8 o2 a8 | o2 f4 f8 o3 f8 o2 f8 f8 o3 f8 o2 f8 |"
     " o2 g4 g8 o3 g8 o2 g8 g8 o3 g8 o2 g8 | o2 c4 c8 o3 c8 o2 c8 c8 o3 c8 o2 c8 |"
     " o2 a4 a8 o3 a8 o2 a8 a8 o3 a8 o2 a8 | o2 f4 f8 o3 f8 o2 f8 f8 o3 f8 o2 f8 |"
     " o2 d4 d8 o3 d8 o2 d8 d8 o3 d8 o2 d8 | o2 e4 e8 o3 e8 o2 e8 e8 o3 e8 o2 e8 |"
     " [o2 f8 o3 f8]4 | [o2 g8 o3 g8]4 | [o2 e8 o3 e8]4 | [o2 a8 o3 a8]4 |"
     " [o2 d8 o3 d8]4 | [o2 e8 o3 e8]4 | [o2 f8 o3 f8]4 | o2 g8 o3 g8 o2 g8 o3 g8 o2 g8 a8 b8 o3 d8 |",
     kBass},
};

const char kStageDrums[] =
    "[ x.h.s.h.k.khs.o. | [k.h.s.h.k.khs.h. | k.h.s.h.k.khs.o. |]3 k.h.s.h.k.s.ssss | ]2"
    "[k.h.h.h.s.h.h.h. |]7 k.h.s.h.s.sstttt |"
    "x.h.s.hkk.h.s.hk | [k.h.s.hkk.h.s.hk |]6 k.s.k.s.ksksssss |";

// Title: the name is called over a held chord, a B-flat to C hit answers
// it, then an eight-bar brass theme ending on G leads back to the call.
const Track kTitleTracks[] = {
    {"brass",
     "r1 | o5 g16 g16 g8 a+8 r8 o6 c4 r4 |"
     " o5 c4 g4 o6 c4. o5 b8 | o5 a4 f8 a8 o6 c2 | o5 b8 o6 c8 d8 e8 d4 c8 o5 b8 | o5 b4 g4 d2 |"
     " o5 a4. o6 c8 f4 e8 d8 | o6 d4. c8 o5 b4 g4 | o6 c4. o5 g8 o6 c8 e8 g4 | o6 f4 d4 o5 b4 g4 |",
     kBrass},
    {"pad high", "o4 g1 | f2 g2 | g1 | a1 | a1 | g1 | a1 | b1 | g1 | b1 |", kPad},
    {"pad low", "o4 e1 | d2 e2 | e1 | f1 | e1 | d1 | f1 | d1 | e1 | d1 |", kPad},
    {"sparkle",
     "r1 | r1 | [o5 c16 e16 g16 e16]4 | [o5 c16 f16 a16 f16]4 | [o5 c16 e16 a16 e16]4 |"
     " [o5 d16 g16 b16 g16]4 | [o5 c16 f16 a16 f16]4 | [o5 d16 g16 b16 g16]4 |"
     " [o5 c16 e16 g16 e16]4 | [o5 d16 g16 b16 g16]4 |",
     kSparkle},
    {"bass",
     "o2 c1 | [o2 a+8 o3 a+8]2 [o2 c8 o3 c8]2 | [o2 c8 o3 c8]4 | [o2 f8 o3 f8]4 | [o2 a8 o3 a8]4 |"
     " [o2 g8 o3 g8]4 | [o2 f8 o3 f8]4 | [o2 g8 o3 g8]4 | [o2 c8 o3 c8]4 |"
     " o2 g8 o3 g8 o2 g8 o3 g8 o2 g8 a8 b8 o3 d8 |",
     kBass},
};

const char kTitleDrums[] =
    "k...........s.ss | k..k..k.x...ssss | x.h.s.h.k.h.s.hh | [k.h.s.h.k.h.s.hh |]6 k.h.s.h.k.s.ssss |";

// To-vak on G, Ac on the C above, -tion falling back from G.
const CallCue kTitleCall[] = {{0, {55, 55, 60, 55}, 1.0}};

const Track kStingTracks[] = {
    {"brass", "r1 | o5 c8 e8 g8 o6 c8 r2 |", kBrass},
    {"pad", "o4 g1 | o4 g2 r2 |", kPad},
    {"bass", "o2 c1 | o2 c4 r2. |", kBass},
};

// A brighter take of the call that rises to its last syllable.
const CallCue kStingCall[] = {{0, {60, 60, 64, 67}, 1.0}};

const Track kClearTracks[] = {
    {"fanfare", "o5 g12 g12 g12 o6 c4 o5 g8 o6 c8 e4 | o6 g2. r4 |", kFanfare},
    {"harmony", "o5 e12 e12 e12 g4 e8 g8 o6 c4 | o6 e2. r4 |", kFanfareLow},
    {"bass", "o3 c4 o2 g4 o3 c4 o2 g4 | o3 c2. r4 |", kBass},
};

// Parallel sixths sliding down by half steps, settling on A minor.
const Track kMissTracks[] = {
    {"lead", "o5 e8 d+8 d8 c+8 c4 o4 b4 | o4 a2", kSadLead},
    {"harmony", "o4 g+8 g8 f+8 f8 e4 d4 | o4 c2", kFanfareLow},
    {"bass", "o3 e4 d4 c4 o2 b4 | o2 a2", kBass},
};

}  // namespace

const Song kStageMusic = {150, 128, -3, kStageTracks, 3, kStageDrums, 0.55, nullptr, 0, true, 0.0};
const Song kTitleTheme = {126, 40, 0, kTitleTracks, 5, kTitleDrums, 0.5, kTitleCall, 1, true, 0.0};
const Song kNameCallSting = {126, 8, 0, kStingTracks, 3, "k............... | k.k.x........... |", 0.5,
                             kStingCall, 1, false, 0.6};
const Song kClearFanfare = {200, 8, -3, kClearTracks, 3, "x...s...s.s.s.ss | x............... |", 0.5,
                            nullptr, 0, false, 0.42};
const Song kMissJingle = {105, 6, -3, kMissTracks, 3, nullptr, 0.0, nullptr, 0, false, 0.33};
