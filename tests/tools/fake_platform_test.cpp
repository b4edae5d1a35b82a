// What the fake platform keeps of the additions: each sound's volume, for
// the game's tests to read, a translucent draw with its alpha, and no
// player folders until a test picks some.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/digest.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace {

TEST(FakePlatform, RecordsEachSoundsVolumeClampedFromAFullStart) {
    FakeReset();
    SetDataFolder(TOVAK_SOURCE_DIR);
    int jump = LoadSound("media\\jump.wav", 3, -1);
    int gun = LoadSound("media\\gun.wav", 3, -1);
    ASSERT_GE(jump, 0) << PlatformError();
    ASSERT_GE(gun, 0) << PlatformError();
    EXPECT_EQ(FakeSoundVolume(jump), 100);
    const struct {
        int percent, kept;
    } cases[] = {{40, 40}, {0, 0}, {-5, 0}, {130, 100}, {99, 99}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetSoundVolume(jump, c.percent), 0);
        EXPECT_EQ(FakeSoundVolume(jump), c.kept) << c.percent;
    }
    EXPECT_EQ(FakeSoundVolume(gun), 100) << "one sound's volume is its own";
    EXPECT_EQ(SetSoundVolume(gun + 1, 50), -1);
    EXPECT_EQ(SetSoundVolume(-1, 50), -1);

    FakeReset();
    int again = LoadSound("media\\jump.wav", 3, -1);
    ASSERT_EQ(again, jump);
    EXPECT_EQ(FakeSoundVolume(again), 100);
    SetDataFolder("");
}

TEST(FakePlatform, RecordsATranslucentDrawWithItsAlphaClamped) {
    FakeReset();
    SetDataFolder(TOVAK_SOURCE_DIR);
    int player = LoadImage("media\\chara01.png", 0);
    ASSERT_GE(player, 0) << PlatformError();
    const struct {
        int percent;
        unsigned kept;
    } cases[] = {{50, 50}, {0, 0}, {-5, 0}, {130, 100}, {100, 100}};
    for (const auto& c : cases) {
        ClearScreen();
        EXPECT_EQ(DrawImageTranslucent(12, 34, player, c.percent), 0);
        ASSERT_EQ(FakeFrameDrawCount(), 1);
        const FakeDraw& d = *FakeFrameDraw(0);
        EXPECT_EQ(d.op, FAKE_IMAGE_TRANSLUCENT);
        EXPECT_EQ(d.handle, player);
        EXPECT_EQ(d.x, 12);
        EXPECT_EQ(d.y, 34);
        EXPECT_EQ(d.color, c.kept) << c.percent;
    }
    EXPECT_EQ(DrawImageTranslucent(0, 0, player + 1, 50), -1);
    EXPECT_EQ(DrawImageTranslucent(0, 0, -1, 50), -1);

    // A recorded run that drew its ghost fainter no longer matches.
    auto digestOf = [player](int percent) {
        ClearScreen();
        DrawImageTranslucent(12, 34, player, percent);
        EXPECT_EQ(FlipScreen(), 0);
        return PassDigest();
    };
    EXPECT_EQ(digestOf(50), digestOf(50));
    EXPECT_NE(digestOf(50), digestOf(40));
    FakeReset();
    SetDataFolder("");
}

TEST(FakePlatform, AResetForgetsThePlayerFolders) {
    char pattern[] = "/tmp/fake_platform_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    FakeReset();
    SetPlayerFolders(folder.c_str(), folder.c_str());
    ASSERT_EQ(WritePlayerFile(PLAYER_CONFIG, "settings.ini", "x", 1), 0) << PlatformError();
    FakeReset();
    char text[16];
    EXPECT_EQ(ReadPlayerFile(PLAYER_CONFIG, "settings.ini", text, sizeof text), 0);
    EXPECT_EQ(WritePlayerFile(PLAYER_CONFIG, "settings.ini", "y", 1), -1);
    std::filesystem::remove_all(folder);
}

// A tool that restarts the game on the same media has it remembered: a
// picture is decoded again once its file changes, and a file that fails
// fails again each time with its reason.
TEST(FakePlatform, RememberedMediaIsReadAgainOnceItsFileChanges) {
    char pattern[] = "/tmp/fake_platform_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string picture = folder + "/picture.png";
    const std::string media = std::string(TOVAK_SOURCE_DIR) + "/media/";
    auto put = [&](const std::string& from) {
        std::filesystem::copy_file(from, picture, std::filesystem::copy_options::overwrite_existing);
    };
    FakeReset();
    SetDataFolder(folder.c_str());
    FakeRememberMedia(1);
    int cells[1];
    // 60 px cells: a 100 px strip holds one, a 50 px picture none.
    put(media + "chara01.png");
    EXPECT_EQ(LoadImageStrip("picture.png", 1, 1, 1, 60, 50, cells, 0), 0) << PlatformError();
    EXPECT_EQ(LoadImageStrip("picture.png", 1, 1, 1, 60, 50, cells, 0), 0) << PlatformError();
    put(media + "block1.png");
    EXPECT_EQ(LoadImageStrip("picture.png", 1, 1, 1, 60, 50, cells, 0), -1) << "a changed file is read again";
    EXPECT_NE(std::string(PlatformError()).find("too narrow"), std::string::npos) << PlatformError();
    FILE* f = fopen(picture.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("not a picture at all", f);
    fclose(f);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(LoadImage("picture.png", 0), -1) << "attempt " << attempt;
        EXPECT_NE(std::string(PlatformError()).find("picture.png"), std::string::npos) << PlatformError();
    }
    FakeRememberMedia(0);
    SetDataFolder("");
    std::filesystem::remove_all(folder);
}

}  // namespace
