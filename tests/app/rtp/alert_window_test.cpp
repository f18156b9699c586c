// The real-time alert window under Xvfb: folders reported by the watch are scanned, the first
// hit of a folder is alerted in the window's own list, and its commands fix, launch and hide.
#include <gtest/gtest.h>

#include <ole2.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/activity.h"
#include "app/frm_main.h"
#include "app/frm_option.h"
#include "app/rtp/frm_rtp.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "tests/app/app_fixture.h"
#include "tests/app/rtp/watch_fakes.h"
#include "tests/app/window_state.h"
#include "tests/engine/core/detection_bytes.h"
#include "tests/engine/scan_fixture.h"
#include "tests/support/input.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"
#include "tests/support/temp_dir.h"

namespace delmo::app {
namespace {

using engine::ScanOption;
using engine::testing::FakeSurface;
using engine::testing::NobodyHoldsOpen;
using rtp::testing::FakeDesktop;
using rtp::testing::Url;

// The shell windows the alert window watches for the whole run (it is loaded once).
FakeDesktop& Desktop() {
  // Built on first use and kept until the program ends, because the factory handed to frmRTP
  // outlasts the fixture object of a single test. TearDown empties its windows instead of
  // replacing it.
  static FakeDesktop desktop;
  return desktop;
}

// The order the file system lists a folder in.
std::vector<std::wstring> ListedOrder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  // A folder that cannot be listed gives an empty vector; in FolderWithHit that makes order.at
  // throw instead of quietly picking no file.
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    // The directory test also drops the "." and ".." entries, so an index into the result counts
    // files alone.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(folder + L"\\" + found.cFileName);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

// 19 characters. FolderWithHit appends the file's number, so f0.txt holds 20 bytes and the files
// differ from one another.
const std::string kClean = "nothing to see here";
const std::wstring kAdviceEnglish =
    L"DELMO-RTP Detecting a virus or some of the folders that you open, We Suggest to remove the virus thanks.";
const std::wstring kAdviceIndonesian =
    L"DELMO-RTP Mendeteksi sebuah atau beberapa virus pada folder yang anda buka,Kami Anjurkan untuk menghapus "
    L"Virus tersebut terimakasih.";

// The alert window is shared by the tests of this suite while the fakes belong to one test. SetUp
// therefore installs the fakes and brings the window back to an empty, hidden state, and TearDown
// takes out every pointer to the fixture before its members are destroyed.
class AlertWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    engine::LoadDatabase();
    // Has to come before the first fixture object is built, because its rtp member loads the
    // window. The suite's set-up runs ahead of that.
    frmRTP::SetShellWindowsFactory(Desktop().Factory());
  }

  void SetUp() override {
    forms::SetPrompts(&prompts);
    forms::SetSpeaker(&speaker);
    SetShell(&shell);
    // Notes the path and then runs the real scan, so a test can check both which files were read
    // and what was found. A test that installs its own scanner has to push to scanned itself if it
    // wants the list.
    frmRTP::SetFileScanner([this](const std::wstring& path) {
      scanned.push_back(path);
      return engine::ScanFile(path);
    });
    // The click empties the list and hides the window. The empty location then replaces the last
    // location text, without which a folder reported again under the same text would be skipped.
    rtp.tkbutton1_Click();
    rtp.OnLocation(L"");
    scanned.clear();
  }
  // The window is reset and the desktop emptied while the fakes are still in place, so whatever
  // these calls report reaches the fakes. The pointers are cleared last.
  void TearDown() override {
    rtp.tkbutton1_Click();
    rtp.OnLocation(L"");
    Desktop().windows.clear();
    rtp.CompactObject();
    frmRTP::SetFileScanner(nullptr);
    SetShell(nullptr);
    forms::SetSpeaker(nullptr);
    forms::SetPrompts(nullptr);
  }

