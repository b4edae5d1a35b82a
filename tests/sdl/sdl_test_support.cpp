/*
 * Starts and ends the platform library around each test on an offscreen display, reads its
 * pictures back as pixels, and makes the files and input events that tests feed it. SetUp hands a
 * fresh temporary folder to the library before starting it, and TearDown ends the library before
 * that folder is deleted. The pixel vectors hold the last picture read, so counting pixels sees
 * nothing drawn since then. Pushed events only wait in SDL's queue until something takes them out.
 */
#include "sdl_test_support.h"

#include <SDL_image.h>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>

void SdlTest::SetUp() {
    // ctest sets these; a direct run of the binary gets the same headless setup.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char name[] = "/tmp/sdl_test_XXXXXX";
    // mkdtemp replaces the X's in place, so the name must be a writable array and is copied to
    // folder only afterwards.
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    SetDataFolder(folder.c_str());
    SetWindowedMode(1);
    ASSERT_EQ(StartLibrary(), 0) << PlatformError();
    SelectBackScreen();
    screen.assign(800 * 600, 0);
    window.assign(800 * 600, 0);
}

void SdlTest::TearDown() {
    EndLibrary();
    SetDataFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void SdlTest::Restart() {
    // The temporary folder stays, so files written before a restart are still on disk after it.
    EndLibrary();
    ASSERT_EQ(StartLibrary(), 0) << PlatformError();
    SelectBackScreen();
}

void SdlTest::ReadScreen() { ASSERT_EQ(SdlReadBackScreen(screen.data()), 0); }

void SdlTest::ReadWindow() {
    SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1));
    ASSERT_NE(r, nullptr);
    // SDL reads pixels from the current render target, so the window is made the target for the
    // read. The old target goes back before the assertion, which would otherwise leave the
    // function with later drawing aimed at the window.
    SDL_Texture* back = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);
    window.assign(800 * 600, 0);
    SDL_Rect all = {0, 0, 800, 600};
    int rc = SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, window.data(), 800 * 4);
    SDL_SetRenderTarget(r, back);
    ASSERT_EQ(rc, 0) << SDL_GetError();
    for (unsigned& p : window) p &= 0xFFFFFF;
}

// The right and bottom edges are left out: 10, 20, 14, 23 covers 4 * 3 = 12 pixels.
int SdlTest::CountPixels(int x1, int y1, int x2, int y2, bool (*test)(unsigned)) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += test(Pixel(x, y)) ? 1 : 0;
    return n;
}

void WritePng(const std::string& path, int w, int h, const unsigned* argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    // Copied row by row because the surface's pitch may be wider than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        memcpy(static_cast<char*>(s->pixels) + y * s->pitch, argb + y * w, w * 4);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

void WriteWav(const std::string& path, double seconds) {
    const int rate = 22050;
    int samples = static_cast<int>(seconds * rate);
    std::string b;
    auto u32 = [&b](unsigned v) { for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&b](unsigned v) { for (int i = 0; i < 2; ++i) b += static_cast<char>(v >> (8 * i)); };
    b += "RIFF";
    // The RIFF length leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header make 36. At 0.05 seconds there are 1102 samples, so 2240 is written.
    u32(36 + samples * 2);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x2000 : 0xE000);
    WriteFile(path, b);
}

void PushKey(SDL_Scancode code, bool down, Uint16 mod) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 windowEvent) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}
