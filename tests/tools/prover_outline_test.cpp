// The page's prover packs an outline of each picture and sound in place of
// the file (tools/stagecheck/web/media_outline.py). Each outline must pass
// the game's own checks on a file and give the picture's true size, as a
// decoder reads it from the whole file; and a damaged file must stop the
// build, named, rather than be outlined as if it were whole.

#include <SDL_image.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/common/file_checks.h"
#include "tool_fixture.h"

namespace {

const std::string kScript = std::string(TOVAK_SOURCE_DIR) + "/tools/stagecheck/web/media_outline.py";
const std::string kMedia = std::string(TOVAK_SOURCE_DIR) + "/media/";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 02 80 gives 640. Nothing
// checks the range, so the caller must know that at + 4 lies within b.
uint32_t Big32(const std::string& b, size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The files go in as one string of paths parted by spaces, so a path that itself holds a space
// would split. The true adds stderr to the output, so the test below can look there for the
// script's complaint.
toolfix::RunResult Outline(const std::string& out, const std::string& files) {
    return toolfix::RunCommand("python3 " + kScript + " " + out + " " + files, true);
}

TEST(ProverOutline, EveryShippedFileOutlinedPassesTheGameChecksWithItsTrueSize) {
    std::string out = toolfix::TempFolder();
    toolfix::RunResult r = Outline(out, kMedia + "*.png " + kMedia + "*.wav");
    ASSERT_EQ(r.status, 0) << r.output;
    int pictures = 0, sounds = 0;
    DIR* dir = opendir(kMedia.c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Skips "." and "..", and keeps the size() - 4 below from wrapping round on a shorter
        // name, where substr would throw.
        if (name.size() < 5) continue;
        std::string kind = name.substr(name.size() - 4);
        // An outline keeps its picture's or sound's own name in the output folder. One the script
        // never wrote reads as an empty string here.
        std::string bytes = ReadAll(out + "/" + name);
        char why[200] = "";
        if (kind == ".png") {
            ASSERT_TRUE(IsPngFile(bytes)) << name;
            EXPECT_TRUE(PngChunksWhole(bytes, why, sizeof why)) << name << ": " << why;
            // The signature (8 bytes), an IHDR chunk (25) and an IEND chunk (12) make 45 bytes, so
            // a limit of 100 leaves almost no room for pixels.
            EXPECT_LT(bytes.size(), 100u) << name << ": the outline carries the pixels";
            // The size comes from decoding the shipped file, not the outline, so the two numbers
            // compared have separate sources.
            SDL_Surface* whole = IMG_Load((kMedia + name).c_str());
            ASSERT_NE(whole, nullptr) << name;
            // The width sits after the 8-byte signature and IHDR's 4-byte length and 4-byte type,
            // at offset 16; the height follows at 20.
            EXPECT_EQ(int(Big32(bytes, 16)), whole->w) << name;
            EXPECT_EQ(int(Big32(bytes, 20)), whole->h) << name;
            SDL_FreeSurface(whole);
            ++pictures;
        } else if (kind == ".wav") {
            std::string original = ReadAll(kMedia + name);
            WavChunks found = {};
            ASSERT_TRUE(IsRiffWaveFile(bytes)) << name;
            EXPECT_TRUE(WavChunksWhole(bytes, &found, why, sizeof why)) << name << ": " << why;
            EXPECT_TRUE(found.format && found.data && found.dataBytes > 0) << name;
            EXPECT_LT(bytes.size(), 200u) << name << ": the outline carries the samples";
            // The format as the file states it, byte for byte.
            size_t fmt = original.find("fmt ");
            ASSERT_NE(fmt, std::string::npos) << name;
            // 8 bytes of chunk name and size, then the 16 bytes that each PCM format chunk has;
            // anything after those is not compared.
            EXPECT_NE(bytes.find(original.substr(fmt, 8 + 16)), std::string::npos) << name;
            ++sounds;
        }
    }
    closedir(dir);
    // The loop saw the folder at all.
    EXPECT_GT(pictures, 0);
    EXPECT_GT(sounds, 0);
}

// One way to spoil a shipped file: spoil edits its bytes in place, and named is how the script's
// message must go on after the path and a colon. It may be only the start of that message, as for
// the cut sound, whose text runs on.
struct Damage {
    const char* what;
    const char* file;
    void (*spoil)(std::string*);
    const char* named;
};

// The offsets count from the chunk's name. IDAT + 10 lands six bytes into the pixel data, so the
// chunk's length stays right and only its checksum fails. IEND is 12 bytes in all (length, name,
// checksum, no data), so dropping 12 removes exactly that chunk.
const Damage kDamages[] = {
    {"a byte of the pixels changed", "block1.png",
     [](std::string* b) { (*b)[b->find("IDAT") + 10] ^= 0x40; }, "file is damaged (the PNG's IDAT chunk fails its checksum)"},
    {"a picture cut in its pixels", "title2.png", [](std::string* b) { b->resize(b->find("IDAT") + 500); },
     "file is cut short (inside the PNG's IDAT chunk)"},
    {"a picture without IEND", "goal.png", [](std::string* b) { b->resize(b->size() - 12); },
     "file is cut short (it ends before the PNG's IEND chunk)"},
    {"a sound cut in its samples", "jump.wav", [](std::string* b) { b->resize(b->size() / 2); },
     "file is cut short (the WAV's 'data' chunk holds"},
    {"a sound whose samples are gone", "gun.wav",
     [](std::string* b) {
         // Keeps the chunk's name and size field and sets the size to 0: the chunk is then
         // complete but empty, which is another case than a sound cut short.
         size_t data = b->find("data");
         b->resize(data + 8);
         std::memset(&(*b)[data + 4], 0, 4);
     },
     "WAV sound holds no samples"},
    {"no PNG at all", "back.png", [](std::string* b) { (*b)[1] = 'Q'; }, "not a picture that can be decoded"},
};

TEST(ProverOutline, ADamagedFileStopsTheBuildNamedAndIsNotOutlined) {
    for (const Damage& d : kDamages) {
        std::string in = toolfix::TempFolder(), out = toolfix::TempFolder();
        std::string bytes = ReadAll(kMedia + d.file);
        ASSERT_FALSE(bytes.empty()) << d.file;
        d.spoil(&bytes);
        WriteAll(in + "/" + d.file, bytes);
        WriteAll(in + "/select.wav", ReadAll(kMedia + "select.wav"));  // a whole one beside it
        toolfix::RunResult r = Outline(out, in + "/" + d.file + " " + in + "/select.wav");
        EXPECT_EQ(r.status, 1) << d.what << ": " << r.output;
        EXPECT_NE(r.output.find(in + "/" + d.file + ": " + d.named), std::string::npos) << d.what << ": " << r.output;
        // Opening for reading fails when there is no such file, so good() here means that an
        // outline was written.
        std::ifstream outlined(out + "/" + d.file);
        EXPECT_FALSE(outlined.good()) << d.what << ": outlined as if whole";
    }
}

}  // namespace
