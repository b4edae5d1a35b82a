#pragma once
// A small formant speech synthesiser that calls out the game's name.

#include "sound_synth.h"

// Adds "Tovak Action" at `startSample`, its four syllables sung on
// `syllableHz` (To, vak, Ac, tion). About 1.1 s long.
void AddNameCall(Mix& mix, long startSample, const double syllableHz[4], double gain);
