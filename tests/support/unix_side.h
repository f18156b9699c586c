// The Linux side of the prefix's files, for fixtures Win32 cannot make under Wine (a Unix link,
// an immutable file).
#pragma once

#include <initializer_list>
#include <string>

namespace delmo::testing {

// The Unix path of a Windows path, its bytes widened one by one for a command line; "" when
// Wine cannot tell.
std::wstring UnixPathOf(const std::wstring& path);

// Starts a Unix program with these arguments. Wine does not wait for it: wait for what it does.
bool StartUnixProgram(const wchar_t* program, std::initializer_list<std::wstring> arguments);

// A Unix link at link (a Windows path) to target. Wine's own CreateSymbolicLinkW leaves nothing
// a listing shows; what a walk or a path meets under Wine is a Unix link (the profile's
// Desktop, Documents ...). True once the link leads somewhere.
bool MakeUnixLink(const std::wstring& link, const std::wstring& target);

// A file or folder made immutable on the Linux side (chattr +i, which needs root) while the
// object lives: under Wine its delete call succeeds and it stays, its attributes cannot change,
// and a folder takes no new entry.
class ImmutableFile {
 public:
  explicit ImmutableFile(std::wstring path);
  ~ImmutableFile();
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;
  bool made() const { return made_; }

 private:
  std::wstring path_;
  bool made_ = false;
};

}  // namespace delmo::testing
