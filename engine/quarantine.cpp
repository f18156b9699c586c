#include "engine/quarantine.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/quarantine_format.h"
#include "engine/file.h"
#include "engine/file_helpers.h"
#include "forms/yield.h"

namespace delmo::engine {

std::wstring gQuarantineExt = L".qen";
std::wstring gQuarantineDir = L"Quarantine";
std::wstring gLockDir;

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows paths are UTF-16");

std::u16string_view Utf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring Wide(std::u16string_view text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

std::string_view AsChars(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The whole file, when it can be opened and read whole and passes the size test.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::wstring& path,
                                                       const std::function<bool(std::uint64_t)>& sizeFits) {
  const FileHandle file = VbOpenFile(path, 1, 4);
  if (!file) return std::nullopt;
  const std::int64_t size = VbFileLen(file.get());
  if (size < 0 || !sizeFits(static_cast<std::uint64_t>(size))) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (size > 0 && VbReadFileB(file.get(), 1, size, bytes) != size) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::wstring& path) {
  return ReadWholeFile(path, [](std::uint64_t) { return true; });
}

void CreateMarkedFolder(const std::wstring& folder, std::u16string_view markerFile,
                        const std::vector<std::uint8_t>& markerText) {
  if (FolderExists(folder)) {
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_READONLY);
    return;
  }
  if (!MakeDirectory(folder)) return;  // e.g. a file of that name: left alone
  SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_READONLY);
  WriteFileViaTemp(folder + L"\\" + Wide(markerFile), AsChars(markerText));
}

// Yields on entry and on every way out, as the fresh file objects of each call did.
struct YieldAround {
  YieldAround() { forms::YieldPoint(); }
  ~YieldAround() { forms::YieldPoint(); }
};

bool WriteVerifiedQuarantine(const std::wstring& folder, const std::vector<std::uint8_t>& file,
                             const std::vector<std::uint8_t>& original, const std::wstring& target) {
  wchar_t temp[MAX_PATH + 1] = {};
  if (GetTempFileNameW(folder.c_str(), L"dlm", 0, temp) == 0) return false;
  bool written = WriteBinaryFile(temp, AsChars(file));
  if (written) {
    auto readBack = ReadWholeFile(temp);
    written = readBack && RestoreQuarantineContent(std::move(*readBack)) == original;
  }
  // Never replaces: a name taken since it was chosen fails the move.
  if (written && MoveFileExW(temp, target.c_str(), 0)) return true;
  DeleteFileW(temp);
  return false;
}

}  // namespace

void InitQuarantineNames(const std::wstring& programFolder) {
  gQuarantineExt = L".qen";
  gQuarantineDir = programFolder + L"\\Quarantine";
  wchar_t windir[MAX_PATH + 1] = {};
  const DWORD length = GetEnvironmentVariableW(L"windir", windir, MAX_PATH);
  const std::wstring drive = length <= MAX_PATH ? std::wstring(windir, length).substr(0, 3) : std::wstring();
  gLockDir = drive + L"DELMO Lock";
}

void CreateQuarantineFolder() { CreateMarkedFolder(gQuarantineDir, kQuarantineMarkerFile, QuarantineMarkerText()); }

void CreateLockFolder() { CreateMarkedFolder(gLockDir, kLockMarkerFile, LockMarkerText()); }

std::wstring UniqueQuarantineName(const std::wstring& folder) {
  const auto name = FirstFreeQuarantineName([&](std::u16string_view candidate) {
    const std::wstring path = folder + L"\\" + Wide(candidate) + gQuarantineExt;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;  // files and folders alike
  });
  return name ? Wide(*name) : std::wstring();
}

bool QuarantineFile(const std::wstring& path, const std::wstring& folder, const std::wstring& detectionName) {
  const YieldAround yields;
  CreateQuarantineFolder();
  std::optional<std::vector<std::uint8_t>> content;
  try {
    // Refused before reading: what the format cannot hold is never read.
    content = ReadWholeFile(path, [&](std::uint64_t size) {
      return QuarantineFits(Utf16(path), size, Utf16(detectionName));
    });
    if (!content) return false;
    const auto file = BuildQuarantineFile(Utf16(path), Utf16(detectionName), *content);
    if (!file) return false;
    const std::wstring name = UniqueQuarantineName(folder);
    if (name.empty()) return false;
    const std::wstring target = folder + L"\\" + name + gQuarantineExt;
    if (!WriteVerifiedQuarantine(folder, *file, *content, target)) return false;
    if (ForceDeleteFile(path)) return true;
    DeleteFileW(target.c_str());  // the original stays, so its copy goes
    return false;
  } catch (const std::bad_alloc&) {  // a file too big for this process is refused
    return false;
  }
}

bool RestoreQuarantinedFile(const std::wstring& quarantinePath, const std::wstring& target) {
  const YieldAround yields;
  try {
    auto file = ReadWholeFile(quarantinePath);
    if (!file) return false;
    const auto content = RestoreQuarantineContent(std::move(*file));
    return content && WriteFileViaTemp(target, AsChars(*content));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace delmo::engine
