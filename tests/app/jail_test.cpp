// The quarantine window against a real quarantine folder made by the engine.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <map>

#include "tests/app/click.h"
#include "app/fixer.h"
#include "app/frm_jail.h"
#include "engine/core/quarantine_format.h"
#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "tests/engine/detection_files.h"
#include "tests/support/scripted_folder_browser.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"
#include "tests/support/temp_dir.h"

namespace delmo::app {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::WriteFileBytes;

constexpr wchar_t kRestored[] = L"Virus Restored !";
constexpr wchar_t kFailed[] = L"Restore Failed !";
constexpr wchar_t kOverwrite[] = L"File is already exist. Do you want to over write?";
constexpr wchar_t kNoPath[] = L"Path is not avalaible - use custom path to restore viruses !";

std::string Content(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + (i * 7) % 23);
  return s;
}

class JailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    origin = tmp / L"origin";
    ASSERT_TRUE(CreateDirectoryW(origin.c_str(), nullptr));
    engine::gQuarantineDir = tmp / L"Quarantine";
    engine::CreateQuarantineFolder();
  }
  void TearDown() override {
    jail.Exited = nullptr;
    jail.Unload();
  }

  // Quarantines a new file of that name and content; returns its original path.
  std::wstring Quarantine(const std::wstring& name, const std::string& bytes, const wchar_t* detection) {
    const std::wstring path = origin + L"\\" + name;
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_TRUE(engine::QuarantineFile(path, engine::gQuarantineDir, detection));
    return path;
  }
  int RowOf(const std::wstring& original) {
    for (int32_t i = 0; i < jail.LvJail.count(); ++i)
      if (jail.LvJail.SubItemText(i, 1) == original) return i;
    return -1;
  }
  std::wstring QuarantinePath(int row) {
    return engine::gQuarantineDir + L"\\" + jail.LvJail.SubItemText(row, 3);
  }
  void Click(tkbutton& b) { app::testing::ClickCentre(b.hwnd); }

  delmo::testing::TempDir tmp;
  std::wstring origin;
  frmJail& jail = forms::Instance<frmJail>();
};

TEST_F(JailTest, ListsReadableQuarantineFilesOnlyAndLosesNothing) {
  const std::wstring a = Quarantine(L"alpha.exe", Content(1234, 'a'), L"W32/Alpha");
  const std::wstring b = Quarantine(L"Вирус-日本.exe", Content(10, 'b'), L"Trojan.Ω");
  const std::wstring c = Quarantine(L"empty.txt", "", L"Suspicious");
  // Beside them: junk, a header cut short, a file another program holds, the marker.
  jail.LoadForm();
  const std::wstring first = QuarantinePath(RowOf(a));
  const std::string whole = ReadFileBytes(first);
  const std::wstring junk = engine::gQuarantineDir + L"\\junk.qen";
  const std::wstring cut = engine::gQuarantineDir + L"\\cut.qen";
  const std::wstring held = engine::gQuarantineDir + L"\\held.qen";
  WriteFileBytes(junk, "MZ\x90\x00 not a quarantine | file | at all");
  WriteFileBytes(cut, whole.substr(0, 40));
  WriteFileBytes(held, whole);
  HANDLE lock = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  jail.LoadQuarantineList(engine::gQuarantineDir);
  CloseHandle(lock);

  ASSERT_EQ(jail.LvJail.count(), 3);
  EXPECT_EQ(jail.Caption(), L"Quarantines : 3 file(s)");
  EXPECT_TRUE(jail.LvJail.HeadersSkinned());
  struct Expected {
    std::wstring path, name, size;
  };
  for (const Expected& e : {Expected{a, L"W32/Alpha", L"1,234 B"}, Expected{b, L"Trojan.Ω", L"10 B"},
                            Expected{c, L"Suspicious", L" B"}}) {
    const int row = RowOf(e.path);
    ASSERT_GE(row, 0) << "no row shows the path exactly as quarantined";
    EXPECT_EQ(jail.LvJail.ItemText(row), e.name);
    EXPECT_EQ(jail.LvJail.SubItemText(row, 2), e.size);
    EXPECT_TRUE(engine::FileExists(QuarantinePath(row)));
  }
  for (const std::wstring& kept : {junk, cut, held, engine::gQuarantineDir + L"\\Quarantine.txt"})
    EXPECT_TRUE(engine::FileExists(kept)) << "listing must not touch what it skips";
}

