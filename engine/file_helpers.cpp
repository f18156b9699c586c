#include "engine/file_helpers.h"

#include <shlobj.h>

#include "engine/core/file_code.h"
#include "engine/file.h"
#include "engine/file_call_path.h"
#include "engine/name_fold.h"
#include "forms/prompts.h"
#include "forms/resources.h"
#include "forms/yield.h"

namespace delmo::engine {
namespace {

struct LockedFile {
  std::wstring path;
  FileHandle handle;
};

// Handles held until the program ends (or the file is deleted); the table grows as needed.
std::vector<LockedFile>& LockedHandles() {
  static std::vector<LockedFile> handles;
  return handles;
}

// Deletes only when nobody else holds the file open: with no sharing at all, the open fails
// while another handle is there, so the delete never stays pending until that handle closes
// (after which the caller, told it failed, might have dropped its copy).
bool DeleteUnshared(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

// Nothing is at the path any more (not merely unreadable).
bool IsGone(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && IsGoneError(GetLastError());
}

std::function<void()>& LockWait() {
  static std::function<void()> wait = [] { Sleep(200); };
  return wait;
}


// A new empty file "dlmXXXX.tmp" in the folder, made here so that no other writer shares its
// name; "" when none can be made. Built as a string: the folder may be longer than any fixed
// buffer (the system's own temporary-name call writes past MAX_PATH under Wine).
std::wstring CreateTempFileIn(const std::wstring& folder) {
  static unsigned next = GetTickCount() ^ GetCurrentProcessId();
  for (unsigned tries = 0; tries < 0x10000; ++tries) {
    const unsigned unique = next++ & 0xFFFF;
    std::wstring name = L"dlm";
    for (int shift = 12; shift >= 0; shift -= 4) name += L"0123456789ABCDEF"[(unique >> shift) & 0xF];
    const std::wstring temp = JoinPath(folder, name + L".tmp");
    const HANDLE file = CreateFileW(FileCallPath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return temp;
    }
    const DWORD error = GetLastError();
    const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                       (error == ERROR_ACCESS_DENIED && FolderExists(temp));
    if (!taken) return {};
  }
  return {};
}

enum class TempWrite { kWritten, kFailed, kNotThere };

// The write through a temporary file in folder; kNotThere when the temporary could not be made
// there or cannot be moved from there (another volume): nothing was left there either way.
TempWrite WriteViaTempIn(const std::wstring& folder, const std::wstring& target, std::string_view bytes,
                         const VerifiedWrite& how) {
  const std::wstring temp = CreateTempFileIn(folder);
  if (temp.empty()) return TempWrite::kNotThere;
  bool written = WriteBinaryFile(temp, bytes);
  if (written) {
    const std::optional<std::string> readBack = ReadBinaryFile(temp);
    written = readBack && (how.accepts ? how.accepts(*readBack) : *readBack == bytes);
  }
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (how.replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
  if (written && MoveFileExW(FileCallPath(temp).c_str(), FileCallPath(target).c_str(), flags)) return TempWrite::kWritten;
  const bool otherVolume = written && GetLastError() == ERROR_NOT_SAME_DEVICE;
  DeleteFileW(FileCallPath(temp).c_str());
  return otherVolume ? TempWrite::kNotThere : TempWrite::kFailed;
}

}  // namespace

bool KeepLock(const std::wstring& path) {
  FileHandle handle = VbOpenFile(path, 1, 2);
  if (!handle) return false;
  LockedHandles().push_back({path, std::move(handle)});
  return true;
}

bool ReleaseOwnLock(const std::wstring& path) {
  const std::wstring name = FileSystemFold(path);
  const auto released = std::erase_if(LockedHandles(), [&](const LockedFile& locked) {
    return FileSystemFold(locked.path) == name;
  });
  return released > 0;
}

void BeepAlert() { ::Beep(1900, 80); }

void BeepRtpAlert() {
  ::Beep(1500, 80);
  ::Beep(3000, 80);
}

bool MakeDirectory(const std::wstring& path) { return CreateDirectoryW(FileCallPath(path).c_str(), nullptr) != 0; }

bool RemoveEmptyFolder(const std::wstring& path) { return RemoveDirectoryW(FileCallPath(path).c_str()) != 0; }

bool CopyFileTo(const std::wstring& source, const std::wstring& target, bool deleteSource) {
  const bool copied = CopyFileW(FileCallPath(source).c_str(), FileCallPath(target).c_str(), FALSE) != 0;
  if (deleteSource) ForceDeleteFile(source);
  return copied;
}

bool LockFileHandle(const std::wstring& path) {
  LockWait()();
  return KeepLock(path);
}

std::size_t LockedHandleCount() { return LockedHandles().size(); }

void SetLockWaitForTest(std::function<void()> wait) { LockWait() = std::move(wait); }

std::string ReadFileText(const std::wstring& path, bool showError) {
  const FileHandle file = VbOpenFile(path, 1, 4);
  if (!file) {
    if (showError) forms::MsgBox(nullptr, L"#gagal membuka file ! :(");
    return {};
  }
  return ReadWholeFile(file.get(), kMaxWholeFileBytes).value_or(std::string());
}

std::string ReadFileChunk(HANDLE file, std::int64_t start, std::int64_t count) {
  std::vector<std::uint8_t> bytes;
  if (VbReadFileB(file, start, count, bytes) < 0) return {};
  return std::string(bytes.begin(), bytes.end());
}

bool IsMzFile(HANDLE file) { return ReadFileChunk(file, 1, 2) == "MZ"; }

std::optional<std::string> ReadWholeFile(HANDLE file, std::uint64_t maxBytes) {
  const std::int64_t size = VbFileLen(file);
  if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) return std::nullopt;
  if (size == 0) return std::string();
  std::vector<std::uint8_t> bytes;
  if (VbReadFileB(file, 1, size, bytes) != size) return std::nullopt;
  try {
    return std::string(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::string> ReadBinaryFile(const std::wstring& path) {
  const FileHandle file = VbOpenFile(path, 1, 4);
  if (!file) return std::nullopt;
  return ReadWholeFile(file.get(), UINT64_MAX);
}

bool WriteBinaryFile(const std::wstring& path, std::string_view bytes) {
  const FileHandle file(CreateFileW(FileCallPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    DWORD wrote = 0;
    const DWORD chunk = left < (1u << 30) ? static_cast<DWORD>(left) : (1u << 30);
    if (!WriteFile(file.get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

bool WriteFileViaTemp(const std::wstring& target, std::string_view bytes, const VerifiedWrite& how) {
  const std::wstring home = GetParentFolder(target).value_or(L".");
  if (!how.tempFolder.empty() && how.tempFolder != home) {
    const TempWrite beside = WriteViaTempIn(how.tempFolder, target, bytes, how);
    if (beside != TempWrite::kNotThere) return beside == TempWrite::kWritten;
  }
  return WriteViaTempIn(home, target, bytes, how) == TempWrite::kWritten;
}

bool ExtractResourceToFile(int resource, const std::wstring& type, const std::wstring& path) {
  const std::vector<std::byte> bytes = forms::LoadResData(resource, type);
  if (bytes.empty()) return false;
  return WriteFileViaTemp(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool ClearFileAttributes(const std::wstring& path) {
  return SetFileAttributesW(FileCallPath(path).c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool ForceDeleteFile(const std::wstring& path) {
  const std::wstring call = FileCallPath(path);
  const DWORD attributes = GetFileAttributesW(call.c_str());
  // Our own lock (a stopped process's file) would keep the file: it goes first.
  const bool wasLocked = ReleaseOwnLock(path);
  ClearFileAttributes(path);
  // A delete call can succeed while the file stays (read-only media, an immutable file).
  if (DeleteUnshared(call) && IsGone(call)) return true;
  // A file that stays keeps what it had: a failed delete must not unhide or unprotect it.
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(call.c_str(), attributes);
  if (wasLocked) KeepLock(path);
  return false;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(FileCallPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(FileCallPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsLinkEntry(const WIN32_FIND_DATAW& entry) {
  if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  return entry.dwReserved0 == 0 || IsReparseTagNameSurrogate(entry.dwReserved0);
}

bool IsLinkAt(const std::wstring& path) {
  // A listing of the name itself: under Wine only a listing tells a Unix link from a folder.
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileW(FileCallPath(path).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return IsLinkEntry(entry);
}

std::wstring DeleteResultText(const std::wstring& path) {
  return FileExists(path) ? L"Can't Deleted!" : L"Deleted";
}

bool ExtensionInList(std::wstring_view path, std::wstring_view list) {
  const std::wstring_view last3 = path.size() > 3 ? path.substr(path.size() - 3) : path;
  return UpperPath(std::wstring(list)).find(UpperPath(std::wstring(last3))) != std::wstring::npos;
}

std::wstring GetFileName(std::wstring_view path) {
  const std::size_t slash = path.rfind(L'\\');
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::wstring> GetParentFolder(std::wstring_view path) {
  const std::size_t slash = path.rfind(L'\\');
  if (slash == std::wstring_view::npos) return std::nullopt;
  return std::wstring(path.substr(0, slash));
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring path(folder);
  if (path.empty() || path.back() != L'\\') path += L'\\';
  path += name;
  return path;
}

namespace {
// Appends the folder's files; false when the listing was refused or broke off (a folder that is
// not there counts as listed: it holds nothing).
bool AppendFolderFiles(const std::wstring& folder, std::vector<std::wstring>& files) {
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  do {
    forms::YieldPoint();
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + L"\\" + found.cFileName);
  } while (FindNextFileW(find, &found));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(find);
  return complete;
}
}  // namespace

std::vector<std::wstring> ListFolderFiles(const std::wstring& folder) {
  std::vector<std::wstring> files;
  AppendFolderFiles(folder, files);
  return files;
}

std::optional<std::vector<std::wstring>> ReadFolderFiles(const std::wstring& folder) {
  std::vector<std::wstring> files;
  if (!AppendFolderFiles(folder, files)) return std::nullopt;
  return files;
}

std::wstring UpperPath(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring AnsiText(std::string_view text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::wstring WindowsFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(L"windir", folder.data(), static_cast<DWORD>(folder.size()));
    if (n < folder.size()) {
      folder.resize(n);
      return folder;
    }
    folder.resize(n);  // too small: n is the size needed
  }
}

std::string RemoveNulls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\0') out += c;
  return out;
}

std::wstring RemoveNulls(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text)
    if (c != L'\0') out += c;
  return out;
}

std::wstring GetSpecialFolder(int csidl) {
  wchar_t path[MAX_PATH + 1] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) return {};
  return path;
}

std::wstring TrimAtNull(std::wstring_view text) {
  const std::size_t nul = text.find(L'\0');
  return nul == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(0, nul));
}

std::wstring CutRight(std::wstring_view text, std::size_t n) {
  return std::wstring(text.substr(0, text.size() > n ? text.size() - n : 0));
}

void ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags, HWND owner) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

}  // namespace delmo::engine
