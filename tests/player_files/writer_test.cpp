// The writer beside the game: what a pass hands over reaches the disk in
// order, a file handed again while it waits is written once with its newest
// bytes, a group stops at its first failure (and so do the groups handed
// after it), and the end of the game waits for the queue within a bound.
// The writer's thread is held where a test needs the queue to stand still.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/common/player_files.h"
#include "platform/platform.h"

namespace {

std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Write(const char* name, const std::string& bytes) {
    return WritePlayerFile(PLAYER_DATA, name, bytes.data(), static_cast<int>(bytes.size()));
}

class WriterTest : public testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tovak-writer-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        data = root + "/data";
        SetPlayerFolders((root + "/config").c_str(), data.c_str());
        StartPlayerFileWriter();
        HoldPlayerFileWriter(0);
    }
    void TearDown() override {
        HoldPlayerFileWriter(0);
        FinishPlayerFiles(10000);
        std::filesystem::remove_all(root);
    }
    // Everything handed over so far has reached the disk.
    void Drain() { ASSERT_EQ(FinishPlayerFiles(10000), 0) << "the writer did not finish"; }
    std::string root, data;
};

TEST_F(WriterTest, AFileHandedAgainWhileItWaitsIsWrittenOnceWithItsNewestBytes) {
    HoldPlayerFileWriter(1);
    int before = PlayerFileWritesMade();
    // A held Escape: an attempt ends every pass, each a little longer.
    for (int pass = 0; pass < 150; ++pass)
        ASSERT_EQ(Write("last-run.txt", "run of pass " + std::to_string(pass) + "\n"), 0) << PlatformError();
    ASSERT_EQ(Write("records.txt", "records\n"), 0);
    EXPECT_EQ(PlayerFileWritesMade(), before) << "nothing is written while the writer is held";
    HoldPlayerFileWriter(0);
    Drain();
    EXPECT_EQ(ReadRaw(data + "/last-run.txt"), "run of pass 149\n");
    EXPECT_EQ(ReadRaw(data + "/records.txt"), "records\n");
    EXPECT_EQ(PlayerFileWritesMade() - before, 2) << "one write of each file";
}

// The records screen reads a best run the moment after the clear that made
// it: the read waits for the write still in the queue.
TEST_F(WriterTest, AReadFindsWhatWasHandedOverBeforeIt) {
    HoldPlayerFileWriter(1);
    ASSERT_EQ(Write("best-a.run", std::string(200000, 'r')), 0);
    ASSERT_EQ(CopyPlayerFile(PLAYER_DATA, "best-a.run", "game-0-a-stage1.run"), 0);
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        HoldPlayerFileWriter(0);
    });
    static char buffer[300000];
    EXPECT_EQ(ReadPlayerFile(PLAYER_DATA, "game-0-a-stage1.run", buffer, sizeof buffer), 200000) << PlatformError();
    later.join();
    EXPECT_EQ(ReadPlayerFile(PLAYER_DATA, "best-a.run", buffer, sizeof buffer), 200000) << PlatformError();
}

// A group's records file names a run written before it: when the run
// cannot be written, neither is the records file, and the groups handed
// after it (which may name that run too) are dropped; a group begun after
// the failure is known is written as usual.
TEST_F(WriterTest, AGroupStopsAtItsFirstFailureAndTakesTheLaterOnesWithIt) {
    Drain();
    ASSERT_EQ(Write("records.txt", "old records\n"), 0);
    Drain();
    // A folder where the run should go: the rename over it fails.
    ASSERT_EQ(mkdir((data + "/best-x-b.run").c_str(), 0700), 0);
    HoldPlayerFileWriter(1);
    int first = BeginPlayerFileGroup();
    ASSERT_EQ(Write("best-x-b.run", "new best\n"), 0);
    ASSERT_EQ(Write("records.txt", "records naming b\n"), 0);
    EndPlayerFileGroup();
    int second = BeginPlayerFileGroup();
    ASSERT_EQ(Write("best-y-a.run", "another\n"), 0);
    ASSERT_EQ(Write("records.txt", "records naming b and y\n"), 0);
    EndPlayerFileGroup();
    ASSERT_EQ(Write("last-run.txt", "alone\n"), 0);
    char why[300];
    EXPECT_EQ(PlayerFileGroupState(first, why, sizeof why), PLAYER_FILES_PENDING);
    HoldPlayerFileWriter(0);
    FinishPlayerFiles(10000);

    EXPECT_EQ(PlayerFileGroupState(first, why, sizeof why), PLAYER_FILES_FAILED);
    EXPECT_NE(std::string(why).find("best-x-b.run: not saved"), std::string::npos) << why;
    EXPECT_EQ(PlayerFileGroupState(second, why, sizeof why), PLAYER_FILES_FAILED);
    EXPECT_EQ(ReadRaw(data + "/records.txt"), "old records\n");
    EXPECT_FALSE(std::filesystem::exists(data + "/best-y-a.run"));
    EXPECT_EQ(ReadRaw(data + "/last-run.txt"), "alone\n") << "a write alone is not part of any group";

    int third = BeginPlayerFileGroup();
    ASSERT_EQ(Write("best-z-a.run", "z\n"), 0);
    ASSERT_EQ(Write("records.txt", "records naming z\n"), 0);
    EndPlayerFileGroup();
    Drain();
    EXPECT_EQ(PlayerFileGroupState(third, why, sizeof why), PLAYER_FILES_WRITTEN) << why;
    EXPECT_EQ(ReadRaw(data + "/records.txt"), "records naming z\n");
}

TEST_F(WriterTest, TheEndWaitsForTheQueueWithinItsBoundAndNamesWhatWasNotWritten) {
    HoldPlayerFileWriter(1);
    ASSERT_EQ(Write("settings.ini", "version = 1\n"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(FinishPlayerFiles(50), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings.ini: not saved: the game ended before it could be written"), std::string::npos)
        << said;
    HoldPlayerFileWriter(0);
    Drain();
    EXPECT_EQ(ReadRaw(data + "/settings.ini"), "version = 1\n");
}

TEST_F(WriterTest, AWriteTheQueueCannotHoldIsRefusedWithWhy) {
    std::string huge(5 << 20, 'h');
    EXPECT_EQ(Write("last-run.txt", huge), -1);
    EXPECT_NE(std::string(PlatformError()).find("last-run.txt: not saved"), std::string::npos) << PlatformError();
    EXPECT_EQ(Write("../escape", "x"), -1);
    EXPECT_NE(std::string(PlatformError()).find("may not start with '.'"), std::string::npos) << PlatformError();
}

}  // namespace
