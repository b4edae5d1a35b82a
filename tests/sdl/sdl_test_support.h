// A started SDL platform on a headless display, with a temporary data
// folder for fixture files that each test writes itself.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_readback.h"

class SdlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the library, e.g. after changing the environment.
    void Restart();
    std::string Path(const char* name) const { return folder + "/" + name; }
    // Reads the back screen; Pixel() then gives 0xRRGGBB of what was read.
    void ReadScreen();
    unsigned Pixel(int x, int y) const { return screen[y * 800 + x] & 0xFFFFFF; }
    // What the window shows, read the same way into `window`.
    void ReadWindow();
    int CountPixels(int x1, int y1, int x2, int y2, bool (*test)(unsigned rgb)) const;

    std::string folder;
    std::vector<unsigned> screen;
    std::vector<unsigned> window;
};

// Writes a w x h picture of 0xAARRGGBB pixels as a PNG file.
void WritePng(const std::string& path, int w, int h, const unsigned* argb);
// Writes a 16-bit mono WAV of `seconds` of a square wave.
void WriteWav(const std::string& path, double seconds);
void WriteFile(const std::string& path, const std::string& bytes);

// Events as the window system would deliver them.
void PushKey(SDL_Scancode code, bool down, Uint16 mod = 0);
void PushWindowEvent(Uint8 windowEvent);
