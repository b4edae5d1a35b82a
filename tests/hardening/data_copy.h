// A private copy of the shipped data (media/ and MapData/) that a test may
// break file by file, and the few file helpers it needs.
#pragma once

#include <string>
#include <vector>

// Copies the repository's media/ and MapData/ into a fresh temporary folder.
std::string CopyRealData(void);
void RemoveFolder(const std::string& folder);

// Names of the files in folder/sub, sorted.
std::vector<std::string> FileNames(const std::string& folder, const std::string& sub);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// The game on the fake platform back to program start, reading from folder.
void FreshProcess(const std::string& folder);

// Resident set size of this process in kB (VmRSS).
long ResidentKb(void);
