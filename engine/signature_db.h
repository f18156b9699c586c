#pragma once
// The program's signature table (loaded from the 16 "CUSTOM" resources 101-116) and the
// code of a file on disk.

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/core/signatures.h"
#include "engine/file.h"

namespace delmo::engine {

inline constexpr int kFirstSignatureResource = 101;

// The table every scan looks codes up in.
SignatureTable& Signatures();

// Parses the 16 signature resources of the running module into Signatures(); a resource
// that is missing leaves its bucket empty.
void LoadDatabase();

// True when the table holds no shipped signature (every resource missing or empty): a scan
// then checks no file against signatures.
bool NoSignatureLoaded();

// The code of a file, with the file kept open for the heuristics that follow.
struct FileCodeResult {
  std::string code;      // 12 characters, or kFailureCode
  FileHandle file;       // open (read, full sharing) when the open worked, even for an empty file
  std::int64_t size = 0; // 64-bit size; 0 when the open failed
  bool unread = false;   // the file is there but its open or its window's read was refused
};
// Failure value when the file cannot be opened, is empty, or its window cannot be read. A file
// that is gone is not unread: there was nothing to read.
FileCodeResult FileChecksum(const std::wstring& path);

// The same code for a file of 1 to 140,000,000 bytes, the failure value otherwise.
// Opens and closes the file itself.
std::string FileChecksumFull(const std::wstring& path);

// What ShowDatabaseList writes into (the main window's list box).
class DatabaseListBox {
 public:
  virtual ~DatabaseListBox() = default;
  virtual void Show() = 0;
  virtual void Clear() = 0;
  virtual void AddItem(const std::wstring& text) = 0;
};
// " 1 - name", " 2 - name", ... over the shipped lines of buckets 0 to F.
void ShowDatabaseList(DatabaseListBox& list);

}  // namespace delmo::engine
