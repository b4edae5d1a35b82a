// Helpers for tests that run the built tools: a data folder of their own
// (the shipped media, stages written by the test) and a command runner.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace toolfix {

struct RunResult {
    int status;          // exit status, -1 if it did not exit
    std::string output;  // stdout, and stderr when asked
};

inline RunResult RunCommand(const std::string& command, bool withStderr = false) {
    std::string line = command + (withStderr ? " 2>&1" : " 2>/dev/null");
    RunResult r = {-1, ""};
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return r;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string Tool(const char* name) { return std::string(TOVAK_BINARY_DIR) + "/" + name; }

inline std::string TempFolder(void) {
    char pattern[] = "/tmp/tovak-tool-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) abort();
    return dir;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Twelve rows joined with CR LF: sky, ground on row 11, a goal column in
// the last nine columns, and the edits given as (row, column, tile).
struct Edit {
    int row, column;
    char tile;
};
inline std::vector<std::string> StageRows(int columns, const std::vector<Edit>& edits = {}) {
    std::vector<std::string> rows(12, std::string(columns, '0'));
    rows[11] = std::string(columns, '1');
    for (int r = 2; r <= 10; ++r) rows[r][columns - 9] = '2';
    for (const Edit& e : edits) rows[e.row][e.column] = e.tile;
    return rows;
}
inline std::string StageBytes(const std::vector<std::string>& rows) {
    std::string bytes;
    for (const std::string& row : rows) bytes += row + "\r\n";
    return bytes;
}

// A data folder holding the shipped media and `stage` as all ten stages.
inline std::string DataFolderWith(const std::string& stage) {
    std::string folder = TempFolder();
    std::string media = std::string(TOVAK_SOURCE_DIR) + "/media";
    if (symlink(media.c_str(), (folder + "/media").c_str()) != 0) abort();
    mkdir((folder + "/MapData").c_str(), 0755);
    for (int n = 1; n <= 10; ++n)
        WriteFile(folder + "/MapData/stage" + std::to_string(n) + ".txt", stage);
    return folder;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace toolfix