  // A folder of clean files with one detected file at the given place in the listed order.
  std::wstring FolderWithHit(const std::wstring& name, int files, int hit, std::string bytes = std::string(engine::testing::kEicar)) {
    const std::wstring folder = dir / name;
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < files; ++i)
      EXPECT_TRUE(delmo::testing::WriteFileBytes(folder + L"\\f" + std::to_wstring(i) + L".txt", kClean + std::to_string(i)));
    // The names are created first and the listing read back, because f1.txt need not come second.
    // The hit is then chosen by its place in that listing and written over the clean file.
    const auto order = ListedOrder(folder);
    // A hit of -1 leaves all files clean and hitPath as the previous call set it.
    if (hit >= 0) {
      EXPECT_TRUE(delmo::testing::WriteFileBytes(order.at(static_cast<std::size_t>(hit)), bytes));
      hitPath = order.at(static_cast<std::size_t>(hit));
    }
    return folder;
  }

  // One line of the result list in column order, which the brace-written expectations depend on.
  // In those expectations icon 2 goes with "Not-Deleted" and "Can't Deleted!", icon 7 with
  // "Deleted".
  struct Row {
    std::wstring name, path, size, status;
    long icon;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int32_t i = 0; i < rtp.lvResult.count(); ++i)
      rows.push_back({rtp.lvResult.ItemText(i), rtp.lvResult.SubItemText(i, 1), rtp.lvResult.SubItemText(i, 2),
                      rtp.lvResult.SubItemText(i, 3), rtp.lvResult.ItemIcon(i)});
    return rows;
  }
  bool Shown() { return IsWindowVisible(rtp.hwnd) != FALSE; }
  // SendMessageW returns after the button's handler has run, so a test can check the outcome on
  // the next line without pumping messages.
  void Click(forms::Control& b) { SendMessageW(b.hwnd, BM_CLICK, 0, 0); }

  frmRTP& rtp = LoadRealTimeProtection();
  FakeSurface surface;
  // Declared after surface, so it is destroyed first and the surface outlives its use.
  engine::ScopedSurface scope{surface};
  // The report boxes shown, as "title: text".
  std::vector<std::wstring> Boxes() const {
    std::vector<std::wstring> boxes;
    for (const auto& a : prompts.asked) boxes.push_back(a.title + L": " + a.text);
    return boxes;
  }

  testing::FakePrompts prompts;
  testing::FakeSpeaker speaker;
  testing::FakeShell shell;
  std::vector<std::wstring> scanned;
  delmo::testing::TempDir dir;
  std::wstring hitPath;
};

// First: the advice is still in English here.
TEST_F(AlertWindow, StaticCaptions) {
  // Google Test runs a suite's tests in the order they are written unless told to shuffle. The
  // picture test below changes the advice in the shared window for good, so the English text has
  // to be checked before it.
  rtp.OnLocation(FolderWithHit(L"captions", 1, 0));
  ASSERT_TRUE(Shown());
  // MissingTexts gives back the texts it did not find, so an empty vector means the window holds
  // them all.
  EXPECT_EQ(app::testing::MissingTexts(
                rtp.hwnd, {L"DELMO RealTime-Protection : Virus Detection !", L"FIX", L"FIX All", L"Properties..",
                           L"Explore", L"E&xit", L"Virus Detected !", L"Virus", kAdviceEnglish}),
            std::vector<std::wstring>{});
}

TEST_F(AlertWindow, AFolderAWindowShowsIsAlertedOnceAndFixDeletesTheFile) {
  const std::wstring folder = FolderWithHit(L"shown", 4, 1);
  // The alert is expected as soon as Register returns: nothing is pumped before the checks that
  // follow.
  Desktop().Register(rtp::testing::WindowSpec{.hwnd = 501, .url = Url(folder)});
  ASSERT_TRUE(Shown());
  EXPECT_NE(rtp.ShellIE(), nullptr);
  EXPECT_TRUE(rtp.FindID(501));
  EXPECT_EQ(rtp.lblrtp1.Caption(), folder);
  EXPECT_EQ(Rows(), (std::vector<Row>{{L"Virus Detection !", hitPath, L"68 B", L"Not-Deleted", 2}}));
  EXPECT_EQ(surface.beeps, (std::vector<std::pair<unsigned, unsigned>>{{1900, 80}, {1500, 80}, {3000, 80}}))
      << "the scan's own beep, then the alert's two tones";
  EXPECT_EQ(speaker.said, std::vector<std::wstring>{L"Virus Detect !"});
  EXPECT_EQ(surface.files.count(), 1) << "the scan's row in the main window goes with it";

  // A second window on the same folder reports the same location: no second alert.
  Desktop().Register(rtp::testing::WindowSpec{.hwnd = 502, .url = Url(folder)});
  EXPECT_EQ(rtp.lvResult.count(), 1);
  // Its window quits: "Closed-IE", then the other window is watched again, not scanned again.
  Desktop().Close(Desktop().windows.front());
  // The label follows the last report, so it reads "Closed-IE" although window 502 still shows the
  // folder.
  EXPECT_EQ(rtp.lblrtp1.Caption(), L"Closed-IE");
  EXPECT_FALSE(rtp.FindID(501));
  EXPECT_TRUE(rtp.FindID(502));
  EXPECT_EQ(rtp.lvResult.count(), 1) << "a folder still open is not alerted again on a close";

  // Lets pending paint messages run, so the picture saved below shows the finished window.
  delmo::testing::PumpUntilIdle();
  const auto snapshot = delmo::testing::CaptureClient(rtp.hwnd);
  EXPECT_FALSE(snapshot.empty());
  delmo::testing::SaveArtifact(snapshot, L"rtp-alert-window");

  // FIX is given its row by the tick; one box then reports the rows fixed and a second the rows
  // that failed.
  rtp.lvResult.Checked(0, true);
  Click(rtp.Command1);
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"Report: Fixed      : 1 object(s)",
                                                      L"Report: Fail Fixed : 0 object(s)"}));
  EXPECT_EQ(GetFileAttributesW(hitPath.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Rows(), (std::vector<Row>{{L"Virus Detection !", hitPath, L"68 B", L"Deleted", 7}}));
  EXPECT_TRUE(Shown()) << "FIX keeps the window and its rows";
}

