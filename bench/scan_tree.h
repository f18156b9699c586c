#pragma once

// The generated tree of the scan benchmarks (20,000 files of four kinds in 250 folders) and the
// floor they are compared with: CreateFileW + ReadFile of 410 bytes + CloseHandle per file.

#include <string>
#include <vector>

namespace delmo::bench {

inline constexpr int kFolders = 250;
inline constexpr int kFilesPerFolder = 80;

// Makes the tree under root (created); returns its files.
std::vector<std::wstring> MakeTree(const std::wstring& root);
void RemoveTree(const std::wstring& folder);
// One pass of the floor over the files.
void Floor(const std::vector<std::wstring>& files);

}  // namespace delmo::bench
