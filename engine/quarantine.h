#pragma once
// Quarantine files on disk and the quarantine and lock marker folders.

#include <windows.h>

#include <string>

namespace delmo::engine {

class HeldFile;

// Set once at start-up: ".qen", the quarantine folder (absolute, resolved against the
// program's folder) and the lock folder ("<Windows drive>\DELMO Lock").
extern std::wstring gQuarantineExt;
extern std::wstring gQuarantineDir;
extern std::wstring gLockDir;

// Sets the three names above for a program in programFolder.
void InitQuarantineNames(const std::wstring& programFolder);

// An existing folder only gets the read-only attribute; a new one also gets its marker file.
void CreateQuarantineFolder();
void CreateLockFolder();

// The first free one-character name (without extension) in the folder, U+0100 upward; any
// existing file or folder takes a name, whatever the case of its name. "" when none is left.
std::wstring UniqueQuarantineName(const std::wstring& folder);

// The quarantine folder's names are kept between quarantines while nobody else changes the
// folder. While one of these lives (a FIX run) they are kept even so, in place of being read
// again for each file: a name taken from outside meanwhile is found when the write refuses it,
// and the next is used.
class KeepQuarantineNames {
 public:
  KeepQuarantineNames();
  ~KeepQuarantineNames();
  KeepQuarantineNames(const KeepQuarantineNames&) = delete;
  KeepQuarantineNames& operator=(const KeepQuarantineNames&) = delete;
};

// Moves a file into quarantine. The original is deleted only after the quarantine file was
// written, read back and decoded to the same bytes; every failure leaves it untouched.
bool QuarantineFile(const std::wstring& path, const std::wstring& folder,
                    const std::wstring& detectionName);
// The same for a held file, read and deleted through its handle.
bool QuarantineFile(HeldFile& file, const std::wstring& folder, const std::wstring& detectionName);

// Writes the original content of a quarantine file to target (replacing a file there).
// False, with nothing written, when the quarantine file is damaged or the write fails.
// The quarantine file itself is never deleted here.
bool RestoreQuarantinedFile(const std::wstring& quarantinePath, const std::wstring& target);
// The same from a quarantine file already open for reading (read from its start).
bool RestoreQuarantinedFile(HANDLE quarantineFile, const std::wstring& target);

}  // namespace delmo::engine
