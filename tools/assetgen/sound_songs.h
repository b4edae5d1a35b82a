#pragma once
// The game's music and jingles as note lists.

#include "sound_sequence.h"

extern const Song kStageMusic;
extern const Song kTitleTheme;
extern const Song kNameCallSting;
extern const Song kClearFanfare;
extern const Song kMissJingle;
