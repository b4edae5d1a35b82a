// Every shipped stage file must load exactly as drawn: the loader trusts the
// file, so a stray LF, a short row or a blocked start shows up only in play.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 12;
constexpr int kMaxColumns = 255;
// The goal line is 10.5 columns before the end; a solid goal tile left of
// this column would stand between the player and the line.
constexpr int kGateOffset = 9;

struct StageCase {
  int number;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << "stage" << c.number; }

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits at CR LF only and reports any lone CR or LF as an error.
bool SplitCrLf(const std::string& bytes, std::vector<std::string>* lines, std::string* error) {
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char ch = bytes[i];
    if (ch == '\r') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
        *error = "lone CR at byte " + std::to_string(i);
        return false;
      }
      lines->push_back(line);
      line.clear();
      ++i;
    } else if (ch == '\n') {
      *error = "lone LF at byte " + std::to_string(i);
      return false;
    } else {
      line += ch;
    }
  }
  if (!line.empty()) {
    *error = "last line does not end with CR LF";
    return false;
  }
  return true;
}

class StageFormat : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageFormat, IsWellFormedAndPlayable) {
  const std::string path =
      std::string(TOVAK_SOURCE_DIR) + "/MapData/stage" + std::to_string(GetParam().number) + ".txt";
  const std::string bytes = ReadWhole(path);
  ASSERT_FALSE(bytes.empty()) << path << ": missing or empty";

  std::vector<std::string> rows;
  std::string error;
  ASSERT_TRUE(SplitCrLf(bytes, &rows, &error)) << path << ": " << error;
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows)) << path << ": line count";

  const int length = static_cast<int>(rows[0].size());
  // Below 12 columns the goal line lies behind the start and the stage is won at once.
  EXPECT_GE(length, 12) << path;
  EXPECT_LE(length, kMaxColumns) << path;
  for (int r = 0; r < kRows; ++r) {
    EXPECT_EQ(static_cast<int>(rows[r].size()), length) << path << ": row " << r << " length";
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const char ch = rows[r][c];
      EXPECT_TRUE(ch >= '0' && ch <= '9')
          << path << ": byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " at row " << r
          << ", column " << c;
    }
  }
  ASSERT_GE(length, 4) << path;

  // The player appears at column 2 of row 10: room for the box, ground beneath.
  for (int c = 2; c <= 3; ++c) {
    EXPECT_EQ(rows[9][c], '0') << path << ": start blocked at row 9, column " << c;
    EXPECT_EQ(rows[10][c], '0') << path << ": start blocked at row 10, column " << c;
    EXPECT_NE(rows[11][c], '0') << path << ": no ground under the start at column " << c;
  }

  // Goal tiles are solid: left of the gate column they may only be floor.
  const int gateColumn = length - kGateOffset;
  int goalTilesAtGate = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < length; ++c) {
      if (rows[r][c] != '2') continue;
      if (c >= gateColumn) {
        ++goalTilesAtGate;
      } else {
        EXPECT_EQ(r, kRows - 1) << path << ": goal tile in the way at row " << r << ", column " << c;
      }
    }
  }
  const bool goalFloorAtLine = gateColumn - 2 >= 0 && rows[kRows - 1][gateColumn - 2] == '2';
  EXPECT_TRUE(goalTilesAtGate > 0 || goalFloorAtLine) << path << ": no goal at the end";
}

const StageCase kShippedStages[] = {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}};

INSTANTIATE_TEST_SUITE_P(Shipped, StageFormat, ::testing::ValuesIn(kShippedStages),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                           return "stage" + std::to_string(info.param.number);
                         });

}  // namespace