TEST_F(AlertWindow, TheFirstHitEndsTheFolderAndTheAutomaticDeleteFollowsCk2) {
  for (int ck2 : {0, 1, 2}) {
    SCOPED_TRACE(ck2);
    // Called again by hand for each turn: it empties the rows left by the previous value and
    // clears scanned, which the comparison of scanned paths below needs.
    SetUp();
    surface.Set(ScanOption::ck2, ck2);
    const std::wstring folder = FolderWithHit(L"ck2-" + std::to_wstring(ck2), 5, 2);
    const auto order = ListedOrder(folder);
    rtp.OnLocation(folder);
    // The hit stands at index 2 of five files, so the scan reads indexes 0, 1 and 2 and leaves 3
    // and 4 alone.
    EXPECT_EQ(scanned, std::vector<std::wstring>(order.begin(), order.begin() + 3)) << "later files not scanned";
    // Both 1 and 2 turn the automatic delete on; 0 leaves the file for the user to fix.
    const bool deleted = ck2 != 0;
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"Virus Detection !", hitPath, L"68 B", deleted ? L"Deleted" : L"Not-Deleted",
                                         deleted ? 7 : 2}}));
    EXPECT_EQ(GetFileAttributesW(hitPath.c_str()) == INVALID_FILE_ATTRIBUTES, deleted);
    for (const auto& f : order) {
      if (f == hitPath) continue;
      EXPECT_TRUE(NobodyHoldsOpen(f)) << "clean files untouched and closed";
    }
    EXPECT_TRUE(Shown());
    rtp.tkbutton1_Click();
  }
}

// The automatic delete is the scan's own, through the handle it read the file with; the alert
// deletes nothing by the path again. Here the scan found a file and left it (as when another
// file took its name meanwhile): what is at the path stays, and the row says so.
TEST_F(AlertWindow, NothingIsDeletedByThePathAfterTheScan) {
  surface.Set(ScanOption::ck2, 1);
  const std::wstring folder = FolderWithHit(L"left", 1, -1);
  const std::wstring file = folder + L"\\f0.txt";
  // Reports a finding of 19 bytes without opening the file, which really holds 20 (19 of kClean
  // plus the "0"). The "19 B" in the row thus shows that the size comes from the scan's result and
  // not from the disk.
  frmRTP::SetFileScanner([](const std::wstring&) { return engine::ScanFileResult{true, true, 19}; });
  rtp.OnLocation(folder);
  EXPECT_EQ(Rows(), (std::vector<Row>{{L"Virus Detection !", file, L"19 B", L"Can't Deleted!", 2}}));
  EXPECT_EQ(delmo::testing::ReadFileBytes(file), kClean + "0");
}

TEST_F(AlertWindow, SizesAreGroupedWithTheLocaleSeparator) {
  wchar_t sep[8]{};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 8);
  const std::wstring s = sep;
  // Zero shows no digit at all, just " B". 1234567 is split in groups of three from the right:
  // with a comma as separator it reads "1,234,567 B".
  const std::pair<std::int64_t, std::wstring> cases[] = {{0, L" B"}, {1234567, L"1" + s + L"234" + s + L"567 B"}};
  const std::wstring folder = FolderWithHit(L"sizes", 1, -1);
  for (const auto& [size, text] : cases) {
    // The same folder is reported in both turns, so the old row has to go and the last location
    // has to change, or the second size would never be scanned.
    rtp.tkbutton1_Click();
    rtp.OnLocation(L"");
    frmRTP::SetFileScanner([size = size](const std::wstring&) { return engine::ScanFileResult{true, true, size}; });
    rtp.OnLocation(folder);
    ASSERT_EQ(rtp.lvResult.count(), 1);
    EXPECT_EQ(rtp.lvResult.SubItemText(0, 2), text);
  }
}