TEST_F(JailTest, AFolderHoldingOnlyTheMarkerListsNothing) {
  jail.LoadForm();
  EXPECT_EQ(jail.LvJail.count(), 0);
  EXPECT_EQ(jail.Caption(), L"Quarantines : 0 file(s)");
}

// Restore to the original place, with what happens to the folder before the click.
TEST_F(JailTest, RestoreWritesTheOriginalBackOnlyWhenItCan) {
  enum class Before { Nothing, OtherFileThere, OtherFileHeld, FolderRemoved, ContainerCorrupted };
  struct Case {
    const char* what;
    Before before;
    std::deque<int> answers;
    std::vector<std::wstring> messages;
    bool restored;  // the original's bytes are back and the quarantine file is gone
  };
  const Case cases[] = {
      {"folder there, file gone", Before::Nothing, {}, {kRestored}, true},
      {"file there, Yes", Before::OtherFileThere, {IDYES}, {kOverwrite, kRestored}, true},
      {"file there, No", Before::OtherFileThere, {IDNO}, {kOverwrite}, false},
      {"file there held by another program, Yes", Before::OtherFileHeld, {IDYES}, {kOverwrite, kFailed}, false},
      {"folder removed", Before::FolderRemoved, {}, {kNoPath}, false},
      {"corrupted container", Before::ContainerCorrupted, {}, {kFailed}, false},
  };
  const std::string bytes = Content(3000, 'q');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CreateDirectoryW(origin.c_str(), nullptr);
    const std::wstring original = Quarantine(L"Файл ü.exe", bytes, L"W32/Restore");
    jail.Unload();
    jail.Show();
    ASSERT_EQ(jail.LvJail.count(), 1);
    const std::wstring quarantined = QuarantinePath(0);
    if (c.before == Before::OtherFileThere || c.before == Before::OtherFileHeld) WriteFileBytes(original, "other");
    HANDLE held = c.before == Before::OtherFileHeld
                      ? CreateFileW(original.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                      : INVALID_HANDLE_VALUE;
    if (c.before == Before::FolderRemoved) delmo::testing::RemoveTree(origin);
    if (c.before == Before::ContainerCorrupted) {
      const std::string whole = ReadFileBytes(quarantined);
      WriteFileBytes(quarantined, whole.substr(0, whole.size() - 40));
    }
    const std::string quarantineBytes = ReadFileBytes(quarantined);

    delmo::testing::ScriptedPrompts prompts;
    prompts.boxes = c.answers;
    Click(jail.Command4);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    EXPECT_EQ(prompts.Texts(), c.messages);
    for (const auto& asked : prompts.asked) EXPECT_EQ(asked.title, L"DELMO");
    if (c.restored) {
      EXPECT_EQ(ReadFileBytes(original), bytes);
      EXPECT_FALSE(engine::FileExists(quarantined));
      EXPECT_EQ(jail.LvJail.count(), 0);
    } else {
      EXPECT_EQ(ReadFileBytes(quarantined), quarantineBytes) << "the quarantined copy is kept whole";
      EXPECT_EQ(jail.LvJail.count(), 1);
      EXPECT_NE(ReadFileBytes(original), bytes);
    }
    engine::ForceDeleteFile(quarantined);
    engine::ForceDeleteFile(original);
  }
}

TEST_F(JailTest, RestoreToPutsTheFileIntoTheChosenFolderReplacingOneThere) {
  const std::string bytes = Content(500, 'r');
  const std::wstring original = Quarantine(L"gamma.dll", bytes, L"W32/Gamma");
  const std::wstring chosen = tmp / L"chosen";
  CreateDirectoryW(chosen.c_str(), nullptr);
  WriteFileBytes(chosen + L"\\gamma.dll", "older");
  jail.Show();
  const std::wstring quarantined = QuarantinePath(0);

  delmo::testing::ScriptedPrompts prompts;
  delmo::testing::ScriptedFolderBrowser browser;
  browser.answers = {chosen};
  Click(jail.Command2);

  EXPECT_EQ(browser.shown.size(), 1u);
  EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kRestored});
  EXPECT_EQ(ReadFileBytes(chosen + L"\\gamma.dll"), bytes);
  EXPECT_FALSE(engine::FileExists(quarantined));
  EXPECT_FALSE(engine::FileExists(original));
  EXPECT_EQ(jail.RestoreFolder, chosen);
}

