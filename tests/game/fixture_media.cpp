#include "fixture_media.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "harness.h"

const std::vector<std::string>& MediaFileNames(void) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"chara01.png", "chara02.png", "chara03.png", "chara04.png",
                                      "block3.png",  "block1.png",  "block2.png",  "block4.png",
                                      "goal.png",    "gun1.png",    "gun2.png",    "clock.png",
                                      "back.png",    "title1.png",  "title2.png",  "title3.png",
                                      "title4.png",  "title5.png",  "up.png",      "arrow.png",
                                      "life100.png", "title1en.png"};
        for (int i = 0; i <= 7; ++i) n.push_back("life" + std::to_string(i) + ".png");
        for (int i = 0; i <= 10; ++i) n.push_back("time" + std::to_string(i) + ".png");
        for (const char* s : {"music01", "gun", "gun2", "gun3", "miss", "clear", "jump", "titlecall1",
                              "titlecall2", "select", "time1", "time2", "time3"})
            n.push_back(std::string(s) + ".wav");
        return n;
    }();
    return names;
}

static void WritePng(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The fill value is a raw ARGB pixel: alpha 0x80, so the picture is half transparent.
    SDL_FillRect(s, nullptr, 0x80FF8040);
    if (IMG_SavePNG(s, path.c_str()) != 0) abort();
    SDL_FreeSurface(s);
}

// Bytes go out in host order, and WAV fields are little-endian, so the host must be too.
static void Put32(FILE* f, uint32_t v) { fwrite(&v, 4, 1, f); }
static void Put16(FILE* f, uint16_t v) { fwrite(&v, 2, 1, f); }

static void WriteWav(const std::string& path) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const uint32_t samples = 64;
    fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 36 of header plus 64 * 2 of samples gives
    // 164.
    Put32(f, 36 + samples * 2);
    fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 1);
    Put32(f, 22050);
    // Bytes per second: 22050 samples * 1 channel * 2 bytes.
    Put32(f, 44100);
    Put16(f, 2);
    Put16(f, 16);
    fwrite("data", 1, 4, f);
    Put32(f, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) Put16(f, static_cast<uint16_t>(i * 100));
    fclose(f);
}

void WriteFixtureData(const std::string& folder) {
    mkdir((folder + "/media").c_str(), 0755);
    // MakeTempDataFolder has already made MapData, so this call may fail; the result is ignored.
    mkdir((folder + "/MapData").c_str(), 0755);
    for (const std::string& name : MediaFileNames()) {
        std::string path = folder + "/media/" + name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
            WriteWav(path);
        else if (name.rfind("chara", 0) == 0 || name == "block3.png")
            WritePng(path, 100, 50);
        else
            WritePng(path, 8, 8);
    }
    // Widths run from 41 columns for stage 1 to 50 for stage 10, so a loaded stage can be told by
    // its width.
    for (int n = 1; n <= 10; ++n) WriteStageFile(folder, n, FlatStage(40 + n));
}

const std::string& FixtureDataFolder(void) {
    static const std::string folder = [] {
        std::string f = MakeTempDataFolder();
        WriteFixtureData(f);
        return f;
    }();
    return folder;
}

void FixtureGame::SetUp() {
    ResetWorld(folder);
    ClearKeyScript();
}