TEST_F(AlertWindow, LocationsThatAreNoFolderScanNothing) {
  const std::wstring file = dir / L"plain.txt";
  // The file holds the detectable bytes, so a location that names a file and was scanned by
  // mistake would show up as a row and not pass unnoticed.
  ASSERT_TRUE(delmo::testing::WriteFileBytes(file, std::string(engine::testing::kEicar)));
  const std::wstring empty = FolderWithHit(L"empty", 0, -1);
  surface.Set(ScanOption::ck3, 1);
  for (const std::wstring& location : {std::wstring(L"http://delmo.example/a"), std::wstring(L"Closed-IE"),
                                       dir / L"gone", file, std::wstring(L"   "), empty, std::wstring()}) {
    rtp.OnLocation(location);
  }
  EXPECT_TRUE(scanned.empty()) << "nothing scanned, no heuristic pass on an empty folder";
  EXPECT_FALSE(Shown());
  EXPECT_EQ(rtp.lvResult.count(), 0);
  EXPECT_TRUE(NobodyHoldsOpen(file));
}

TEST_F(AlertWindow, AClosedIeFolderInTheCurrentFolderIsScanned) {
  FolderWithHit(L"Closed-IE", 2, 0);
  wchar_t before[MAX_PATH]{};
  GetCurrentDirectoryW(MAX_PATH, before);
  // A relative location is looked up from the process's current directory. "Closed-IE" is also the
  // text reported for a closed window, and it is scanned here simply because a folder of that name
  // exists there; the test above covers the case where none does.
  ASSERT_TRUE(SetCurrentDirectoryW(dir.path().c_str()));
  rtp.OnLocation(L"Closed-IE");
  // Put back before the assertion, which would leave the test at once on failure and keep the
  // whole process in the temporary folder.
  SetCurrentDirectoryW(before);
  ASSERT_EQ(rtp.lvResult.count(), 1);
  // The location was relative, yet the row holds the full path.
  EXPECT_EQ(rtp.lvResult.SubItemText(0, 1), hitPath);
}

TEST_F(AlertWindow, ALocationIsScannedAgainOnlyAfterAnotherText) {
  const std::wstring a = FolderWithHit(L"again", 2, 1);
  // A location is compared with the one just before it and not with all earlier ones. For {a, a}
  // the second report is skipped, giving 1 row; with "Closed-IE" between them the text has
  // changed, so a is scanned again and gives a second row for the same file.
  const std::vector<std::pair<std::vector<std::wstring>, int>> cases = {
      {{a, a}, 1}, {{a, L"Closed-IE", a}, 2}};
  for (const auto& [locations, rows] : cases) {
    rtp.tkbutton1_Click();
    rtp.OnLocation(L"");
    for (const auto& l : locations) rtp.OnLocation(l);
    EXPECT_EQ(rtp.lvResult.count(), rows);
  }
}

