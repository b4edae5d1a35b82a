// The check that decides whether a picture is usable, made on the bytes
// before the browser decodes them, so that a damaged file is refused with
// the same line as in the native game. The browser decodes other formats
// too; the game ships PNG only. (The page's sounds are the build's MP3
// copies, checked against the build's list when they arrive.)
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
