#pragma once

// Writes the 13 WAV files of the game into `mediaDir`. Returns false (after
// printing why on stderr) if one cannot be written.
bool WriteAllSounds(const char* mediaDir);
