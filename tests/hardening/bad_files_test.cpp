// Every shipped file broken in every way we know of, one at a time, over a
// copy of the real data: start-up must end with -1 and one line that names
// the file and what is wrong with it, before anything is presented.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "app/game_main.h"
#include "data_copy.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace {

bool IsSound(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
}

struct Broken {
    std::string path;      // file to break
    std::string original;  // its bytes
    std::string picture;   // bytes of a good picture, for "another format"
    std::string sound;     // bytes of a good WAV
    bool isSound;
};

void Remove(const Broken& b) { ASSERT_EQ(remove(b.path.c_str()), 0) << b.path; }
void Empty(const Broken& b) { WriteBytes(b.path, ""); }
void CutInHalf(const Broken& b) { WriteBytes(b.path, b.original.substr(0, b.original.size() / 2)); }
// A flip inside a PNG chunk can still decode (not every chunk is checked),
// so the flip goes where no decoder can miss it: the 'P' of the PNG
// signature (byte 1), the first 'W' of "WAVE" in a WAV (byte 8).
void FlipHeaderByte(const Broken& b) {
    std::string bytes = b.original;
    size_t at = b.isSound ? 8 : 1;
    bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    WriteBytes(b.path, bytes);
}
// A WAV's bytes under a .png name, a PNG's under a .wav name.
void OtherFormat(const Broken& b) { WriteBytes(b.path, b.isSound ? b.picture : b.sound); }

struct Fault {
    const char* name;
    void (*apply)(const Broken&);
    const char* pictureReason;
    const char* soundReason;
};

const Fault faults[] = {
    {"Missing", Remove, "file not found", "file not found"},
    {"Empty", Empty, "file is empty", "file is empty"},
    {"CutInHalf", CutInHalf, "file is cut short", "file is cut short"},
    {"HeaderByteFlipped", FlipHeaderByte, "not a picture that can be decoded",
     "not a WAV sound that can be decoded"},
    {"AnotherFormat", OtherFormat, "not a picture that can be decoded",
     "not a WAV sound that can be decoded"},
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class BadData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folder = new std::string(CopyRealData()); }
    static void TearDownTestSuite() {
        RemoveFolder(*folder);
        delete folder;
    }
    static std::string Media(const std::string& name) { return *folder + "/media/" + name; }

    // One start-up of the whole program; expects -1 and one line naming
    // `gamePath` (under the data folder, or as the game calls it) and `reason`.
    static void ExpectStartUpFails(const std::string& gamePath, const std::string& reason) {
        FreshProcess(*folder);
        FakeCloseAtTick(1);  // a start-up that wrongly succeeds ends at once
        testing::internal::CaptureStderr();
        int result = GameMain();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        std::string full = "tovak-action: " + *folder + "/" + gamePath + ": ";
        std::string bare = "tovak-action: " + gamePath + ": ";
        EXPECT_TRUE(err.compare(0, full.size(), full) == 0 || err.compare(0, bare.size(), bare) == 0)
            << "expected " << full << "\ngot " << err;
        EXPECT_NE(err.find(reason), std::string::npos) << "expected \"" << reason << "\" in " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(!err.empty() && err.back() == '\n') << err;
        EXPECT_EQ(FakeTicks(), 0) << "nothing may be presented";
    }
    static std::string* folder;
};
std::string* BadData::folder;

class EveryFileEveryFault : public BadData, public ::testing::WithParamInterface<Fault> {};

TEST_P(EveryFileEveryFault, StartUpEndsWithMinusOneNamingTheFile) {
    const Fault& fault = GetParam();
    std::vector<std::string> names = FileNames(*folder, "media");
    ASSERT_EQ(names.size(), 54u);
    Broken b;
    b.picture = ReadBytes(Media("up.png"));
    b.sound = ReadBytes(Media("select.wav"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        b.path = Media(name);
        b.original = ReadBytes(b.path);
        b.isSound = IsSound(name);
        fault.apply(b);
        ExpectStartUpFails("media/" + name, b.isSound ? fault.soundReason : fault.pictureReason);
        WriteBytes(b.path, b.original);
    }
    // Mended, the data starts again.
    FreshProcess(*folder);
    EXPECT_EQ(GameStartUp(), 0) << PlatformError();
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryFileEveryFault, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

// The character strips are cut into 50 px cells: a picture no wider than
// one cell cannot give two.
TEST_F(BadData, StripPictureOneCellWideOrLessIsRejected) {
    for (const char* name : {"chara01.png", "chara02.png", "chara03.png", "chara04.png", "block3.png"}) {
        std::string original = ReadBytes(Media(name));
        for (int width : {50, 1}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(width) + " px");
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 50, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(IMG_SavePNG(s, Media(name).c_str()), 0) << IMG_GetError();
            SDL_FreeSurface(s);
            ExpectStartUpFails(std::string("media/") + name,
                               "picture is " + std::to_string(width) + " px wide, too narrow");
        }
        WriteBytes(Media(name), original);
    }
}

// Damage the decoders might let through, or report only on stderr of
// their own: a chunk whose checksum fails, a PNG that stops between
// chunks, a WAV whose sample data is cut by even one byte.
TEST_F(BadData, DamagedChunksAreNamedBeforeDecoding) {
    struct Damage {
        const char* file;
        std::string (*apply)(std::string bytes);
        const char* reason;
    } damages[] = {
        {"title1.png", [](std::string b) { b[18] ^= 0x01; return b; },  // inside IHDR's width
         "file is damaged (the PNG's IHDR chunk fails its checksum)"},
        {"title1.png", [](std::string b) { b[b.size() / 2] ^= 0x01; return b; },
         "file is damaged (the PNG's IDAT chunk fails its checksum)"},
        {"up.png", [](std::string b) { return b.substr(0, 8 + 25); },  // signature and IHDR only
         "file is cut short (it ends before the PNG's IEND chunk)"},
        {"gun.wav", [](std::string b) { return b.substr(0, b.size() - 1); },
         "file is cut short (the WAV's 'data' chunk holds"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.reason);
        std::string original = ReadBytes(Media(d.file));
        WriteBytes(Media(d.file), d.apply(original));
        ExpectStartUpFails(std::string("media/") + d.file, d.reason);
        WriteBytes(Media(d.file), original);
    }
}

TEST_F(BadData, StageFileMissingEmptyOrAFolderIsRejected) {
    struct StageFault {
        const char* what;
        void (*apply)(const std::string& path);
        const char* reason;
    } stageFaults[] = {
        {"missing", [](const std::string& p) { ASSERT_EQ(remove(p.c_str()), 0); }, "file not found"},
        {"empty", [](const std::string& p) { WriteBytes(p, ""); }, "stage file is empty or cannot be read"},
        {"a folder", [](const std::string& p) {
             ASSERT_EQ(remove(p.c_str()), 0);
             ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
         }, "is a folder"},
    };
    for (int n = 1; n <= 10; ++n) {
        std::string gamePath = "MapData/stage" + std::to_string(n) + ".txt";
        std::string path = *folder + "/" + gamePath;
        std::string original = ReadBytes(path);
        for (const StageFault& f : stageFaults) {
            SCOPED_TRACE(gamePath + " " + f.what);
            f.apply(path);
            ExpectStartUpFails(gamePath, f.reason);
            rmdir(path.c_str());
            WriteBytes(path, original);
        }
    }
}

}  // namespace
