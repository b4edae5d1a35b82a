// The checks that decide whether a picture or a sound file is usable,
// made on the bytes before the browser decodes them, so that a damaged
// file is refused with the same line as in the native game. The browser
// decodes other formats too; the game ships PNG and WAV only.
#include <cstdio>

#include "platform/common/file_checks.h"
#include "platform/web/web_internal.h"

bool WebPngChunksWhole(const std::string& bytes, char* why, int whySize) {
    if (!IsPngFile(bytes)) {
        snprintf(why, whySize, "not a picture that can be decoded (not a PNG file)");
        return false;
    }
    return PngChunksWhole(bytes, why, whySize);
}

// A RIFF WAVE with a format and some samples, every chunk whole.
bool WebWavUsable(const std::string& bytes, char* why, int whySize) {
    if (!IsRiffWaveFile(bytes)) {
        snprintf(why, whySize, "not a WAV sound that can be decoded (not a RIFF WAVE file)");
        return false;
    }
    WavChunks found;
    if (!WavChunksWhole(bytes, &found, why, whySize)) return false;
    if (!found.format || !found.data) {
        snprintf(why, whySize, "not a WAV sound that can be decoded (no %s chunk)", found.format ? "data" : "fmt");
        return false;
    }
    if (found.dataBytes == 0) {
        snprintf(why, whySize, "WAV sound holds no samples");
        return false;
    }
    return true;
}
