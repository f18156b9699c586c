// "Scan With DELMO": the command line's path, and the running window's answers to a path handed
// over by a second start.
#include <gtest/gtest.h>

#include "app/scan_request.h"

#include "app/activity.h"
#include "app/frm_jail.h"
#include "app/rtp/frm_rtp.h"
#include "engine/quarantine.h"
#include "engine/scan.h"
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

LRESULT HandOver(const std::wstring& path, ULONG_PTR tag = 0x44534331, HWND sender = nullptr) {
  COPYDATASTRUCT data{};
  data.dwData = tag;
  data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(path.c_str());
  return SendMessageW(Main().hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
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

// A second start that stopped waiting (cancelled, or tired of a program that did not answer)
// has told its user that the path was not scanned: delivered late, the path is left.
TEST(ScanRequest, APathFromAStartThatStoppedWaitingIsLeft) {
  ClearRecords();
  delmo::testing::TempDir dir;
  const std::wstring folder = dir / L"folder";
  CreateDirectoryW(folder.c_str(), nullptr);
  const auto waiting_window = [] {
    return CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  };
  HWND stopped = waiting_window();
  ASSERT_NE(stopped, nullptr);
  DestroyWindow(stopped);
  EXPECT_EQ(HandOver(folder, 0x44534331, stopped), 0);
  // Nothing waits: the same path from a start that still waits is taken.
  HWND waiting = waiting_window();
  EXPECT_EQ(HandOver(folder, 0x44534331, waiting), kAccepted);
  DestroyWindow(waiting);
  RemoveDirectoryW(folder.c_str());
  SendMessageW(Main().hwnd, kScanRequestMessage, 0, 0);  // its turn: gone, so refused unscanned
  EXPECT_TRUE(Fakes().stages.calls.empty());
}

LRESULT HandOverBlock(const void* bytes, DWORD size, ULONG_PTR tag = 0x44534331) {
  COPYDATASTRUCT data{};
  data.dwData = tag;
  data.cbData = size;
  data.lpData = const_cast<void*>(bytes);
  return SendMessageW(Main().hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST(ScanRequest, ABlockThatIsNoWholePathIsRefusedWithoutAScan) {
  ClearRecords();
  delmo::testing::TempDir dir;
  const std::wstring folder = dir / L"folder";
  CreateDirectoryW(folder.c_str(), nullptr);
  const auto bytes = [](const std::wstring& text) { return static_cast<DWORD>(text.size() * sizeof(wchar_t)); };
  const std::wstring ended = folder + L'\0';
  const std::wstring two_paths = folder + L'\0' + L"x" + L'\0';
  const std::wstring too_long = L"C:\\" + std::wstring(32'765, L'a') + L'\0';  // 32,768 characters
  struct Case {
    const char* what;
    const std::wstring* text;
    DWORD size;
    ULONG_PTR tag;
  };
  const Case cases[] = {
      {"a wrong tag", &ended, bytes(ended), 0x1234},
      {"an odd size", &ended, bytes(ended) - 1, 0x44534331},
      {"no terminating NUL", &folder, bytes(folder), 0x44534331},
      {"an embedded NUL", &two_paths, bytes(two_paths), 0x44534331},
      {"more than 32,767 characters", &too_long, bytes(too_long), 0x44534331},
      {"no bytes", &ended, 0, 0x44534331},
  };
  for (const Case& c : cases) EXPECT_EQ(HandOverBlock(c.text->data(), c.size, c.tag), 0) << c.what;
  EXPECT_EQ(HandOverBlock(nullptr, bytes(ended)), 0) << "no data";
  const std::wstring longest = too_long.substr(1);  // 32,767 characters: a path, though none such exists
  EXPECT_EQ(HandOverBlock(longest.data(), bytes(longest)), kMissing);
  EXPECT_TRUE(Fakes().prompts.asked.empty());

  // Nothing waits: the whole block is taken at once, and it carried exactly the folder.
  EXPECT_EQ(HandOverBlock(ended.data(), bytes(ended)), kAccepted);
  RemoveDirectoryW(folder.c_str());
  SendMessageW(Main().hwnd, kScanRequestMessage, 0, 0);  // its turn: gone, so refused unscanned
  ASSERT_EQ(Fakes().prompts.asked.size(), 1u);
  EXPECT_EQ(Fakes().prompts.asked[0].text, MissingPathText(folder));
  EXPECT_TRUE(Fakes().stages.calls.empty());
}

// A path handed over is taken, then dropped unscanned: it is removed before its turn comes.
void TakeAndDrop(const std::wstring& folder) {
  EXPECT_EQ(HandOver(folder), kAccepted);
  RemoveDirectoryW(folder.c_str());
  SendMessageW(Main().hwnd, kScanRequestMessage, 0, 0);
  ClearRecords();
}

// The alert window's scan of an opened folder yields per file: neither the main window's Start
// Scan or FIX All nor a hand-over starts inside it; once it is over they act again.
TEST(WorkThatYields, NothingStartsInsideTheAlertWindowsScan) {
  frmMain& m = Main();
  frmRTP& alert = LoadRealTimeProtection();
  ClearRecords();
  delmo::testing::TempDir dir;
  const std::wstring opened = dir / L"opened", handed = dir / L"handed";
  CreateDirectoryW(opened.c_str(), nullptr);
  CreateDirectoryW(handed.c_str(), nullptr);
  ASSERT_TRUE(delmo::testing::WriteFileBytes(opened + L"\\a.txt", "x"));
  m.lstScan.ClearList();
  m.lstScan.ItemAdd(0, L"", dir.path() + L"\\*.*", 0, 0);
  m.lvResult.ClearList();
  m.lvResult.ItemAdd(0, L"", L"Test.Row", 2, 0);
  m.lvResult.SubItemsAdd(0, 1, dir / L"gone.exe");
  m.Command6.SetEnabled(true);
  int scanned = 0;
  LRESULT answer = 0;
  frmRTP::SetFileScanner([&](const std::wstring&) {
    ++scanned;
    SendMessageW(m.Command1.hwnd, BM_CLICK, 0, 0);  // Start Scan
    SendMessageW(m.Command6.hwnd, BM_CLICK, 0, 0);  // FIX All
    answer = HandOver(handed);
    return engine::ScanFileResult{};
  });
  alert.OnLocation(opened);
  frmRTP::SetFileScanner(nullptr);
  alert.OnLocation(L"");
  EXPECT_EQ(scanned, 1);
  EXPECT_EQ(answer, kBusy);
  EXPECT_TRUE(Fakes().stages.calls.empty()) << "no scan began inside it";
  EXPECT_TRUE(Fakes().prompts.asked.empty()) << "no fix ran inside it";
  EXPECT_EQ(CurrentActivity(), Activity::Idle);

  TakeAndDrop(handed);
  m.Command6.SetEnabled(true);
  SendMessageW(m.Command6.hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(Fakes().prompts.asked.size(), 2u) << "FIX All acts again: its two report boxes";
  SendMessageW(m.Command1.hwnd, BM_CLICK, 0, 0);
  EXPECT_FALSE(Fakes().stages.calls.empty()) << "Start Scan acts again";
  EXPECT_EQ(Fakes().prompts.Count(L"Scan Finished"), 1);
  m.lvResult.ClearList();
  m.lstScan.ClearList();
}

// The quarantine window's Delete All and Restore yield and show boxes: a hand-over arriving
// meanwhile is refused as busy; with the window at rest it is taken.
TEST(WorkThatYields, NoHandOverIsTakenWhileTheQuarantineWindowWorks) {
  Main();
  ClearRecords();
  delmo::testing::TempDir dir;
  frmJail& jail = forms::Instance<frmJail>();
  struct Case {
    const char* command;
    void (frmJail::*click)();
  };
  for (const Case& c : {Case{"Delete All", &frmJail::Command1_Click}, Case{"Restore", &frmJail::Command4_Click}}) {
    SCOPED_TRACE(c.command);
    const std::wstring handed = dir / L"handed";
    CreateDirectoryW(handed.c_str(), nullptr);
    const std::wstring victim = dir / L"victim.exe";
    ASSERT_TRUE(delmo::testing::WriteFileBytes(victim, "MZ quarantined while a path is handed over"));
    ASSERT_TRUE(engine::QuarantineFile(victim, engine::gQuarantineDir, L"W32/Busy"));
    jail.Show();
    jail.LoadQuarantineList(engine::gQuarantineDir);
    ASSERT_GE(jail.LvJail.count(), 1);
    std::vector<LRESULT> answers;
    Fakes().prompts.on_box = [&](const std::wstring&) { answers.push_back(HandOver(handed)); };
    (jail.*c.click)();
    Fakes().prompts.on_box = nullptr;
    ASSERT_FALSE(answers.empty()) << "the command told its outcome";
    for (const LRESULT answer : answers) EXPECT_EQ(answer, kBusy);
    TakeAndDrop(handed);
  }
  jail.Command5_Click();
  DeleteFileW((dir / L"victim.exe").c_str());
}

TEST(ScanRequest, ARelativePathIsHandedOverInFull) {
  delmo::testing::TempDir dir;
  wchar_t before[MAX_PATH]{};
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(dir.path().c_str()));
  const std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\file";  // past MAX_PATH
  EXPECT_EQ(FullScanPath(L"sub\\a.exe"), dir / L"sub\\a.exe");
  EXPECT_EQ(FullScanPath(L"."), dir.path());
  EXPECT_EQ(FullScanPath(L"C:\\"), L"C:\\");
  EXPECT_EQ(FullScanPath(deep), deep);
  SetCurrentDirectoryW(before);
}

}  // namespace
}  // namespace delmo::app::testing
