/*
 * Wraps Win32 file handles in an owning type and adds opening by numeric options plus positioned
 * reads and writes. Callers open with VbOpenFile, pass the raw handle to the length, read and
 * write functions, and let FileHandle close it. Reads and writes report failure as negative codes
 * and move the handle's file pointer, so two threads must not share one handle without locking.
 */
#include "engine/file.h"

#include "engine/file_call_path.h"

namespace delmo::engine {
namespace {

constexpr DWORD kReadData = FILE_READ_DATA | READ_CONTROL | SYNCHRONIZE;
constexpr DWORD kWriteData = FILE_WRITE_DATA | READ_CONTROL | SYNCHRONIZE;
constexpr DWORD kChunk = 1u << 30;  // ReadFile takes 32-bit counts

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The old handle is closed first, or it would leak; the self-assignment test above keeps this
    // from closing the very handle being moved.
    Close();
    handle_ = other.Release();
  }
  return *this;
}

bool FileHandle::Close() {
  if (handle_ == nullptr) return false;
  const bool closed = CloseHandle(handle_) != 0;
  // Emptied even when CloseHandle fails, so the destructor cannot close the same value again.
  handle_ = nullptr;
  return closed;
}

FileHandle VbOpenFile(const std::wstring& fileName, int createOption, int shareAccess) {
  DWORD access = 0, disposition = 0;
  switch (createOption) {
    case 1: access = kReadData; disposition = OPEN_EXISTING; break;
    case 2: access = kWriteData; disposition = OPEN_ALWAYS; break;
    case 3: access = kReadData | kWriteData; disposition = OPEN_ALWAYS; break;
    case 4: access = kReadData | kWriteData; disposition = OPEN_EXISTING; break;
    default: return FileHandle();
  }
  // With no share flags, other opens of the file fail until this handle is closed.
  DWORD share = 0;
  switch (shareAccess) {
    case 1: share = FILE_SHARE_DELETE; break;
    case 2: share = FILE_SHARE_WRITE | FILE_SHARE_DELETE; break;
    case 3: share = FILE_SHARE_READ | FILE_SHARE_DELETE; break;
    case 4: share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE; break;
    default: break;
  }
  // Unicode only: an ANSI retry could open another file through best-fit mapping.
  return FileHandle(CreateFileW(FileCallPath(fileName).c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsGoneError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

std::int64_t VbFileLen(HANDLE file) {
  LARGE_INTEGER size;
  if (file == nullptr || !GetFileSizeEx(file, &size)) return -1;
  return size.QuadPart;
}

bool VbCloseFile(FileHandle& file) { return file.Close(); }

std::int64_t VbReadFileB(HANDLE file, std::int64_t start, std::int64_t count,
                         std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const std::int64_t size = VbFileLen(file);
  if (size < 0) return -1;
  if (size == 0) return -2;
  // These checks hold start within 1 to size, so size - start + 1 below is at least 1 and cannot
  // overflow. A start equal to size reads the last byte.
  if (start > size) return -3;
  if (start < 1) return -4;
  if (count < 1) return -5;
  // A count past the end reads what there is (410 bytes asked of a 100-byte file give 100),
  // so the buffer never exceeds the file.
  if (count > size - start + 1) count = size - start + 1;
  LARGE_INTEGER at;
  at.QuadPart = start - 1;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return -7;
  try {
    bytes.resize(static_cast<std::size_t>(count));
  } catch (...) {  // too big for this process: refused like an unreadable file
    bytes.clear();
    return -7;
  }
  // Each ReadFile continues where the previous one stopped, so a 2.5 GiB read takes at least three
  // rounds. An error in a later round discards the earlier ones too.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    DWORD got = 0;
    if (!ReadFile(file, bytes.data() + done, left < kChunk ? static_cast<DWORD>(left) : kChunk, &got, nullptr)) {
      bytes.clear();
      return -7;
    }
    if (got == 0) break;  // end of file
    done += got;
  }
  // If the file shrank after its size was taken, the buffer is cut to what arrived, so its length
  // matches the returned count.
  bytes.resize(done);
  return static_cast<std::int64_t>(done);
}

// The file's size is not consulted: a start past the end makes the file grow.
std::int64_t VbWriteFileB(HANDLE file, std::int64_t start, std::int64_t count,
                          const std::vector<std::uint8_t>& bytes) {
  if (start < 1) return -1;
  if (count < 1) return -2;
  if (static_cast<std::uint64_t>(count) > bytes.size()) return -3;
  LARGE_INTEGER at;
  at.QuadPart = start - 1;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return -7;
  std::size_t done = 0;
  const auto total = static_cast<std::size_t>(count);
  while (done < total) {
    const std::size_t left = total - done;
    DWORD wrote = 0;
    // Zero bytes written counts as failure, since the loop would otherwise never advance. Bytes
    // from earlier rounds stay in the file when -7 is returned.
    if (!WriteFile(file, bytes.data() + done, left < kChunk ? static_cast<DWORD>(left) : kChunk, &wrote, nullptr) ||
        wrote == 0)
      return -7;
    done += wrote;
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace delmo::engine
