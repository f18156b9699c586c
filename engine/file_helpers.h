#pragma once
// File helpers shared by the whole program. File contents are bytes (std::string holds
// them one byte per character, never through a code page).

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace delmo::engine {

void BeepAlert();     // 1,900 Hz for 80 ms: a detection
void BeepRtpAlert();  // 1,500 Hz then 3,000 Hz, 80 ms each: a real-time alert

bool MakeDirectory(const std::wstring& path);
// Removes a folder only when it is empty; true when it went.
bool RemoveEmptyFolder(const std::wstring& path);
// Copies over the target; with deleteSource, ForceDeleteFile(source) whether or not it worked.
bool CopyFileTo(const std::wstring& source, const std::wstring& target, bool deleteSource);

// Holds the file open for reading while sharing only write and delete, so nobody can read or
// run it until the program ends or ForceDeleteFile removes it. Waits first (200 ms by default).
// False when it cannot open.
bool LockFileHandle(const std::wstring& path);
std::size_t LockedHandleCount();
// Closes our own locks on the path (a file that is to go); true when there was one.
bool ReleaseOwnLock(const std::wstring& path);
// Opens the lock's handle again, without the wait, and keeps it (a file that stayed).
bool KeepLock(const std::wstring& path);
// Tests replace the wait before the lock's open.
void SetLockWaitForTest(std::function<void()> wait);

// The whole file's bytes; "" when it cannot be opened (after "#gagal membuka file ! :(" when
// showError), is larger than 140,000,000 bytes or cannot be read.
std::string ReadFileText(const std::wstring& path, bool showError);
// count bytes from 1-based position start of an open file; "" when the read is refused.
std::string ReadFileChunk(HANDLE file, std::int64_t start, std::int64_t count);
// The first two bytes read through the handle are "MZ".
bool IsMzFile(HANDLE file);

// The whole file behind an open handle when it has at most maxBytes; nullopt when it is
// larger, cannot be read whole or does not fit in memory.
std::optional<std::string> ReadWholeFile(HANDLE file, std::uint64_t maxBytes);
// The whole file; nullopt when it cannot be read.
std::optional<std::string> ReadBinaryFile(const std::wstring& path);
// Writes the bytes as the file's whole content (an existing file is truncated).
bool WriteBinaryFile(const std::wstring& path, std::string_view bytes);

// The one way a file reaches its real name: written to a unique temporary file in the
// target's folder, read back, and moved to the target only when what was read back passes
// `accepts` (by default: the same bytes). With replaceExisting false a name taken meanwhile
// fails the move. The temporary never survives a failure, so no half-written file carries a
// real name. A tempFolder, when given, is tried first for the temporary file (a folder of few
// entries beside a crowded target folder: under Wine each new name costs a read of its folder);
// where no file can be made there or it lies on another volume, the target's folder is used.
struct VerifiedWrite {
  bool replaceExisting = true;
  std::function<bool(const std::string& readBack)> accepts;
  std::wstring tempFolder;
};
bool WriteFileViaTemp(const std::wstring& target, std::string_view bytes, const VerifiedWrite& how = {});

// Writes the bytes of a resource of the running program (e.g. 101, "CUSTOM") as the file's
// whole content, through WriteFileViaTemp. False, with the file untouched, when the program
// has no such resource (or it is empty) or the write fails.
bool ExtractResourceToFile(int resource, const std::wstring& type, const std::wstring& path);

bool ClearFileAttributes(const std::wstring& path);
// Attributes cleared, then deleted; true only once the file is gone. A file that another
// handle holds open is not deleted (no delete is left pending). A file that stays gets its
// attributes back, and our own lock on it too.
bool ForceDeleteFile(const std::wstring& path);
// Something exists at the path and it is not a folder.
bool FileExists(const std::wstring& path);
// A folder exists at the path.
bool FolderExists(const std::wstring& path);
// A listed entry that is a junction, a symbolic link or (under Wine, tag 0) a Unix link.
bool IsLinkEntry(const WIN32_FIND_DATAW& entry);
// The path's own entry (not what it leads to) is such a link.
bool IsLinkAt(const std::wstring& path);
// "Deleted" when no file exists at the path (missing, or a folder), else "Can't Deleted!".
std::wstring DeleteResultText(const std::wstring& path);

// The path's last three characters, upper-cased, occur anywhere in the upper-cased list.
bool ExtensionInList(std::wstring_view path, std::wstring_view list);
// After the last "\"; the whole path without one.
std::wstring GetFileName(std::wstring_view path);
// Without the last "\"-separated element; nullopt for a path without "\".
std::optional<std::wstring> GetParentFolder(std::wstring_view path);
// folder + "\" + name, without a second backslash after a folder that ends in one (a drive's
// root, "E:\", as the program's folder reads when it sits there).
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// Full paths of the files (not folders) directly in a folder, in the system's order.
std::vector<std::wstring> ListFolderFiles(const std::wstring& folder);
// The same, but nullopt when the folder is there and its listing was refused or broke off
// (access denied, a folder that cannot be read): an empty answer then means an empty folder.
// A folder that is not there lists empty.
std::optional<std::vector<std::wstring>> ReadFolderFiles(const std::wstring& folder);

// Upper-cased through the system's case table (paths and names compared with constants).
std::wstring UpperPath(std::wstring text);
// Text read as bytes of the ANSI code page.
std::wstring AnsiText(std::string_view text);
// The Windows folder from the "windir" environment variable; "" when it is not set.
std::wstring WindowsFolder();

std::string RemoveNulls(std::string_view text);
std::wstring RemoveNulls(std::wstring_view text);
// The shell folder of a CSIDL number (not created); "" on failure.
std::wstring GetSpecialFolder(int csidl);
// The part before the first NUL; "" when there is none.
std::wstring TrimAtNull(std::wstring_view text);
// Without its last n characters.
std::wstring CutRight(std::wstring_view text, std::size_t n);
void ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags, HWND owner);

}  // namespace delmo::engine
