// ucHyperListNG: the HL20 list file (validated before anything changes, written through a
// temporary file) and the clipboard copy of the current row.
#include <new>
#include <string>
#include <vector>

#include "controls/listview/ansi_text.h"
#include "controls/listview/core/hl20_codec.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {
namespace {

constexpr int32_t kMaxSavedRows = 100000;
// Far above a full result list (99,999 rows of paths), far below what a machine can hold.
constexpr LONGLONG kMaxFileBytes = 64LL << 20;
// The decoded store may hold this many bytes per file byte (plus a floor for small lists):
// texts of a few characters cost tens of bytes each, so a file of empty texts is refused.
constexpr size_t kHeldBytesPerFileByte = 6;
constexpr size_t kHeldBytesFloor = 8u << 20;


// The folder part of a path, up to and including its last "\" ("" for a bare name).
std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A path needs a full stop and a folder part that exists; a bare name has no folder part,
// so it never lands in whatever the current folder happens to be.
bool FolderExists(const std::wstring& path) {
  if (path.find(L'.') == std::wstring::npos) return false;
  const std::wstring folder = FolderOf(path);
  return !folder.empty() && ucHyperListNG::PathExists(folder);
}

// Writes bytes to a new temporary file in folder; its name, or "" on failure.
std::wstring WriteTemporary(const std::wstring& folder, const std::vector<uint8_t>& bytes) {
  wchar_t name[MAX_PATH + 1]{};
  if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"hl2", 0, name)) return {};
  HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = h != INVALID_HANDLE_VALUE;
  if (ok) {
    DWORD written = 0;
    ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && FlushFileBuffers(h);
    CloseHandle(h);
  }
  if (!ok) {
    const DWORD err = GetLastError();
    DeleteFileW(name);
    SetLastError(err);
    return {};
  }
  return name;
}

// The whole file, or false with the system's error code left in GetLastError.
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& out) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(h, &size);
  if (ok && size.QuadPart > kMaxFileBytes) {
    ok = false;
    SetLastError(ERROR_FILE_TOO_LARGE);
  }
  if (ok) {
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = out.empty() || (ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &read, nullptr) &&
                         read == out.size());
    if (!ok && GetLastError() == 0) SetLastError(ERROR_HANDLE_EOF);  // the file shrank meanwhile
  }
  const DWORD err = GetLastError();
  CloseHandle(h);
  SetLastError(ok ? 0 : err);
  return ok;
}

}  // namespace

bool ucHyperListNG::PathExists(const std::wstring& sPath) {
  return GetFileAttributesW(sPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ucHyperListNG::SaveToFile(const std::wstring& sPath) {
  const int32_t n = model_.Count();
  if (n < 1 || sPath.find(L'.') == std::wstring::npos) return false;
  // A file that is there is replaced wherever it is; a new one needs its folder.
  if (!PathExists(sPath) && !FolderExists(sPath)) return false;
  const RecordStore* records = model_.Records();
  if (model_.Mode() != controls::ListMode::Records || !records || !records->texts.Dimensioned() ||
      n >= kMaxSavedRows) {
    RaiseError(L"SaveToFile", 0);
    return false;
  }
  const auto bytes = EncodeHl20(Hl20File{n, ConvertRecords<std::string>(*records, [](const std::wstring& t) { return ToAnsi(t); })});
  if (!bytes) {  // a text longer than the format holds
    RaiseError(L"SaveToFile", 0);
    return false;
  }
  // The old file is replaced only by a complete new one.
  const std::wstring temp = WriteTemporary(FolderOf(sPath), *bytes);
  if (temp.empty() ||
      !MoveFileExW(temp.c_str(), sPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD err = GetLastError();
    if (!temp.empty()) DeleteFileW(temp.c_str());
    RaiseError(L"SaveToFile", static_cast<int32_t>(err));
    return false;
  }
  return true;
}

bool ucHyperListNG::LoadFromFile(const std::wstring& sPath) {
  if (!FolderExists(sPath)) return false;
  try {
    std::optional<RecordStore> records;
    int32_t count = 0;
    {
      std::vector<uint8_t> bytes;
      if (!ReadWholeFile(sPath, bytes)) {
        RaiseError(L"LoadFromFile", static_cast<int32_t>(GetLastError()));
        return false;
      }
      // Validated whole, within its memory budget, before the list changes.
      std::optional<Hl20File> file =
          DecodeHl20(bytes, kHeldBytesFloor + kHeldBytesPerFileByte * bytes.size());
      if (!file) {
        RaiseError(L"LoadFromFile", 0);
        return false;
      }
      bytes = {};
      count = file->count;
      records = ConvertRecords<std::wstring>(file->record, [](const std::string& s) { return FromAnsi(s); });
    }
    ClearList();
    model_.AdoptRecords(std::move(*records), count);
    return true;
  } catch (const std::bad_alloc&) {
    RaiseError(L"LoadFromFile", ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
}

void ucHyperListNG::CopyItemToClipboard() {
  const std::wstring text = ItemText(m_lCurrentItem);
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (!OpenClipboard(hwnd)) {
    RaiseError(L"CopyItemToClipboard", static_cast<int32_t>(GetLastError()));
    return;
  }
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool ok = false;
  if (void* p = mem ? GlobalLock(mem) : nullptr) {
    memcpy(p, text.c_str(), bytes);
    GlobalUnlock(mem);
    ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
  }
  const DWORD err = GetLastError();
  if (!ok && mem) GlobalFree(mem);
  CloseClipboard();
  if (!ok) RaiseError(L"CopyItemToClipboard", static_cast<int32_t>(err));
}

}  // namespace delmo::controls
