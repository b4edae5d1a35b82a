/*
 * Gives tests a throwaway copy of the game's data, whole-file reads and writes to damage and mend
 * it, and a reset that points the game at a chosen folder. A test keeps a file's original bytes,
 * overwrites them, calls FreshProcess before starting the game, then writes the bytes back.
 */
#include "data_copy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "modes/snapshot.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

std::string CopyRealData(void) {
    char pattern[] = "/tmp/tovak-hard-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array; afterwards it
    // holds the real folder name.
    if (!mkdtemp(pattern)) abort();
    std::string folder = pattern;
    for (const char* sub : {"media", "MapData"})
        fs::copy(fs::path(TOVAK_SOURCE_DIR) / sub, fs::path(folder) / sub, fs::copy_options::recursive);
    return folder;
}

void RemoveFolder(const std::string& folder) {
    // With an error_code, remove_all reports failure there instead of throwing, so a failed
    // clean-up cannot fail a test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::vector<std::string> FileNames(const std::string& folder, const std::string& sub) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(folder) / sub))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps runs repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) abort();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) abort();
}

void FreshProcess(const std::string& folder) {
    FakeReset();
    ResetGameState();
    SetDataFolder(folder.c_str());
}

long ResidentKb(void) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    // Stays -1 if no VmRSS line turns up.
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, nullptr, 10);
    fclose(f);
    return kb;
}
