// The files of the folder a window shows, on real folders: the one the window names is listed,
// even where Win32's plain form of that name reads another folder (a trailing dot or space).
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/rtp/opened_folder.h"
#include "app/rtp/watcher.h"
#include "tests/app/rtp/watch_fakes.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::rtp {
namespace {

using delmo::testing::Verbatim;
using Files = std::optional<std::vector<std::wstring>>;

// The location a window on the folder reports, its last character written as %XX.
std::wstring EncodedLastUrl(const std::wstring& folder, const wchar_t* code) {
  const std::wstring url = testing::Url(folder);
  return Watcher::ValidatePath(url.substr(0, url.size() - 1) + code);
}

TEST(OpenedFolder, ListsTheFolderTheWindowNames) {
  delmo::testing::TempDir dir;
  // Each folder holds one file named after it; "evil" is the twin the plain form of "evil." reads.
  for (const wchar_t* name : {L"evil.", L"evil", L"sp ", L"plain"}) {
    const std::wstring folder = dir / name;
    ASSERT_TRUE(CreateDirectoryW(Verbatim(folder).c_str(), nullptr)) << name;
    ASSERT_TRUE(delmo::testing::WriteFileBytes(Verbatim(folder + L"\\in.txt"), "x")) << name;
  }
  const auto in = [&dir](const std::wstring& name) { return Files({dir / name + L"\\in.txt"}); };
  const std::pair<std::wstring, Files> cases[] = {
      {dir / L"evil.", in(L"evil.")},
      {EncodedLastUrl(dir / L"evil.", L"%2E"), in(L"evil.")},
      {dir / L"evil.\\", in(L"evil.")},
      {dir / L"sp ", in(L"sp ")},
      {EncodedLastUrl(dir / L"sp ", L"%20"), in(L"sp ")},
      {dir / L"evil", in(L"evil")},
      {dir / L"plain", in(L"plain")},
      {dir / L"gone.", std::nullopt},
  };
  for (const auto& [location, files] : cases) EXPECT_EQ(OpenedFolderFiles(location), files) << location;
}

}  // namespace
}  // namespace delmo::app::rtp
