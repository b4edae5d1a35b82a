// ReadLine on files written by the test: only CR LF ends a line.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdl_test_support.h"

// Writes each case's bytes to one file, reads it back line by line with ReadLine and compares the
// list, then checks that a further read fails and leaves the buffer alone. A missing file must
// give handle 0 and a message naming its path with forward slashes.
TEST_F(SdlTest, ReadLineFollowsTheLineRules) {
    struct Case {
        const char* name;
        std::string bytes;
        int size;
        std::vector<std::string> lines;
    };
    // With size 4 a read yields at most three characters, the last byte being the terminator.
    // "abc\r\n" is used up whole, with no empty line after it, while in "abc\rX" the CR starts the
    // next read.
    const Case cases[] = {
        {"CR LF ends lines", "ab\r\ncd\r\n", 16, {"ab", "cd"}},
        {"lone LF stays in the line", "a\nb\r\nc", 16, {"a\nb", "c"}},
        {"lone CR stays in the line", "a\rb\r\n", 16, {"a\rb"}},
        {"CR at the very end stays", "ab\r", 16, {"ab\r"}},
        {"empty lines", "\r\n\r\nx\r\n", 16, {"", "", "x"}},
        {"long line split, the rest next", "abcdefg\r\nh\r\n", 4, {"abc", "def", "g", "h"}},
        {"line of exactly size-1", "abc\r\nd\r\n", 4, {"abc", "d"}},
        {"exactly size-1 with a CR inside the next", "abc\rX\r\n", 4, {"abc", "\rX"}},
        {"no final line break", "x\r\nyz", 16, {"x", "yz"}},
    };
    ASSERT_EQ(mkdir(Path("MapData").c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("MapData/t.txt"), c.bytes);
        int f = OpenTextFile("MapData\\t.txt");
        ASSERT_NE(f, 0) << PlatformError();
        std::vector<std::string> got;
        char buf[64];
        // The cap ends the loop even if ReadLine never reports the end; no case expects more than
        // four lines.
        while (got.size() < 10) {
            // The filling shows at the end whether the failed read wrote anything.
            memset(buf, '#', sizeof buf);
            buf[sizeof buf - 1] = 0;
            if (ReadLine(buf, c.size, f) != 0) break;
            got.emplace_back(buf);
        }
        EXPECT_EQ(got, c.lines);
        // At the end: -1 again, and the buffer as it was.
        EXPECT_EQ(ReadLine(buf, c.size, f), -1);
        EXPECT_EQ(std::string(buf), std::string(sizeof buf - 1, '#'));
        EXPECT_EQ(CloseFile(f), 0);
    }
    EXPECT_EQ(OpenTextFile("MapData\\missing.txt"), 0);
    EXPECT_NE(std::string(PlatformError()).find("MapData/missing.txt: file not found"), std::string::npos)
        << PlatformError();
}
