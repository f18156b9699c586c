#pragma once
// The file-handle layer: open, length, close and 1-based reads over Win32 handles.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace delmo::engine {

// An owned file handle, closed when it goes. Empty (get() == nullptr) after a failed open.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~FileHandle() { Close(); }
  FileHandle(FileHandle&& other) noexcept : handle_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  HANDLE Release() {
    HANDLE h = handle_;
    handle_ = nullptr;
    return h;
  }
  // True when a handle was open and closed.
  bool Close();

 private:
  HANDLE handle_ = nullptr;
};

// createOption: 1 read / open existing, 2 write / open always, 3 read-write / open always,
// 4 read-write / open existing. shareAccess: 1 delete, 2 write+delete, 3 read+delete,
// 4 read+write+delete. An unknown create option fails; an unknown share option shares nothing.
FileHandle VbOpenFile(const std::wstring& fileName, int createOption, int shareAccess);

// The error of an open or a listing that found nothing at the path, as opposed to one that
// was refused (access denied, a sharing violation, a lock).
bool IsGoneError(DWORD error);

// The file's size (64-bit), or -1 when it cannot be read.
std::int64_t VbFileLen(HANDLE file);

// Closes and empties the handle; true when one was closed.
bool VbCloseFile(FileHandle& file);

// Reads count bytes from 1-based position start into bytes (emptied first). Codes, tested in
// this order: -1 size unreadable, -2 empty file, -3 start past the size, -4 start below 1,
// -5 count below 1; otherwise the number of bytes read (a read running past the end returns
// what there was). -7: the read itself failed (locked range, vanished file, no memory).
std::int64_t VbReadFileB(HANDLE file, std::int64_t start, std::int64_t count,
                         std::vector<std::uint8_t>& bytes);

// Writes the first count bytes of bytes at 1-based position start. Codes, tested in this
// order: -1 start below 1, -2 count below 1, -3 count larger than the array; otherwise the
// number of bytes written. -7: the write itself failed (no write access, disk full).
std::int64_t VbWriteFileB(HANDLE file, std::int64_t start, std::int64_t count,
                          const std::vector<std::uint8_t>& bytes);

}  // namespace delmo::engine