TEST_F(JailTest, RestoreToAFolderThatIsGoneChangesNothing) {
  Quarantine(L"delta.dll", Content(64, 'd'), L"W32/Delta");
  const std::wstring chosen = tmp / L"vanishing";
  CreateDirectoryW(chosen.c_str(), nullptr);
  jail.Show();
  const std::wstring quarantined = QuarantinePath(0);

  delmo::testing::ScriptedPrompts prompts;
  delmo::testing::ScriptedFolderBrowser browser;
  browser.answers = {chosen};
  browser.on_choice = [](const std::wstring& folder) { delmo::testing::RemoveTree(folder); };
  Click(jail.Command2);

  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(engine::FileExists(quarantined));
  EXPECT_EQ(jail.LvJail.count(), 1);
}

TEST_F(JailTest, DeleteActsOnTheSelectedRowOrTheFirst) {
  struct Case {
    const char* what;
    int selected;  // -1: none
    int removed;
  };
  for (const Case& c : {Case{"none selected", -1, 0}, Case{"second selected", 1, 1}}) {
    SCOPED_TRACE(c.what);
    Quarantine(L"one.exe", Content(20, '1'), L"One");
    Quarantine(L"two.exe", Content(30, '2'), L"Two");
    jail.Unload();
    jail.Show();
    ASSERT_EQ(jail.LvJail.count(), 2);
    jail.LvJail.ItemSelected(-1, false);
    if (c.selected >= 0) jail.LvJail.ItemSelected(c.selected, true);
    const std::wstring gone = QuarantinePath(c.removed);
    const std::wstring stays = QuarantinePath(1 - c.removed);

    delmo::testing::ScriptedPrompts prompts;
    Click(jail.Command3);

    EXPECT_TRUE(prompts.asked.empty()) << "Delete asks nothing";
    EXPECT_FALSE(engine::FileExists(gone));
    EXPECT_TRUE(engine::FileExists(stays));
    EXPECT_EQ(jail.LvJail.count(), 1);
    engine::ForceDeleteFile(stays);
  }
}

TEST_F(JailTest, DeleteAllKeepsTheMarkerAndWhatIsNoQuarantineFile) {
  Quarantine(L"one.exe", Content(20, '1'), L"One");
  Quarantine(L"two.exe", Content(30, '2'), L"Two");
  const std::wstring junk = engine::gQuarantineDir + L"\\junk.bin";
  WriteFileBytes(junk, "junk");
  jail.Show();
  ASSERT_EQ(jail.LvJail.count(), 2);

  delmo::testing::ScriptedPrompts prompts;
  Click(jail.Command1);

  EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"All Virus Cleaned !"});
  EXPECT_EQ(jail.Caption(), L"Quarantines : 0 file(s)");
  EXPECT_EQ(engine::ListFolderFiles(engine::gQuarantineDir).size(), 2u);
  EXPECT_TRUE(engine::FileExists(engine::gQuarantineDir + L"\\Quarantine.txt"));
  EXPECT_TRUE(engine::FileExists(junk));
}

TEST_F(JailTest, ACommandClickedWhileTheListingRunsIsIgnored) {
  Quarantine(L"one.exe", Content(20, '1'), L"One");
  for (int i = 0; i < 400; ++i) WriteFileBytes(engine::gQuarantineDir + L"\\junk" + std::to_wstring(i), "junk");
  jail.Show();
  ASSERT_EQ(jail.LvJail.count(), 1);
  const std::wstring quarantined = QuarantinePath(0);

  PostMessageW(jail.Command3.hwnd, BM_CLICK, 0, 0);  // Delete, arriving during the listing's yields
  jail.LoadQuarantineList(engine::gQuarantineDir);

  MSG pending{};
  EXPECT_FALSE(PeekMessageW(&pending, jail.Command3.hwnd, BM_CLICK, BM_CLICK, PM_NOREMOVE))
      << "the listing did not yield";
  EXPECT_TRUE(engine::FileExists(quarantined));
  EXPECT_EQ(jail.LvJail.count(), 1);
}

