// "Scan With DELMO": the command line's path, and the running window's answers to a path handed
// over by a second start.
#include <gtest/gtest.h>

#include "app/scan_request.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::testing {
namespace {

TEST(ScanRequest, PathArgumentOfTheCommandLine) {
  struct Case {
    std::wstring line;
    std::optional<std::wstring> path;
  };
  const Case cases[] = {
      {L"\"C:\\Program Files\\DELMO\\DELMO Antivirus.exe\" -S \"C:\\My Files\\a.exe\"", L"C:\\My Files\\a.exe"},
      {L"\"C:\\DELMO\\DELMO Antivirus.exe\" -S \"C:\\\"", L"C:\\"},  // a drive root keeps its backslash
      {L"C:\\DELMO\\delmo.exe -S C:\\My Files\\b", L"C:\\My Files\\b"},  // the old unquoted verb
      {L"delmo.exe   -s   D:\\x  ", L"D:\\x"},
      {L"\"C:\\DELMO\\DELMO Antivirus.exe\"", std::nullopt},
      {L"\"C:\\DELMO\\DELMO Antivirus.exe\" ", std::nullopt},
      {L"delmo.exe -S", std::nullopt},
      {L"delmo.exe -S \"\"", std::nullopt},
      {L"delmo.exe -Sx C:\\x", std::nullopt},
      {L"delmo.exe /S C:\\x", std::nullopt},
      {L"delmo.exe C:\\x -S", std::nullopt},
      {L"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanPathArgument(c.line), c.path) << c.line;
}

LRESULT HandOver(const std::wstring& path, ULONG_PTR tag = 0x44534331) {
  COPYDATASTRUCT data{};
  data.dwData = tag;
  data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(path.c_str());
  return SendMessageW(Main().hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

constexpr LRESULT kAccepted = static_cast<LRESULT>(ScanRequestAnswer::Accepted);
constexpr LRESULT kBusy = static_cast<LRESULT>(ScanRequestAnswer::Busy);
constexpr LRESULT kMissing = static_cast<LRESULT>(ScanRequestAnswer::Missing);

TEST(ScanRequest, TheRunningWindowAnswersEachPathHandedOver) {
  frmMain& m = Main();
  ClearRecords();
  delmo::testing::TempDir dir;
  const std::wstring folder = dir / L"folder";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring file = dir / L"file.txt";
  delmo::testing::WriteFileBytes(file, "x");

  EXPECT_EQ(HandOver(dir / L"missing"), kMissing);
  EXPECT_EQ(HandOver(folder, 0x1234), 0);  // not ours: ignored
  SetActivity(Activity::Scanning);
  EXPECT_EQ(HandOver(folder), kBusy);
  SetActivity(Activity::Fixing);
  EXPECT_EQ(HandOver(file), kBusy);
  SetActivity(Activity::Idle);
  EXPECT_EQ(HandOver(folder), kAccepted);
  EXPECT_EQ(HandOver(file), kBusy);  // one path waits at a time
  EXPECT_TRUE(Fakes().prompts.asked.empty());

  // The waiting path vanished before its turn: a "DELMO" box, nothing scanned, nothing waits.
  RemoveDirectoryW(folder.c_str());
  SendMessageW(m.hwnd, kScanRequestMessage, 0, 0);
  ASSERT_EQ(Fakes().prompts.asked.size(), 1u);
  EXPECT_EQ(Fakes().prompts.asked[0].text, MissingPathText(folder));
  EXPECT_EQ(Fakes().prompts.asked[0].title, L"DELMO");
  EXPECT_TRUE(Fakes().stages.calls.empty());
  EXPECT_FALSE(IsWindowVisible(m.hwnd));

  // A modal window over the main window counts as busy too.
  EnableWindow(m.hwnd, FALSE);
  EXPECT_EQ(HandOver(file), kBusy);
  EnableWindow(m.hwnd, TRUE);
}

}  // namespace
}  // namespace delmo::app::testing
