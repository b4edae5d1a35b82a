// Test and benchmark access to the SDL platform's insides. The game never
// includes this.
#pragma once

// Copies the back screen, 800 x 600 pixels of 0xAARRGGBB, row by row.
int SdlReadBackScreen(unsigned* argb800x600);

// The tile layer's cache, on unless a test turns it off to compare.
void SdlSetTileLayerCache(int on);

int SdlVsyncKept(void);
double SdlMeasuredRefreshHz(void);          // 0 when not measured
int SdlIsFullscreen(void);
const char* SdlRendererName(void);

// Text: how many strings were rasterised so far, and the font file a font
// handle was opened from (-1: the default font).
long SdlTextRasterCount(void);
const char* SdlFontFile(int font);

int SdlMixerOpen(void);
int SdlSoundVoicesPlaying(int handle);
// Holds the sound loader before its next job (1) or lets it go on (0), so
// a test can act on a sound that is still loading.
void SdlHoldSoundLoader(int hold);
int SdlSoundLoading(int handle);
// The same for the picture decoder's helper thread (the main thread still
// decodes what it needs), and how many pictures the helper has decoded
// that are not yet taken.
void SdlHoldPictureDecoder(int hold);
int SdlPicturesDecodedAhead(void);
// The mixer's volume of a loaded sound (0..MIX_MAX_VOLUME), after the
// loader is done; -1 when it has none.
int SdlSoundChunkVolume(int handle);
