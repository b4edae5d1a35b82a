// One line of JSON per main-loop pass: the state a script author or a test
// needs to see what the game did, and nothing that depends on the machine.
#pragma once

#include <string>

// Shortest decimal text that reads back as exactly this float.
void AppendFloat(std::string* out, float value);

// The trace line of the pass just run. `soundCursor` is the index of the
// first sound event not yet reported; it is moved past this pass's events.
std::string TraceLine(long long pass, long long* soundCursor);

// The one line tovak-sim prints at the end without --trace.
std::string SummaryLine(long long passes);

// "gun" for "media\\gun.wav".
std::string SoundName(const char* file);
