// A tiny but real media folder: every file the game loads, as small valid
// pictures and sounds, so start-up can be tested without the shipped data.
#pragma once

#include <string>
#include <vector>

// The 53 files of media/, strips first.
const std::vector<std::string>& MediaFileNames(void);

// Writes all 53 files into folder/media and ten flat stages into
// folder/MapData.
void WriteFixtureData(const std::string& folder);

// One fixture data folder per test run, written on first use.
const std::string& FixtureDataFolder(void);

// Base for tests that start the game on the fixture data.
#include <gtest/gtest.h>
class FixtureGame : public ::testing::Test {
protected:
    void SetUp() override;
    std::string folder = FixtureDataFolder();
};
