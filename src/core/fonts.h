// The three fonts the title and outcome screens write with, created once at
// start-up. The HUD uses the platform's default font instead.
#pragma once

extern int fontLarge;   // the outcome screens' headlines
extern int fontMedium;  // the title's notice and version
extern int fontSmall;   // the title's key help

// The size the title menu and the play HUD are laid out for, in the default
// font.
const int MENU_AND_HUD_FONT_SIZE = 20;

void CreateFonts(void);