TEST_F(JailTest, TheListHasItsFourColumns) {
  jail.Show();
  struct Column {
    const wchar_t* caption;
    int32_t width;
    int32_t alignment;  // 0 left, 1 right, 2 centre
  };
  // Added centred, left, centred, left; a list view keeps its first column left-aligned.
  const Column columns[] = {
      {L"Virus Name", 130, 0}, {L"Original Path", 300, 0}, {L"Size", 100, 2}, {L"In Quarantine", 100, 0}};
  ASSERT_EQ(jail.LvJail.ColumnCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(jail.LvJail.GetColumnText(i), columns[i].caption);
    EXPECT_EQ(jail.LvJail.ColumnWidth(i), columns[i].width);
    EXPECT_EQ(jail.LvJail.ColumnAlign(i), columns[i].alignment);
  }
}

TEST_F(JailTest, ExitHidesAndReleasesTheMainButtonButTheTitleBarCloseDoesNot) {
  int released = 0;
  jail.Exited = [&] { ++released; };
  jail.Show();
  SendMessageW(jail.hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(jail.hwnd));
  EXPECT_EQ(released, 0);
  jail.Show();
  Click(jail.Command5);
  EXPECT_FALSE(IsWindowVisible(jail.hwnd));
  EXPECT_EQ(released, 1);
}

// A heuristic hit fixed from a result list lands in the window, and Restore brings it back.
TEST_F(JailTest, AFileTheFixerQuarantinedIsListedAndRestoredWhole) {
  const std::string bytes = Content(4096, 'f');
  const std::wstring original = origin + L"\\suspect.vbs";
  ASSERT_TRUE(WriteFileBytes(original, bytes));
  controls::ucHyperListNG results;  // a result list's store: four columns
  for (int32_t c = 0; c < 4; ++c) results.ColumnAdd(c, L"", 80);
  results.InitList(0, 3);
  results.ItemAdd(0, engine::testing::ScannedKey(original), L"VBS.Heur", 3, 3);
  results.SubItemsAdd(0, 1, original);
  results.SubItemsAdd(0, 2, L"4,096 B");
  results.SubItemsAdd(0, 3, L"Not-Deleted");
  results.Checked(0, true);
  {
    delmo::testing::ScriptedPrompts reports;
    const FixCounts counts = FixCheckedItems(results, FixMode::Main, FixerView{});
    ASSERT_EQ(counts.fixed, 1) << counts.ran << counts.failed << results.Checked(0) << results.ItemIcon(0) << ::testing::PrintToString(results.SubItemText(0, 3)) << results.count();
  }
  ASSERT_FALSE(engine::FileExists(original));

  jail.Show();
  ASSERT_EQ(jail.LvJail.count(), 1);
  EXPECT_EQ(jail.LvJail.ItemText(0), L"VBS.Heur");
  EXPECT_EQ(jail.LvJail.SubItemText(0, 1), original);
  delmo::testing::ScriptedPrompts prompts;
  Click(jail.Command4);
  EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kRestored});
  EXPECT_EQ(ReadFileBytes(original), bytes);
  EXPECT_EQ(jail.LvJail.count(), 0);
}

TEST_F(JailTest, RendersItsRows) {
  Quarantine(L"alpha.exe", Content(1234, 'a'), L"W32/Alpha");
  Quarantine(L"Вирус.exe", Content(99, 'b'), L"Trojan.Beta");
  jail.Show();
  delmo::testing::PumpUntilIdle();
  const auto pixels = delmo::testing::CaptureClient(jail.hwnd);
  ASSERT_FALSE(pixels.empty());
  delmo::testing::SaveArtifact(pixels, L"jail_window");
  // The rows: dark text on the list's light background.
  RECT list{};
  GetWindowRect(jail.LvJail.hwnd, &list);
  MapWindowPoints(nullptr, jail.hwnd, reinterpret_cast<POINT*>(&list), 2);
  int dark = 0, light = 0, all = 0;
  for (int y = list.top + 24; y < list.top + 60 && y < pixels.height; ++y)
    for (int x = list.left + 4; x < list.right - 4 && x < pixels.width; ++x, ++all) {
      const COLORREF c = pixels.at(x, y);
      if (GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90) ++dark;
      if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200) ++light;
    }
  EXPECT_GT(light, all / 2);
  EXPECT_GT(dark, 50);
}

}  // namespace
}  // namespace delmo::app
