#pragma once
// Short sound effects: a few chip tones each.

#include <string>

#include "sound_synth.h"

// Renders the effect called `name` into `mix` (resized to its length).
// Returns false with `error` set if there is no such effect.
bool RenderEffect(const char* name, Mix& mix, std::string& error);
