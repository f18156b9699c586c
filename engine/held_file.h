#pragma once
// The file an act reaches: the one a scan read, held open without sharing from the check that
// it is that file until the act is done, so nothing can change, replace or take its name in
// between. Deletes go through the held handle, never through the path again.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/file_identity.h"
#include "engine/file.h"

namespace delmo::engine {

// The identity of the file an open handle reads; nothing when the system cannot tell.
std::optional<FileIdentity> IdentityOf(HANDLE file);

// A look at whatever is at the path now (a folder, or a junction itself rather than where it
// leads), to read and set its attributes, without taking part in sharing.
FileHandle LookAt(const std::wstring& path);
// Sets the attributes of the file or folder a handle holds (0: none).
bool SetAttributes(HANDLE file, DWORD attributes);

class HeldFile {
 public:
  enum class State {
    Held,
    NotThatFile,  // gone, another file, or changed since it was read
    Unavailable,  // in use by another handle, or refused
  };

  HeldFile() = default;
  // A file still held is let go; our own lock on it is taken again.
  ~HeldFile();
  HeldFile(HeldFile&&) noexcept = default;
  HeldFile& operator=(HeldFile&&) noexcept = default;
  // The file the scan's handle reads, reopened through that handle, as long as it is still the
  // file read, unchanged; the scan's handle is closed.
  static HeldFile OfScan(FileHandle& scanned, const std::wstring& path);
  // The file at the path, when it is still the one the identity names, unchanged.
  static HeldFile At(const std::wstring& path, const FileIdentity& identity);
  // Whatever file is at the path (for callers that name a file, not a finding).
  static HeldFile At(const std::wstring& path);

  State state() const { return state_; }
  explicit operator bool() const { return state_ == State::Held; }
  HANDLE get() const { return file_.get(); }
  const std::wstring& path() const { return path_; }

  // The whole content; nothing when it has more than maxBytes or cannot be read.
  std::optional<std::string> Read(std::uint64_t maxBytes) const;
  // Deleted through the handle, which is closed; true only once the file is gone. A file that
  // stays keeps its attributes, and our own lock on it.
  bool Delete();

 private:
  HeldFile(FileHandle file, std::wstring path, bool ownLock);
  static HeldFile Refused(State state, const std::wstring& path, bool ownLock);
  // The file when it is the one the identity names, unchanged; else let go, as not that file.
  static HeldFile Checked(HeldFile file, const FileIdentity& identity);

  FileHandle file_;
  std::wstring path_;
  FileIdentity identity_;
  State state_ = State::Unavailable;
  bool ownLock_ = false;  // our lock on the file was set aside to hold it
};

}  // namespace delmo::engine
