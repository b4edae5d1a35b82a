// What the fake platform keeps of the additions: each sound's volume, for
// the game's tests to read, and no player folders until a test picks some.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