TEST_F(AlertWindow, TwoFoldersLeaveTwoRowsAndFixAllEmptiesAndHides) {
  struct Case {
    int ck2;
    std::vector<std::wstring> boxes;
  };
  // With ck2 at 0 both files are still there and FIX All deletes them, so the box says 2. With ck2
  // at 1 the scan has already deleted them, so neither row counts as fixed or failed. The list is
  // emptied in both cases.
  const Case cases[] = {
      {0, {L"Report: Fixed      : 2 object(s)", L"Report: Fail Fixed : 0 object(s)"}},
      {1, {L"Report: Fixed      : 0 object(s)", L"Report: Fail Fixed : 0 object(s)"}},  // done rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ck2);
    rtp.tkbutton1_Click();
    // The boxes pile up in the fake, so those of the previous case would otherwise be counted in
    // this comparison.
    prompts.asked.clear();
    surface.Set(ScanOption::ck2, c.ck2);
    const std::wstring a = FolderWithHit(L"a" + std::to_wstring(c.ck2), 2, 0);
    // The next FolderWithHit call overwrites hitPath, so the first file's path is kept here.
    const std::wstring first = hitPath;
    const std::wstring b = FolderWithHit(L"b" + std::to_wstring(c.ck2), 2, 1);
    rtp.OnLocation(a);
    rtp.OnLocation(b);
    ASSERT_EQ(rtp.lvResult.count(), 2);
    Click(rtp.Command2);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(rtp.lvResult.count(), 0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(hitPath.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// A folder opened while FIX All runs (inside the fixer's yields, or while its report box is up)
// gets its row: the run did not go over it, so the row stays, its file untouched, and the
// window stays shown; the rows the run went over go. With nothing reported meanwhile the list
// empties and the window hides.
TEST_F(AlertWindow, FixAllKeepsAFindingReportedWhileItRuns) {
  enum class During { Nothing, FixerYield, ReportBox };
  for (const During during : {During::Nothing, During::FixerYield, During::ReportBox}) {
    const std::wstring tag = std::to_wstring(static_cast<int>(during));
    SCOPED_TRACE(static_cast<int>(during));
    rtp.tkbutton1_Click();
    rtp.OnLocation(L"");
    prompts.asked.clear();
    rtp.OnLocation(FolderWithHit(L"fixed" + tag, 1, 0));
    const std::wstring fixed = hitPath;
    const std::wstring late = FolderWithHit(L"late" + tag, 1, 0);
    const std::wstring latePath = hitPath;
    ASSERT_EQ(rtp.lvResult.count(), 1);
    bool reported = false;
    const auto report = [&] {
      // The flag is set before OnLocation runs, because that call may yield or open a box itself
      // and come back here. The late folder is therefore reported once, however often the hook
      // fires.
      if (!std::exchange(reported, true)) rtp.OnLocation(late);
    };
    // Hooked up just before the click, after the first folder has been scanned, so a yield in that
    // scan cannot report the late folder too early.
    if (during == During::FixerYield) surface.on_yield = report;
    if (during == During::ReportBox) prompts.on_box = [&](const std::wstring&) { report(); };
    Click(rtp.Command2);
    // The hooks refer to locals of this loop turn, so both are removed before the turn ends.
    surface.on_yield = nullptr;
    prompts.on_box = nullptr;
    // The same two boxes in all three cases: the late finding is counted neither as fixed nor as
    // failed.
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"Report: Fixed      : 1 object(s)",
                                                  L"Report: Fail Fixed : 0 object(s)"}));
    EXPECT_EQ(GetFileAttributesW(fixed.c_str()), INVALID_FILE_ATTRIBUTES);
    if (during == During::Nothing) {
      EXPECT_TRUE(Rows().empty());
      EXPECT_FALSE(Shown());
    } else {
      EXPECT_EQ(Rows(), (std::vector<Row>{{L"Virus Detection !", latePath, L"68 B", L"Not-Deleted", 2}}));
      EXPECT_TRUE(Shown());
      EXPECT_NE(GetFileAttributesW(latePath.c_str()), INVALID_FILE_ATTRIBUTES);
    }
  }
}

TEST_F(AlertWindow, FixAllWhileAScanRunsKeepsTheRows) {
  rtp.OnLocation(FolderWithHit(L"busy", 1, 0));
  // While a scan is marked as running, FIX All does nothing at all: the row is not even ticked and
  // no report box opens.
  SetActivity(Activity::Scanning);
  Click(rtp.Command2);
  // Set back at once, so that TearDown and later tests do not run with a scan marked as active.
  SetActivity(Activity::Idle);
  EXPECT_EQ(rtp.lvResult.count(), 1);
  EXPECT_FALSE(rtp.lvResult.Checked(0));
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(AlertWindow, ALocationArrivingDuringAScanIsScannedWhenItEnds) {
  // Different lengths make the rows tell their files apart by size alone: 300 B for the outer one,
  // 123 B for the inner one.
  const std::string outer(300, 'o'), inner(123, 'i');
  engine::testing::AddSignatureFor(outer, "Test.Outer");
  engine::testing::AddSignatureFor(inner, "Test.Inner");
  const std::wstring a = FolderWithHit(L"outer", 3, 2, outer);
  const std::wstring outerPath = hitPath;
  const std::wstring b = FolderWithHit(L"inner", 1, 0, inner);
  const std::wstring innerPath = hitPath;
  // The hook is not limited to one call, so repeated reports of b, also from within b's own scan,
  // must not add further rows.
  surface.on_yield = [&] { rtp.OnLocation(b); };
  rtp.OnLocation(a);
  EXPECT_EQ(Rows(), (std::vector<Row>{{L"Virus Detection !", outerPath, L"300 B", L"Not-Deleted", 2},
                                      {L"Virus Detection !", innerPath, L"123 B", L"Not-Deleted", 2}}));
  for (const auto& f : ListedOrder(a)) EXPECT_TRUE(NobodyHoldsOpen(f));
  EXPECT_TRUE(NobodyHoldsOpen(innerPath));
}

// Locations reported while a folder is scanned (events the scan's own calls let in): no scan
// starts inside another; each location waits, the newest of each window, and the scan of a
// window that moved on stops.
TEST_F(AlertWindow, LocationsReportedDuringAScanWaitForIt) {
  // None of these folders holds a hit, so nothing but a location report can end a scan early.
  const auto A = ListedOrder(FolderWithHit(L"wait-a", 3, -1));
  const std::wstring b = FolderWithHit(L"wait-b", 2, -1), c = FolderWithHit(L"wait-c", 2, -1);
  const auto B = ListedOrder(b), C = ListedOrder(c);
  const auto then = [](std::vector<std::wstring> first, const std::vector<std::wstring>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  // Keys given as OnLocation's second argument to say which window reports. The scan under test is
  // started for kScanned.
  constexpr LONG_PTR kScanned = 7, kOther = 8;
  struct Case {
    const char* name;
    std::function<void()> during;  // inside the scan of the first file
    std::vector<std::wstring> scanned;
  };
  // A has three files, B and C two each. A report from another window lets A finish, 3 + 2 = 5
  // files; a report from the scanned window ends A after its first file, 1 + 2 = 3 files.
  const Case cases[] = {
      {"another window's location is scanned after", [&] { rtp.OnLocation(b, kOther); }, then(A, B)},
      {"a location of no known window is scanned after", [&] { rtp.OnLocation(b); }, then(A, B)},
      {"the window that moved on stops its scan", [&] { rtp.OnLocation(b, kScanned); }, then({A[0]}, B)},
      {"a window's newest location replaces its waiting one",
       [&] {
         // Both reports come before A's scan is done, so the second takes the place of the first
         // and b is never scanned.
         rtp.OnLocation(b, kOther);
         rtp.OnLocation(c, kOther);
       },
       then(A, C)},
      {"a window back on the folder being scanned lets the scan go on",
       [&] {
         // The window leaves and returns while the first file is being handled. The scan goes by
         // where the window is afterwards, so A runs to its end and b is dropped.
         rtp.OnLocation(b, kScanned);
         rtp.OnLocation(A[0].substr(0, A[0].rfind(L'\\')), kScanned);
       },
       A},
      {"a window that closed stops its scan", [&] { rtp.OnLocation(L"Closed-IE", kScanned); }, {A[0]}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    rtp.OnLocation(L"");
    scanned.clear();
    int depth = 0, deepest = 0;
    bool acted = false;
    frmRTP::SetFileScanner([&](const std::wstring& path) {
      scanned.push_back(path);
      // depth counts the scanner calls that are inside each other. If OnLocation started a scan
      // from within k.during(), the inner call would raise deepest to 2.
      deepest = std::max(deepest, ++depth);
      // The flag is set before the action runs, so the action happens in the first file's scan and
      // not again in the scans it causes.
      if (!std::exchange(acted, true)) k.during();
      --depth;
      return engine::ScanFile(path);
    });
    // Waiting locations are scanned before this outermost call returns, which is why scanned can
    // be compared right after it.
    rtp.OnLocation(A[0].substr(0, A[0].rfind(L'\\')), kScanned);
    EXPECT_EQ(scanned, k.scanned);
    EXPECT_EQ(deepest, 1) << "no scan inside another";
  }
}

// A window navigating inside every file's scan: each scan stops for the next, none inside
// another, and the location it rests on is scanned whole.
TEST_F(AlertWindow, AFloodOfNavigationsNeverNestsScans) {
  const std::wstring a = FolderWithHit(L"flood-a", 2, -1), b = FolderWithHit(L"flood-b", 2, -1);
  constexpr int kNavigations = 300;
  int navigations = 0, depth = 0, deepest = 0;
  frmRTP::SetFileScanner([&](const std::wstring& path) {
    scanned.push_back(path);
    deepest = std::max(deepest, ++depth);
    if (navigations < kNavigations) {
      ++navigations;
      // Odd counts go to b and even ones to a, with the same window key each time, so each report
      // moves the window off the folder being scanned. Number 300 is even, so the window comes to
      // rest on a.
      rtp.OnLocation(navigations % 2 ? b : a, 7);
    }
    --depth;
    return engine::ScanFile(path);
  });
  rtp.OnLocation(a, 7);
  EXPECT_EQ(navigations, kNavigations);
  EXPECT_EQ(deepest, 1);
  const auto rested = ListedOrder(a);  // the last navigation's folder
  // The first 300 files read each cause a navigation, which ends their folder after one file. The
  // last folder is then read whole, 300 + 2 = 302 files.
  ASSERT_EQ(scanned.size(), kNavigations + rested.size());
  EXPECT_EQ(std::vector<std::wstring>(scanned.end() - static_cast<std::ptrdiff_t>(rested.size()), scanned.end()),
            rested);
}

// The folder a window shows is the one scanned, also when its name ends in a dot and a twin
// without the dot stands beside it.
TEST_F(AlertWindow, AFolderWhoseNameEndsInADotIsTheOneScanned) {
  const std::wstring dotted = dir / L"dotted.", twin = dir / L"dotted";
  // Windows strips a trailing dot from an ordinary path, so without Verbatim this call would
  // create "dotted", the twin.
  ASSERT_TRUE(CreateDirectoryW(delmo::testing::Verbatim(dotted).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(twin.c_str(), nullptr));
  ASSERT_TRUE(delmo::testing::WriteFileBytes(delmo::testing::Verbatim(dotted + L"\\hit.txt"),
                                             std::string(engine::testing::kEicar)));
  ASSERT_TRUE(delmo::testing::WriteFileBytes(twin + L"\\clean.txt", kClean));
  // The twin holds a clean file and the dotted folder the hit. Had the dot been lost, the clean
  // file would be read twice and no row would appear.
  for (const std::wstring& location : {twin, dotted}) rtp.OnLocation(location);
  EXPECT_EQ(scanned, (std::vector<std::wstring>{twin + L"\\clean.txt", dotted + L"\\hit.txt"}));
  EXPECT_EQ(Rows(), (std::vector<Row>{{L"Virus Detection !", dotted + L"\\hit.txt", L"68 B", L"Not-Deleted", 2}}));
}

TEST_F(AlertWindow, TheSystemVoiceDoesNotStopTheAlert) {
  // Takes the fake out for this test; the next SetUp installs a new one.
  forms::SetSpeaker(nullptr);
  rtp.OnLocation(FolderWithHit(L"voice", 1, 0));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(rtp.lvResult.count(), 1);
}

TEST_F(AlertWindow, PropertiesAndExploreUseTheSelectedRow) {
  // Rows are filled in by hand, so these files need not exist. The folder with a comma matters
  // because explorer.exe separates its arguments by commas: the path has to be in quotes.
  const wchar_t* paths[] = {L"C:\\one\\x.exe", L"C:\\a,b\\y.exe", L"C:\\three\\z.exe"};
  struct Case {
    int selected;  // -1: none
    std::vector<std::wstring> calls;
  };
  // With row 1 selected both buttons use its path; with nothing selected they fall back on the
  // first row.
  const Case cases[] = {
      {1, {L"properties C:\\a,b\\y.exe", L"run explorer.exe /e,\"C:\\a,b\""}},
      {-1, {L"properties C:\\one\\x.exe", L"run explorer.exe /e,\"C:\\one\""}},
  };
  for (const Case& c : cases) {
    rtp.lvResult.ClearList();
    shell.done.clear();
    for (int32_t i = 0; i < 3; ++i) {
      rtp.lvResult.ItemAdd(i, L"", L"Virus Detection !", 2, 0);
      rtp.lvResult.SubItemsAdd(i, 1, paths[i]);
    }
    if (c.selected >= 0) rtp.lvResult.ItemSelected(c.selected, true);
    Click(rtp.Command3);
    Click(rtp.Command4);
    EXPECT_EQ(shell.done, c.calls) << c.selected;
  }
  rtp.lvResult.ClearList();
  shell.done.clear();
  Click(rtp.Command3);
  Click(rtp.Command4);
  EXPECT_TRUE(shell.done.empty()) << "an empty list launches nothing";
}

TEST_F(AlertWindow, ExitEmptiesAndHides) {
  rtp.OnLocation(FolderWithHit(L"exit", 1, 0));
  ASSERT_TRUE(Shown());
  EXPECT_EQ(rtp.tkbutton1.Caption(), L"E&xit");
  Click(rtp.tkbutton1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(rtp.lvResult.count(), 0);
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_NE(GetFileAttributesW(hitPath.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing fixed";
}

TEST_F(AlertWindow, ClosingFromTheTitleBarIsRefused) {
  rtp.OnLocation(FolderWithHit(L"close", 1, 0));
  ASSERT_TRUE(Shown());
  // The shared window has to survive this message, since later tests use the same instance.
  SendMessageW(rtp.hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(rtp.lvResult.count(), 1);
  EXPECT_TRUE(IsWindow(rtp.hwnd));
}

TEST_F(AlertWindow, TheHiddenTrayMenuCopy) {
  EXPECT_EQ(GetMenu(rtp.hwnd), nullptr) << "no menu bar";
  int keyboard = 0, processes = 0;
  // These hooks are shared state and refer to locals, so they are reset further down before the
  // test returns.
  otherWindows().ShowKeyboard = [&] { ++keyboard; };
  otherWindows().ShowProcessManager = [&] { ++processes; };
  // MnEx is left out because it ends the program; AlertWindowChild tests it in a process of its
  // own.
  for (UINT id : {rtp.MnCU, rtp.MnSend, rtp.MnDon, rtp.MnV, rtp.MnPM})
    SendMessageW(rtp.hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  EXPECT_EQ(shell.done, (std::vector<std::wstring>{L"page " + std::wstring(kConsultationPage),
                                                    L"page " + std::wstring(kSamplePage),
                                                    L"page " + std::wstring(kDonationPage)}));
  EXPECT_EQ(keyboard, 1);
  EXPECT_EQ(processes, 1);
  otherWindows() = {};
  auto& options = forms::Instance<frmOption>();
  SendMessageW(rtp.hwnd, WM_COMMAND, MAKEWPARAM(rtp.MnCon, 0), 0);
  EXPECT_TRUE(IsWindowVisible(options.hwnd)) << "Configuration opens the options, modeless";
  EXPECT_TRUE(IsWindowEnabled(rtp.hwnd));
  options.Hide();
  const wchar_t* captions[] = {L"Open DELMO &Interface", L"Realtime Protection", L"", L"Configuration", L"Tools",
                               L"", L"Send Sample Virus", L"Donate", L"Contact Us", L"", L"Exit Application"};
  // Eight captions and three separators. A separator has no text, so the zeroed buffer is expected
  // to stay empty for it.
  ASSERT_EQ(GetMenuItemCount(rtp.MnSip.handle()), 11);
  for (int i = 0; i < 11; ++i) {
    wchar_t text[64]{};
    GetMenuStringW(rtp.MnSip.handle(), static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, captions[i]) << i;
  }
}

TEST_F(AlertWindow, ClickingThePictureSwitchesTheAdviceToIndonesianForGood) {
  rtp.OnLocation(FolderWithHit(L"picture", 1, 0));
  ASSERT_TRUE(Shown());
  ASSERT_EQ(rtp.Label3.Caption(), kAdviceEnglish);
  // The click below is made with the mouse and lands on whatever window lies under the pointer, so
  // the alert window is brought forward first.
  SetForegroundWindow(rtp.hwnd);
  RECT r{};
  GetClientRect(rtp.Image1.hwnd, &r);
  delmo::testing::MouseTo(rtp.Image1.hwnd, POINT{r.right / 2, r.bottom / 2});
  delmo::testing::MouseClick();
  // Mouse input arrives through the message queue some time after the call. The loop pumps until
  // the caption changes, and after 50 rounds gives up so that a lost click fails the check and
  // does not hang.
  for (int i = 0; i < 50 && rtp.Label3.Caption() == kAdviceEnglish; ++i) delmo::testing::PumpUntilIdle(10, 100);
  EXPECT_EQ(rtp.Label3.Caption(), kAdviceIndonesian);
  Click(rtp.tkbutton1);  // hidden and emptied; the advice stays Indonesian
  rtp.OnLocation(L"");
  rtp.OnLocation(FolderWithHit(L"picture again", 1, 0));
  EXPECT_EQ(rtp.Label3.Caption(), kAdviceIndonesian);
}

TEST_F(AlertWindow, SmallMembers) {
  // The bucket is the value of the first character as an upper-case hex digit: "1A" gives 1 and
  // "F0" gives 15. Lower case, other letters and an empty code give 0, the same as a code that
  // starts with "0".
  const std::pair<const wchar_t*, int> buckets[] = {{L"1A", 1}, {L"9", 9}, {L"A", 10}, {L"F0", 15},
                                                    {L"a", 0},  {L"0", 0}, {L"G", 0},  {L"", 0}};
  for (const auto& [code, bucket] : buckets) EXPECT_EQ(frmRTP::SelectDB(code), bucket) << code;
  const std::wstring file = dir / L"f.txt";
  ASSERT_TRUE(delmo::testing::WriteFileBytes(file, "x"));
  // Three answers: 1 for a folder, 0 for a file, -1 for a path where nothing exists.
  EXPECT_EQ(frmRTP::file_isFolder(dir.path()), 1);
  EXPECT_EQ(frmRTP::file_isFolder(file), 0);
  EXPECT_EQ(frmRTP::file_isFolder(dir / L"gone"), -1);
}

}  // namespace
}  // namespace delmo::app
