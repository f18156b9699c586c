#pragma once
// Fixture files for the detection tests: sparse files of a given size with a few bytes set, files
// held open, and the key a scan keeps with a file row.

#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/file_identity.h"
#include "engine/file_call_path.h"
#include "engine/held_file.h"

namespace delmo::engine::testing {

// What a scan keeps with a file row: the identity of the file at the path as it reads it now.
inline std::wstring ScannedKey(const std::wstring& path) {
  const FileHandle look(CreateFileW(FileCallPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const auto identity = IdentityOf(look.get());
  return identity ? EncodeFileIdentity(*identity) : L"";
}

// A file of size bytes, all zero (sparse) except `bytes` written at `offset`.
inline bool MakeSparseFile(const std::wstring& path, std::uint64_t size, std::uint64_t offset = 0,
                           std::string_view bytes = {}) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD unused = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  bool ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  if (ok && !bytes.empty()) {
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD wrote = 0;
    ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
         WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) && wrote == bytes.size();
  }
  CloseHandle(file);
  return ok;
}

// Holds a file open with the given sharing for the life of the object.
class HeldFile {
 public:
  HeldFile(const std::wstring& path, DWORD share)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace delmo::engine::testing
