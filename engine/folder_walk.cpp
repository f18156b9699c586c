// The folder walk, the drive-root checks and the drive lists.

#include <windows.h>

#include <map>

#include "engine/code_page_upper.h"
#include "engine/core/scan_text.h"
#include "engine/file.h"
#include "engine/file_call_path.h"
#include "engine/file_helpers.h"
#include "engine/icon_heuristic.h"
#include "engine/link_folder.h"
#include "engine/scan.h"
#include "engine/scan_context.h"
#include "engine/scan_state.h"

namespace delmo::engine {
namespace {

constexpr std::int64_t kRootShortcutBytes = 1'000;
constexpr std::int64_t kMaxShortcutFile = 140'000'000;

// Owns one listing and closes it on every way out of ScanFolder. It cannot be copied, as a second
// copy would close the same handle again. A recursive walk keeps one open per folder level.
class FindHandle {
 public:
  explicit FindHandle(HANDLE h) : h_(h) {}
  ~FindHandle() {
    if (h_ != INVALID_HANDLE_VALUE) FindClose(h_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// Holds the listing call that OpenListing uses. SetFindFirstFileForTest replaces it, and passing
// null there brings FindFirstFileExW back.
FindFirstFileFn& FindFirst() {
  static FindFirstFileFn find = FindFirstFileExW;
  return find;
}

// The quick listing (no short names, large fetch), or the standard one where the system
// refuses it (before Windows 7).
HANDLE OpenListing(const std::wstring& pattern, WIN32_FIND_DATAW& entry) {
  const HANDLE quick = FindFirst()(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  // Only ERROR_INVALID_PARAMETER leads to the second attempt. Any other failure is returned at
  // once, so that ScanFolder can judge its error code.
  if (quick != INVALID_HANDLE_VALUE || GetLastError() != ERROR_INVALID_PARAMETER) return quick;
  return FindFirst()(pattern.c_str(), FindExInfoStandard, &entry, FindExSearchNameMatch, nullptr, 0);
}

// ListFolderFiles joins with "\" itself.
std::wstring WithoutBackslash(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// The root files that the drive-root check of the current scan passed to ScanFile, with what
// it found: the walk of that drive visits them again and takes the first result, so one file
// gives one row per finding and an unreadable one is counted once.
std::map<std::wstring, ScanFileResult>& RootFilesScanned() {
  static std::map<std::wstring, ScanFileResult> files;
  return files;
}

DriveTypeFn& DriveType() {
  static DriveTypeFn type = GetDriveTypeW;
  return type;
}

}  // namespace

std::wstring NotReadText() { return L"Not Read : " + std::to_wstring(FilesNotRead) + L" item(s)"; }

void CountNotRead() {
  ++FilesNotRead;
  Surface().lblNotRead().SetCaption(NotReadText());
}

// Each call raises FilesChecked by one and then exactly one of two others: the not-read count for
// an unread file, or FilesScanned.
ScanFileResult ScanAndCount(const std::wstring& path) {
  ++FilesChecked;
  const ScanFileResult result = ScanFile(path);
  if (result.unread)
    CountNotRead();
  else
    ++FilesScanned;
  return result;
}

// Handles one file met by the walk. With ck1 set to 1, a file whose last three characters are not
// in kWalkExtensionList is not opened for scanning: it raises FilesSkipped and FilesScanned, but
// not FilesChecked.
void ScanWalkFile(const std::wstring& full) {
  ScanSurface& surface = Surface();
  FileInfected = false;
  bool detected = false;
  if (surface.Option(ScanOption::ck1) != 1 || ExtensionInList(full, kWalkExtensionList)) {
    const auto& root_files = RootFilesScanned();
    // The key must be built as ScanDriveRoots builds it, or the file is scanned and reported
    // twice. Both join the root and the name with one backslash and upper-case the result:
    // "E:\a.exe" is looked up as "E:\A.EXE".
    const auto seen = root_files.find(UpperPath(full));
    if (seen == root_files.end()) {
      detected = ScanAndCount(full).detected;
    } else {
      ++FilesChecked;
      detected = seen->second.detected;
      if (!seen->second.unread) ++FilesScanned;  // an unread one was counted by the root check
    }
  } else {
    ++FilesSkipped;
    ++FilesScanned;
  }
  surface.lblJum().SetCaption(L"File Scanned : " + std::to_wstring(FilesScanned) + L" file(s)");
  // A detected file already has its finding, so the hidden check is left out for it. A file
  // skipped by extension still gets the check, because detected stays false.
  if (surface.Option(ScanOption::ck6) == 1 && !detected) CheckHiddenItem(full, false);
}

// Results kept from an earlier scan would stand in for scanning a file that may have changed
// since.
void ForgetRootScans() { RootFilesScanned().clear(); }

void SetDriveTypeForTest(DriveTypeFn type) { DriveType() = type ? type : GetDriveTypeW; }

std::wstring AddBackslash(const std::wstring& path) {
  if (!path.empty() && path.back() == L'\\') return path;
  return path + L'\\';
}

// Text without a NUL comes back whole, unlike TrimAtNull, which returns "" for it.
std::wstring TrimNullChar(const std::wstring& text) {
  const size_t nul = text.find(L'\0');
  return nul == std::wstring::npos ? text : text.substr(0, nul);
}

// Ends the walk at every level, since ScanFolder tests the flag on entry and before each entry it
// handles. ScanDriveRoots does not look at this flag but at gStopScan.
void StopScan() { ScanRunning = false; }

void SetFindFirstFileForTest(FindFirstFileFn find) { FindFirst() = find ? find : FindFirstFileExW; }

// Walks the folder depth first, in listing order. Only the outermost call may pass is_start as
// true: the recursion passes false, so that going down into a subfolder cannot set ScanRunning
// again after StopScan cleared it.
void ScanFolder(const std::wstring& folder_in, Caption& label, bool is_start) {
  // A walk that starts a target or a Startup folder must not undo a Stop already taken.
  if (is_start) ScanRunning = !gStopScan;
  if (!ScanRunning) return;
  const std::wstring folder = AddBackslash(folder_in);
  WIN32_FIND_DATAW entry{};
  FindHandle find(OpenListing(FileCallPath(folder + L"*"), entry));
  if (!find.ok()) {
    // A folder that went, or a drive root with nothing in it, had nothing to read.
    const DWORD error = GetLastError();
    if (!IsGoneError(error) && error != ERROR_NO_MORE_FILES) CountNotRead();
    return;
  }
  do {
    if (!ScanRunning) break;
    const std::wstring name = TrimNullChar(entry.cFileName);
    // In a do-while loop, continue still runs the FindNextFileW condition, so the walk moves on to
    // the next entry. Without this test the walk would enter the same folder, or its parent,
    // without end.
    if (name == L"." || name == L"..") continue;
    const bool is_folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A junction can lead back to a folder above it, or out of the chosen target. Links to files
    // are not held back here and go to ScanWalkFile.
    if (is_folder && IsLinkEntry(entry)) continue;  // never followed
    const std::wstring full = folder + name;
    label.SetCaption(full);
    if (is_folder) {
      if (Surface().Option(ScanOption::ck6) == 1) CheckHiddenItem(full, true);
      if (!ScanRunning) break;
      ScanFolder(full, label, false);
    } else {
      ScanWalkFile(full);
    }
  } while (FindNextFileW(find.get(), &entry));
}

std::vector<std::wstring> ListScanDrives() {
  std::vector<std::wstring> roots;
  for (wchar_t letter = L'C'; letter <= L'K'; ++letter) {
    const std::wstring root = std::wstring(1, letter) + L":\\";
    const UINT type = DriveType()(root.c_str());
    if (type == DRIVE_REMOVABLE || type == DRIVE_FIXED) roots.push_back(root);
  }
  return roots;
}

// Every root gets a comma in front, the first one too: with E: and F: removable the text is
// ",E:\,F:\". With none it is "".
std::wstring GetRemovableDrives() {
  std::wstring list;
  for (wchar_t letter = L'C'; letter <= L'M'; ++letter) {
    const std::wstring root = std::wstring(1, letter) + L":\\";
    if (DriveType()(root.c_str()) == DRIVE_REMOVABLE) list += L"," + root;
  }
  return list;
}

std::wstring GetRemovableDriveList() {
  std::wstring list = GetRemovableDrives();
  return list.empty() ? L" " : list;
}

// True means that the row, the count and the sound are done and the caller need not scan the file.
// False, also when the attributes cannot be read, leaves the file to the normal scan.
bool CheckAutorunInf(const std::wstring& path) {
  if (UpperPath(GetFileName(path)) != L"AUTORUN.INF") return false;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(FileCallPath(path).c_str(), GetFileExInfoStandard, &data)) return false;
  if (!IsHiddenItemAttributes(data.dwFileAttributes)) return false;
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High
  // 1 and low 0 give 4,294,967,296.
  const auto size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                              data.nFileSizeLow);
  ScanContext context;  // the file as found, for the row's key and the automatic delete
  context.file = VbOpenFile(path, 1, 4);
  ReportFinding(L"Suspected ! [Autorun]", path, 3, SizeText(size, L" Byte"), context);
  CountFinding();
  SoundAlert();
  return true;
}

// Has to run before the walk of the same scan, which reuses the results stored here.
void ScanDriveRoots(Caption& label) {
  ForgetRootScans();
  for (const std::wstring& root : ListScanDrives()) {
    for (const std::wstring& file : ListFolderFiles(WithoutBackslash(root))) {
      if (gStopScan) return;
      // The listing was taken whole beforehand, so a file may have gone by the time its turn
      // comes.
      if (FileExists(file)) {
        label.SetCaption(file);
        if (CheckAutorunInf(file)) {
          ++FilesScanned;
          ++FilesChecked;
        } else {
          RootFilesScanned()[UpperPath(file)] = ScanAndCount(file);
        }
      }
      Surface().YieldPoint();
    }
  }
}

// Uses the first matching shortcut in listing order and looks no further, even when that one
// cannot be read. RootShortcutText then stays empty.
void ReadRemovableRootShortcut(const std::wstring& root) {
  RootShortcutText.clear();
  if (DriveType()(root.c_str()) != DRIVE_REMOVABLE) return;
  for (const std::wstring& file : ListFolderFiles(WithoutBackslash(root))) {
    Surface().YieldPoint();
    if (!PathEndsWith(file, L".LNK") || !FileExists(file)) continue;
    FileHandle handle = VbOpenFile(file, 1, 4);
    // A failed open gives -1, which the size test below rejects just as it rejects an empty file.
    const std::int64_t size = handle ? VbFileLen(handle.get()) : -1;
    if (size > 0 && size <= kMaxShortcutFile) {
      // Positions count from 1. A shortcut of 2,500 bytes gives its first 1,000, one of 400 bytes
      // all 400.
      RootShortcutText = SystemCodePageUpper().UpperNoNulls(
          ReadFileChunk(handle.get(), 1, std::min(size, kRootShortcutBytes)));
    }
    return;
  }
}

}  // namespace delmo::engine
