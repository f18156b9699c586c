#include "engine/quarantine.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/quarantine_format.h"
#include "engine/file.h"
#include "engine/file_helpers.h"
#include "engine/held_file.h"
#include "engine/quarantine_name_store.h"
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

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The original content of a quarantine file. The header comes from the leading bytes and is
// checked against the file's length before the container is read, so a damaged or planted
// file costs no more memory than the content it claims, and fails at once.
std::optional<std::vector<std::uint8_t>> ReadQuarantinedContent(HANDLE file) {
  const std::int64_t length = VbFileLen(file);
  if (length <= 0) return std::nullopt;
  std::vector<std::uint8_t> head;
  const std::int64_t headBytes = std::min<std::int64_t>(length, kQuarantineHeadBytes);
  if (VbReadFileB(file, 1, headBytes, head) != headBytes) return std::nullopt;
  const auto layout = ReadQuarantineLayout(head, static_cast<std::uint64_t>(length));
  if (!layout) return std::nullopt;
  const auto containerBytes = length - static_cast<std::int64_t>(layout->containerStart);
  std::vector<std::uint8_t> container;
  if (containerBytes > 0 &&
      VbReadFileB(file, static_cast<std::int64_t>(layout->containerStart) + 1, containerBytes, container) !=
          containerBytes)
    return std::nullopt;
  return DecodeQuarantineContainer(std::move(container), layout->size);
}

// The file to quarantine, read through the handle that holds it. Refused before reading: what
// the format cannot hold is never read.
std::optional<std::vector<std::uint8_t>> ReadForQuarantine(const HeldFile& file,
                                                           const std::wstring& detectionName) {
  const std::int64_t size = VbFileLen(file.get());
  if (size < 0 || !QuarantineFits(Utf16(file.path()), static_cast<std::uint64_t>(size), Utf16(detectionName)))
    return std::nullopt;
  std::vector<std::uint8_t> content;
  if (size > 0 && VbReadFileB(file.get(), 1, size, content) != size) return std::nullopt;
  return content;
}

// Exactly read-only, for a folder that is not a link: anyone may turn the lock folder into a
// junction, and the elevated program must not change the attributes of where it leads. Checked
// by name (a Unix link under Wine), then on the handle the attribute is set through (a
// junction put there since is opened itself, not followed).
void MarkFolder(const std::wstring& folder) {
  if (IsLinkAt(folder)) return;
  const FileHandle look = LookAt(folder);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!look || !GetFileInformationByHandle(look.get(), &info)) return;
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != FILE_ATTRIBUTE_DIRECTORY)
    return;
  SetAttributes(look.get(), FILE_ATTRIBUTE_READONLY);
}

void CreateMarkedFolder(const std::wstring& folder, std::u16string_view markerFile,
                        const std::vector<std::uint8_t>& markerText) {
  if (FolderExists(folder)) {
    MarkFolder(folder);
    return;
  }
  if (!MakeDirectory(folder)) return;  // e.g. a file of that name: left alone
  MarkFolder(folder);
  WriteFileViaTemp(folder + L"\\" + Wide(markerFile), AsChars(markerText));
}

// Yields on entry and on every way out, as the fresh file objects of each call did.
struct YieldAround {
  YieldAround() { forms::YieldPoint(); }
  ~YieldAround() { forms::YieldPoint(); }
};

}  // namespace

void InitQuarantineNames(const std::wstring& programFolder) {
  gQuarantineExt = L".qen";
  gQuarantineDir = JoinPath(programFolder, L"Quarantine");
  gLockDir = WindowsFolder().substr(0, 3) + L"DELMO Lock";
}

void CreateQuarantineFolder() { CreateMarkedFolder(gQuarantineDir, kQuarantineMarkerFile, QuarantineMarkerText()); }

void CreateLockFolder() { CreateMarkedFolder(gLockDir, kLockMarkerFile, LockMarkerText()); }

std::wstring UniqueQuarantineName(const std::wstring& folder) { return QuarantineNamesOf(folder).FirstFree(); }

bool QuarantineFile(const std::wstring& path, const std::wstring& folder, const std::wstring& detectionName) {
  HeldFile file = HeldFile::At(path);
  return file && QuarantineFile(file, folder, detectionName);
}

bool QuarantineFile(HeldFile& file, const std::wstring& folder, const std::wstring& detectionName) {
  const YieldAround yields;
  CreateQuarantineFolder();
  try {
    const auto content = ReadForQuarantine(file, detectionName);
    if (!content) return false;
    const auto quarantined = BuildQuarantineFile(Utf16(file.path()), Utf16(detectionName), *content);
    if (!quarantined) return false;
    // Read back through the restore reader; never replaces a name taken since it was chosen.
    // The temporary file is made beside the quarantine folder, which may hold thousands.
    const VerifiedWrite verified{false,
                                 [&](const std::string& readBack) {
                                   return RestoreQuarantineContent(AsBytes(readBack)) == *content;
                                 },
                                 GetParentFolder(folder).value_or(L"")};
    QuarantineFolderNames& names = QuarantineNamesOf(folder);
    std::wstring name, target;
    for (;;) {
      name = names.FirstFree();
      if (name.empty()) return false;
      target = folder + L"\\" + name + gQuarantineExt;
      if (WriteFileViaTemp(target, AsChars(*quarantined), verified)) {
        names.Take(name);
        QuarantineFolderChangedByUs(folder);
        break;
      }
      if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return false;  // a failure of its own
      names.Take(name);  // taken since the names were read: the next free one
    }
    if (file.Delete()) return true;
    if (DeleteFileW(target.c_str())) {  // the original stays, so its copy goes
      names.Free(name);
      QuarantineFolderChangedByUs(folder);
    }
    return false;
  } catch (const std::bad_alloc&) {  // a file too big for this process is refused
    return false;
  }
}

bool RestoreQuarantinedFile(const std::wstring& quarantinePath, const std::wstring& target) {
  const FileHandle file = VbOpenFile(quarantinePath, 1, 4);
  return RestoreQuarantinedFile(file.get(), target);
}

bool RestoreQuarantinedFile(HANDLE quarantineFile, const std::wstring& target) {
  const YieldAround yields;
  if (!quarantineFile) return false;
  try {
    const auto content = ReadQuarantinedContent(quarantineFile);
    return content && WriteFileViaTemp(target, AsChars(*content));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace delmo::engine
