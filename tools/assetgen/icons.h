// The application icon at every size the desktop asks for.
#pragma once
#include "canvas.h"

// One icon size and the hand-made grid it is a whole multiple of.
struct IconSize {
    int size;
    int grid;
};

extern const IconSize kIconSizes[];
extern const int kIconSizeCount;

Picture MakeIcon(const IconSize& icon);
