#include "engine/held_file.h"

#include <winternl.h>

#include "engine/file_call_path.h"
#include "engine/file_helpers.h"
#include "forms/system_function.h"
#include "forms/yield.h"

namespace delmo::engine {
namespace {

// Enough to read, check, unprotect and delete the file; shared with nobody.
constexpr DWORD kHeldAccess = DELETE | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Attribute-only handles take no part in sharing checks.
constexpr DWORD kLookAccess = FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;

std::uint64_t Join(DWORD high, DWORD low) { return static_cast<std::uint64_t>(high) << 32 | low; }

bool SameFile(const FileIdentity& a, const FileIdentity& b) { return a.volume == b.volume && a.index == b.index; }

// The same file object opened again through a handle to it (an empty name relative to it), so
// no path is read in between. XP's ntdll has the call.
HANDLE Reopen(HANDLE file, ACCESS_MASK access, ULONG share) {
  static const auto create = forms::SystemFunction<decltype(&NtCreateFile)>(L"ntdll.dll", "NtCreateFile");
  if (!create || !file) return nullptr;
  UNICODE_STRING empty{};
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &empty, 0, file, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE reopened = nullptr;
  const NTSTATUS status = create(&reopened, access, &attributes, &io, nullptr, 0, share, FILE_OPEN,
                                 FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  return status >= 0 ? reopened : nullptr;
}

bool MarkForDelete(HANDLE file) {
  static const auto set =
      forms::SystemFunction<decltype(&NtSetInformationFile)>(L"ntdll.dll", "NtSetInformationFile");
  if (!set) return false;
  FILE_DISPOSITION_INFORMATION disposition{TRUE};  // its one member: delete when closed
  IO_STATUS_BLOCK io{};
  return set(file, &io, &disposition, sizeof(disposition), FileDispositionInformation) >= 0;
}

}  // namespace

bool SetAttributes(HANDLE file, DWORD attributes) {
  static const auto set =
      forms::SystemFunction<decltype(&NtSetInformationFile)>(L"ntdll.dll", "NtSetInformationFile");
  if (!set) return false;
  FILE_BASIC_INFORMATION basic{};  // times of 0 stay as they are
  basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  IO_STATUS_BLOCK io{};
  return set(file, &io, &basic, sizeof(basic), FileBasicInformation) >= 0;
}

FileHandle LookAt(const std::wstring& path) {
  return FileHandle(CreateFileW(FileCallPath(path).c_str(), kLookAccess, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::optional<FileIdentity> IdentityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file || !GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, Join(info.nFileIndexHigh, info.nFileIndexLow),
                      Join(info.nFileSizeHigh, info.nFileSizeLow),
                      Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)};
}

HeldFile::HeldFile(FileHandle file, std::wstring path, bool ownLock)
    : file_(std::move(file)), path_(std::move(path)), state_(State::Held), ownLock_(ownLock) {
  if (const auto identity = IdentityOf(file_.get())) identity_ = *identity;
}

HeldFile::~HeldFile() {
  if (file_.Close() && ownLock_) KeepLock(path_);
}

HeldFile HeldFile::Refused(State state, const std::wstring& path, bool ownLock) {
  if (ownLock) KeepLock(path);
  HeldFile refused;
  refused.path_ = path;
  refused.state_ = state;
  return refused;
}

HeldFile HeldFile::OfScan(FileHandle& scanned, const std::wstring& path) {
  const auto read = IdentityOf(scanned.get());
  // A handle that keeps the file object while the scan's own, which reads, gives way.
  FileHandle look(Reopen(scanned.get(), kLookAccess, kShareAll));
  scanned.Close();
  if (!look || !read) return Refused(State::Unavailable, path, false);
  // Our own lock (a stopped process's file) would keep the file: it goes first.
  const bool ownLock = ReleaseOwnLock(path);
  FileHandle held(Reopen(look.get(), kHeldAccess, 0));
  if (!held) return Refused(State::Unavailable, path, ownLock);
  // Wine reopens by the name the file was opened under, which another file may have taken.
  return Checked(HeldFile(std::move(held), path, ownLock), *read);
}

HeldFile HeldFile::At(const std::wstring& path) {
  const bool ownLock = ReleaseOwnLock(path);
  // The flag opens a link on Windows itself, not what it leads to; under Wine 8 a Unix link is
  // followed all the same, and only the identity check keeps an act on the file the scan read.
  FileHandle held(CreateFileW(FileCallPath(path).c_str(), kHeldAccess, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (held) return HeldFile(std::move(held), path, ownLock);
  const DWORD error = GetLastError();
  const bool gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return Refused(gone ? State::NotThatFile : State::Unavailable, path, ownLock);
}

HeldFile HeldFile::At(const std::wstring& path, const FileIdentity& identity) { return Checked(At(path), identity); }

HeldFile HeldFile::Checked(HeldFile file, const FileIdentity& identity) {
  if (!file || file.identity_ == identity) return file;
  file.file_.Close();
  return Refused(State::NotThatFile, file.path_, file.ownLock_);
}

std::optional<std::string> HeldFile::Read(std::uint64_t maxBytes) const {
  if (!file_) return std::nullopt;
  return ReadWholeFile(file_.get(), maxBytes);
}

bool HeldFile::Delete() {
  if (!file_) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file_.get(), &info) != 0;
  SetAttributes(file_.get(), FILE_ATTRIBUTE_NORMAL);  // a read-only file refuses the delete
  if (!MarkForDelete(file_.get())) {
    if (known) SetAttributes(file_.get(), info.dwFileAttributes);
    file_.Close();
    if (ownLock_) KeepLock(path_);
    return false;
  }
  forms::CloseAnswering(file_.Release());  // the unlink
  // A delete can be accepted while the file stays (read-only media, an immutable file).
  const FileHandle look = LookAt(path_);
  if (!look) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
  } else if (const auto now = IdentityOf(look.get()); now && !SameFile(*now, identity_)) {
    return true;  // another file took the name since
  } else if (known) {
    SetAttributes(look.get(), info.dwFileAttributes);
  }
  if (ownLock_) KeepLock(path_);
  return false;
}

}  // namespace delmo::engine
