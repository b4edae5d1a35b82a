/*
 * CreateFonts fills three global handles from one typeface, at sizes 90, 20 and 15.
 */
#include "core/fonts.h"

#include "platform/platform.h"

int fontLarge;
int fontMedium;
int fontSmall;

void CreateFonts(void) {
    fontLarge = CreateFontHandle("メイリオ", 90, -1, 2, -1, -1, 0, -1);
    fontMedium = CreateFontHandle("メイリオ", 20, -1, 2, -1, -1, 0, -1);
    fontSmall = CreateFontHandle("メイリオ", 15, -1, 2, -1, -1, 0, -1);
}
