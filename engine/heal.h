#pragma once

// Healing of the two infected-file families that are repaired instead of deleted.

#include <string>

namespace delmo::engine {

class HeldFile;

// True when the file is a program carrying a Word document (a document dropper).
bool IsInfectedDocument(const std::wstring& path);
bool IsInfectedDocument(const HeldFile& file);

// Writes the carried document to output (through a verified temporary file) and deletes the
// dropper. "Success !" only when the output exists and the dropper is gone, else "Fail !"; a
// written document stays.
std::wstring HealDocument(const std::wstring& dropper, const std::wstring& output);
// The same for a held dropper, read and deleted through its handle.
std::wstring HealDocument(HeldFile& dropper, const std::wstring& output);

struct RestoreResult {
  int pieces = 0;   // restored programs written (on failure: before it, and removed again)
  bool ok = false;  // every piece written and the infected file deleted
};
// Restores the programs a file infector packed into P: P & "_FULL_RESTORE\file_restore_qen_(n).exe"
// for each piece and P & "_restore.exe" for the last. P is deleted only after all of them exist;
// a failed write, or P that cannot be deleted, ends the restore, keeps P and removes the files
// and the folder this restore made (not what was there before). A file in the Startup folder
// or under the Windows folder is only deleted (0 pieces); so is one without separators.
RestoreResult RestoreFromFileInfector(const std::wstring& path);
// The same for a held file, read and deleted through its handle.
RestoreResult RestoreFromFileInfector(HeldFile& file);

}  // namespace delmo::engine
