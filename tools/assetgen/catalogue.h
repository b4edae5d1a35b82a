// The pictures of media/, one row each: the file and how to make it.
#pragma once
#include "canvas.h"

struct PictureEntry {
    const char* file;
    Picture (*make)(int);
    int arg;
};

extern const PictureEntry kPictures[];
extern const int kPictureCount;
