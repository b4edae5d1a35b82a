// PNG bytes to a 32-bit ARGB surface, with libpng itself: the game's
// pictures are all PNG, and a loader for every image format costs a dozen
// shared libraries at every start.
#pragma once
#include <SDL.h>

#include <cstddef>

// Decodes `size` bytes of a PNG into an SDL_PIXELFORMAT_ARGB8888 surface,
// or returns null with the reason in `why`. Pixels come out as the game
// has always had them: 16-bit channels cut to their high byte, grey and
// palette colours spread to RGB, a palette's one fully clear entry or an
// RGB picture's transparent colour made alpha 0 with its colour kept.
// Nothing is printed.
SDL_Surface* DecodePng(const unsigned char* bytes, size_t size, char* why, int whySize);

// The same in two steps, so that the pixels can be decoded on another
// thread: PngBegin reads and checks the header (everything before the
// pixel data, as libpng takes it) and gives the size; PngFinish decodes
// the pixels and frees the decode, on any one thread at a time. The bytes
// must stay put until then. PngDiscard frees a decode never finished.
struct PngDecode;
PngDecode* PngBegin(const unsigned char* bytes, size_t size, int* width, int* height, char* why, int whySize);
SDL_Surface* PngFinish(PngDecode* decode, char* why, int whySize);
void PngDiscard(PngDecode* decode);
