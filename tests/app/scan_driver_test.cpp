// Scan targets, the stage table, Stop in the middle of a walk.
#include <gtest/gtest.h>

#include "app/frm_finish.h"
#include "app/main_surface.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "forms/clock.h"
#include "tests/engine/core/detection_bytes.h"
#include "tests/app/app_fixture.h"
#include "tests/app/program_driver.h"
#include "tests/support/held_by_another_program.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"
#include "tests/support/removable_drive.h"
#include "tests/support/scripted_folder_browser.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::testing {
namespace {

using engine::ScanOption;

void SetOptions(int ck5, int ck4, int ck2) {
  Options().ck5.SetValue(ck5);
  Options().ck4.SetValue(ck4);
  Options().ck2.SetValue(ck2);
}

void Click(CommandButton& b) { SendMessageW(b.hwnd, BM_CLICK, 0, 0); }

TEST(ScanStagesTable, OptionsChooseTheStagesTheirArgumentsTextsAndPauses) {
  frmMain& m = Main();
  struct Case {
    int ck5, ck4, ck2;
    std::vector<std::wstring> calls;
  };
  const std::wstring root = L"Status : Scan Root ! | roots";
  const std::wstring shortcut = L"Status : Scan File ! | shortcut C:\\";
  const std::wstring folder = L"Status : Scan File ! | folder C:\\target";
  const Case cases[] = {
      {0, 0, 0, {root, shortcut, folder}},
      {1, 0, 0, {L"Status : Scan Registry ! | registry fix=0 useless=0", L"Status : Scan Registry ! | pause 300",
                 root, shortcut, folder}},
      {1, 0, 1, {L"Status : Scan Registry ! | registry fix=1 useless=0", L"Status : Scan Registry ! | pause 300",
                 root, shortcut, folder}},
      // A stored 2 is neither on nor off for the stage tests: no registry fix, stage off.
      {2, 2, 2, {root, shortcut, folder}},
      {0, 1, 0, {L"Status : Scan Service ! | services delete=1", L"Status : Scan Service ! | pause 300",
                 L"Status : Scan Startup ! | startup folders=1 box=ck2", L"Status : Scan Startup ! | pause 300",
                 L"Status : Scan Process ! | processes modules=0", L"Status : Scan Process ! | pause 300",
                 L"Status : Scan Module ! | processes modules=1", root, shortcut, folder}},
  };
  for (const Case& c : cases) {
    ClearRecords();
    SetOptions(c.ck5, c.ck4, c.ck2);
    m.lstScan.ClearList();
    m.lstScan.ItemAdd(0, L"", L"C:\\target\\*.*", 0, 0);
    Click(m.Command1);
    EXPECT_EQ(Fakes().stages.calls, c.calls) << c.ck5 << c.ck4 << c.ck2;
    EXPECT_EQ(Fakes().prompts.Count(L"Scan Finished"), 1);
    EXPECT_EQ(Fakes().speaker.said, std::vector<std::wstring>{L"Scan Finished,"});
    EXPECT_EQ(m.Command1.Caption(), L"Start S&can");
    EXPECT_EQ(CurrentActivity(), Activity::Idle);
  }
  SetOptions(1, 0, 0);
}

TEST(ScanStagesTable, NoTargetsRunsNothing) {
  frmMain& m = Main();
  ClearRecords();
  m.lstScan.ClearList();
  m.Command6.SetEnabled(true);
  Click(m.Command1);
  EXPECT_TRUE(Fakes().stages.calls.empty());
  EXPECT_FALSE(m.Command6.Enabled());
  EXPECT_TRUE(Fakes().prompts.asked.empty());
}

TEST(ScanTargets, FullRemovableAndCustom) {
  frmMain& m = Main();
  ClearRecords();
  Click(m.Command13);  // "&Scan" shows the targets, as a user reaches them
  Click(m.tkbutton6);
  EXPECT_EQ(m.ScanTargets(), std::vector<std::wstring>{L"C:\\windows\\*.*"});
  EXPECT_EQ(m.VisiblePanel(), &m.xFrame);

  // The removable drive of this test program (E:), root doubled as it always was.
  ASSERT_TRUE(delmo::testing::RemovableDriveRoot().has_value());
  m.ShowPanel(m.Picture3);
  Click(m.Command10);
  EXPECT_EQ(m.ScanTargets(), std::vector<std::wstring>{L"E:\\\\*.*"});
  EXPECT_EQ(m.VisiblePanel(), &m.xFrame);
  EXPECT_EQ(m.AddScanPaths(L",E:\\,F:\\"), 3);  // E: is listed already
  EXPECT_EQ(m.ScanTargets(), (std::vector<std::wstring>{L"E:\\\\*.*", L"F:\\\\*.*"}));

  struct Case {
    std::optional<std::wstring> picked;
    std::vector<std::wstring> targets;
    controls::GFXFrameX* panel;
  };
  const std::wstring dir = ScratchWindows();
  for (const Case& c : {Case{dir, {dir + L"\\*.*"}, &m.xFrame}, Case{L"", {}, &m.Picture3},
                        Case{std::nullopt, {}, &m.Picture3}}) {
    ClearRecords();
    m.ShowPanel(m.Picture3);
    delmo::testing::ScriptedFolderBrowser browser;  // the main window's own picker answers
    browser.answers = {c.picked};
    Click(m.cmdAdd);
    EXPECT_EQ(m.ScanTargets(), c.targets);
    EXPECT_EQ(m.VisiblePanel(), c.panel);
    ASSERT_EQ(browser.shown.size(), 1u);
    EXPECT_EQ(browser.shown[0].message, L"Select a path : ");
    EXPECT_EQ(browser.shown[0].flags, static_cast<UINT>(m.UniDialog1.FolderFlags()));
    if (c.picked && !c.picked->empty()) {
      EXPECT_EQ(m.UniDialog1.FolderPath(), *c.picked);
    }
  }
}

void AddResultRow(controls::ucHyperListNG& list, const std::wstring& name) {
  const auto row = static_cast<int32_t>(list.count());
  list.ItemAdd(row, L"", name, 2, 0);
  list.SubItemsAdd(row, 1, L"C:\\nowhere\\" + name);
}

// What the start of a scan clears and the end enables, seen from inside a stage and after it.
TEST(ScanStartAndEnd, StartClearsTheListsAndTheFoundCounterEndEnablesCheckAll) {
  frmMain& m = Main();
  struct Case {
    int ck2;
    bool finds;
    bool check_all_enabled;
  };
  // Auto fix on (1) leaves nothing to tick; a stored 2 is not "on".
  for (const Case c : {Case{0, true, true}, Case{2, true, true}, Case{1, true, false}, Case{0, false, false}}) {
    SCOPED_TRACE(std::to_string(c.ck2) + (c.finds ? " finds" : " finds nothing"));
    ClearRecords();
    SetOptions(0, 1, c.ck2);
    AddResultRow(m.lvResult, L"Stale.File");
    AddResultRow(m.lvReg, L"Stale.Registry");
    m.lblThreat.Caption(L"Virus Found : 9 file(s)");
    m.ckALL.SetEnabled(true);
    m.Check1.SetEnabled(true);
    long files_at_stage = -1, registry_at_stage = -1;
    std::wstring threat_at_stage;
    bool boxes_enabled_at_stage = true;
    Fakes().stages.on_services = [&] {
      files_at_stage = m.lvResult.count();
      registry_at_stage = m.lvReg.count();
      threat_at_stage = m.lblThreat.Caption();
      boxes_enabled_at_stage = m.ckALL.Enabled() || m.Check1.Enabled();
      if (c.finds) AddResultRow(m.lvResult, L"Found.During.Scan");
    };
    m.lstScan.ClearList();
    m.lstScan.ItemAdd(0, L"", L"C:\\target\\*.*", 0, 0);
    Click(m.Command1);
    Fakes().stages.on_services = nullptr;
    EXPECT_EQ(files_at_stage, 0);
    EXPECT_EQ(registry_at_stage, 0);
    EXPECT_EQ(threat_at_stage, L"Virus Found : 0 file(s)");
    EXPECT_FALSE(boxes_enabled_at_stage);
    EXPECT_EQ(m.lvResult.count(), c.finds ? 1 : 0);
    EXPECT_EQ(m.ckALL.Enabled(), c.check_all_enabled);
    EXPECT_EQ(m.Check1.Enabled(), c.check_all_enabled);
  }
  m.lvResult.ClearList();
  SetOptions(1, 0, 0);
}

// A file named as a target of its own is scanned alone; folder targets are walked.
TEST(ScanTargets, AFileTargetIsScannedAloneAFolderTargetIsWalked) {
  frmMain& m = Main();
  ClearRecords();
  SetOptions(0, 0, 0);
  m.lstScan.ClearList();
  m.lstScan.ItemAdd(0, L"", L"C:\\some\\file.exe", 0, 0);
  m.lstScan.ItemAdd(1, L"", L"D:\\folder\\*.*", 0, 0);
  Click(m.Command1);
  EXPECT_EQ(Fakes().stages.calls,
            (std::vector<std::wstring>{L"Status : Scan Root ! | roots", L"Status : Scan File ! | shortcut C:\\",
                                       L"Status : Scan File ! | file C:\\some\\file.exe",
                                       L"Status : Scan File ! | shortcut D:\\",
                                       L"Status : Scan File ! | folder D:\\folder"}));
  SetOptions(1, 0, 0);
}

UINT WINAPI NoRemovableDrive(LPCWSTR root) {
  const UINT type = GetDriveTypeW(root);
  return type == DRIVE_REMOVABLE ? DRIVE_FIXED : type;
}

TEST(ScanTargets, NoRemovableDriveSaysSoAndKeepsTargetsAndPanel) {
  frmMain& m = Main();
  ClearRecords();
  m.lstScan.ClearList();
  m.lstScan.ItemAdd(0, L"", L"C:\\kept\\*.*", 0, 0);
  m.ShowPanel(m.Picture3);
  engine::SetDriveTypeForTest(NoRemovableDrive);
  Click(m.Command10);
  engine::SetDriveTypeForTest(nullptr);
  ASSERT_EQ(Fakes().prompts.asked.size(), 1u);
  EXPECT_EQ(Fakes().prompts.asked[0].text, L"Removable Drive is not available ! ");
  EXPECT_EQ(Fakes().prompts.asked[0].title, L"DELMO");
  EXPECT_EQ(Fakes().prompts.asked[0].flags, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(m.ScanTargets(), std::vector<std::wstring>{L"C:\\kept\\*.*"});
  EXPECT_EQ(m.VisiblePanel(), &m.Picture3);
}

std::wstring ScannedCount() { return L"File Scanned : " + std::to_wstring(engine::FilesScanned) + L" file(s)"; }

// The path in hand and the count are drawn at a person's pace, not per file, and end on the
// walk's last path and final count.
TEST(ScanProgress, PathAndCountAreDrawnAtAPersonsPaceAndEndOnTheFinalValues) {
  frmMain& m = Main();
  ClearRecords();
  SetOptions(0, 0, 0);
  Options().ck1.SetValue(0);  // every file is read, none only counted
  constexpr int kFiles = 1000;
  delmo::testing::TempDir a;
  for (int i = 0; i < kFiles; ++i) delmo::testing::WriteFileBytes(a / (L"f" + std::to_wstring(i) + L".txt"), "x");
  m.lstScan.ClearList();
  m.lstScan.ItemAdd(0, L"", a.path() + L"\\*.*", 0, 0);
  Fakes().stages.real_walk = true;
  int count_draws = 0, path_draws = 0;
  m.lblJum.Change = [&] { ++count_draws; };
  m.lblFile.Change = [&] { ++path_draws; };
  const std::uint64_t start = forms::Milliseconds();
  Click(m.Command1);
  const std::uint64_t took = forms::Milliseconds() - start;
  m.lblJum.Change = nullptr;
  m.lblFile.Change = nullptr;
  EXPECT_EQ(engine::FilesScanned, kFiles);
  EXPECT_EQ(Fakes().stages.walk_paths, kFiles);
  EXPECT_EQ(m.lblJum.Caption(), ScannedCount());
  EXPECT_EQ(m.lblFile.Caption(), Fakes().stages.last_walk_path);
  // One draw per pace that passed, the first one and the end's (stage ends draw what waits).
  const auto most = static_cast<int>(took / kPerFileCaptionPaceMs) + 3;
  EXPECT_LE(count_draws, most) << took << " ms";
  EXPECT_LE(path_draws, most) << took << " ms";
  EXPECT_GE(count_draws, 1);
  SetOptions(1, 0, 0);
  Options().ck1.SetValue(1);
}

TEST(ScanStop, StopMidWalkEndsTheWalkSkipsLaterTargetsAndFinishesOnce) {
  frmMain& m = Main();
  ClearRecords();
  SetOptions(0, 0, 0);
  Options().ck1.SetValue(0);  // every file is read, none only counted
  delmo::testing::TempDir a, b;
  for (int i = 0; i < 1000; ++i) delmo::testing::WriteFileBytes(a / (L"f" + std::to_wstring(i) + L".txt"), "x");
  delmo::testing::WriteFileBytes(b / L"late.txt", "x");
  m.lstScan.ClearList();
  m.lstScan.ItemAdd(0, L"", a.path() + L"\\*.*", 0, 0);
  m.lstScan.ItemAdd(1, L"", b.path() + L"\\*.*", 0, 0);
  Fakes().stages.real_walk = true;
  int unwinding_clicks = 0;
  Fakes().stages.on_walk_path = [&] {
    const int progress = Fakes().stages.walk_paths;
    if (progress == 20) PostMessageW(m.Command1.hwnd, BM_CLICK, 0, 0);
    if (progress > 20 && CurrentActivity() == Activity::Stopping && unwinding_clicks < 3) {
      ++unwinding_clicks;
      PostMessageW(m.Command1.hwnd, BM_CLICK, 0, 0);  // must start nothing
      PostMessageW(m.Command6.hwnd, BM_CLICK, 0, 0);
    }
  };
  Click(m.Command1);
  EXPECT_LT(engine::FilesScanned, 1000);
  EXPECT_GE(engine::FilesScanned, 19);
  // The labels end on the count and the path where the walk stopped, not on an earlier one.
  EXPECT_EQ(m.lblJum.Caption(), ScannedCount());
  EXPECT_EQ(m.lblFile.Caption(), Fakes().stages.last_walk_path);
  const auto& calls = Fakes().stages.calls;
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& s) { return s.find(L"| folder") != s.npos; }), 1);
  EXPECT_EQ(Fakes().prompts.Count(L"Scan Finished"), 1);
  EXPECT_EQ(CurrentActivity(), Activity::Idle);
  EXPECT_TRUE(m.Command1.Enabled());
  EXPECT_EQ(m.Command1.Caption(), L"Start S&can");
  EXPECT_FALSE(m.lblFile.Visible());
  SetOptions(1, 0, 0);
  Options().ck1.SetValue(1);
}

// Stop taken inside a stage (its yields let the click in): no later stage, pause, target or walk
// begins, so with "fix after found" the target's infected file stays; the scan ends once and
// keeps the rows it had. Without a Stop every stage runs and the walk fixes the file.
TEST(ScanStop, AStopTakenInAStageBeginsNothingAfterIt) {
  frmMain& m = Main();
  SetOptions(1, 1, 1);
  Options().ck1.SetValue(0);  // every file is read, none only counted
  delmo::testing::TempDir a;
  const std::wstring infected = a / L"eicar.com";
  m.lstScan.ClearList();
  m.lstScan.ItemAdd(0, L"", a.path() + L"\\*.*", 0, 0);
  const auto run = [&](const std::wstring& stop_in) {
    ClearRecords();
    Fakes().stages.real_walk = true;
    m.lvResult.ClearList();
    EXPECT_TRUE(delmo::testing::WriteFileBytes(infected, std::string(engine::testing::kEicar)));
    Fakes().stages.on_call = [&](const std::wstring& call) {
      if (call != stop_in) return;
      AddResultRow(m.lvResult, L"Found.Before.Stop");
      Click(m.Command1);  // Stop
    };
    Click(m.Command1);
    Fakes().stages.on_call = nullptr;
    EXPECT_EQ(Fakes().prompts.Count(L"Scan Finished"), 1);
    EXPECT_EQ(CurrentActivity(), Activity::Idle);
    EXPECT_EQ(m.Command1.Caption(), L"Start S&can");
    return Fakes().stages.calls;
  };
  const std::vector<std::wstring> all = run(L"");
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all.back(), L"Status : Scan File ! | folder " + a.path());
  EXPECT_EQ(GetFileAttributesW(infected.c_str()), INVALID_FILE_ATTRIBUTES) << "the walk fixed it";
  EXPECT_EQ(engine::FilesScanned, 1);
  for (std::size_t stop = 0; stop + 1 < all.size(); ++stop) {
    if (all[stop].find(L"| pause ") != std::wstring::npos) continue;  // a plain sleep takes no click
    SCOPED_TRACE(all[stop]);
    const std::vector<std::wstring> calls = run(all[stop]);
    EXPECT_EQ(calls, std::vector<std::wstring>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(stop) + 1));
    EXPECT_NE(GetFileAttributesW(infected.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing fixed after the Stop";
    EXPECT_EQ(engine::FilesScanned, 0);
    EXPECT_EQ(m.lvResult.count(), 1) << "the rows found before the Stop stay";
  }
  m.lvResult.ClearList();
  SetOptions(1, 0, 0);
  Options().ck1.SetValue(1);
}

// A file another program holds open without sharing is not read: the Scan panel and the
// end-of-scan box tell how many items were not read, apart from the scanned count; a scan that
// read everything shows no such line.
TEST(ScanNotRead, ThePanelAndTheEndBoxTellWhatCouldNotBeRead) {
  frmMain& m = Main();
  SetOptions(0, 0, 0);
  Options().ck1.SetValue(0);  // every file is read, none only counted
  delmo::testing::TempDir a;
  const std::wstring held = a / L"held.txt";
  ASSERT_TRUE(delmo::testing::WriteFileBytes(held, "held by another program"));
  ASSERT_TRUE(delmo::testing::WriteFileBytes(a / L"plain.txt", "x"));
  for (const bool holding : {true, false}) {
    SCOPED_TRACE(holding ? "a file held" : "nothing held");
    ClearRecords();
    std::optional<delmo::testing::HeldByAnotherProgram> holder;
    if (holding) {
      holder.emplace(held);
      ASSERT_TRUE(holder->held()) << holder->failure();
    }
    m.lstScan.ClearList();
    m.lstScan.ItemAdd(0, L"", a.path() + L"\\*.*", 0, 0);
    Fakes().stages.real_walk = true;
    Click(m.Command1);
    EXPECT_EQ(m.lblJum.Caption(), holding ? L"File Scanned : 1 file(s)" : L"File Scanned : 2 file(s)");
    EXPECT_EQ(m.lblNotRead.Visible(), holding);
    if (holding) {
      EXPECT_EQ(m.lblNotRead.Caption(), L"Not Read : 1 item(s)");
      m.Show();
      m.ShowPanel(m.xFrame);
      delmo::testing::PumpUntilIdle();
      delmo::testing::SaveArtifact(delmo::testing::CaptureClient(m.xFrame.hwnd), "main-scan-panel-not-read");
      m.ShowPanel(m.Picture7);
      m.Hide();
    }
    ASSERT_EQ(Fakes().prompts.asked.size(), 1u);
    EXPECT_EQ(Fakes().prompts.asked[0].text, holding ? L"Scan Finished\r\n\r\nNot Read : 1 item(s)" : L"Scan Finished");
    EXPECT_EQ(Fakes().prompts.asked[0].title, L"Report");
    EXPECT_EQ(Fakes().speaker.said, std::vector<std::wstring>{L"Scan Finished,"});

    // The scan summary takes the line too, in a row of its own inside its frame.
    frmFinish& report = forms::Instance<frmFinish>();
    report.Show();
    EXPECT_EQ(report.Label1.Caption(), m.lblJum.Caption());
    EXPECT_EQ(report.Label7.Visible(), holding);
    if (holding) {
      EXPECT_EQ(report.Label7.Caption(), L"Not Read : 1 item(s)");
      RECT frame{}, line{}, close{}, client{};
      GetWindowRect(report.Frame1.hwnd, &frame);
      GetWindowRect(report.Label7.hwnd, &line);
      GetWindowRect(report.tkbutton1.hwnd, &close);
      EXPECT_TRUE(line.top >= frame.top && line.bottom <= frame.bottom) << "the line is inside the frame";
      EXPECT_GE(close.top, frame.bottom) << "Close is under the frame";
      MapWindowPoints(nullptr, report.hwnd, reinterpret_cast<POINT*>(&close), 2);
      GetClientRect(report.hwnd, &client);
      EXPECT_LE(close.bottom, client.bottom) << "Close is inside the window";
      delmo::testing::PumpUntilIdle();
      delmo::testing::SaveArtifact(delmo::testing::CaptureClient(report.hwnd), "report-not-read");
    }
    SendMessageW(report.hwnd, WM_CLOSE, 0, 0);  // unloads: the next opening starts from the design
  }
  SetOptions(1, 0, 0);
  Options().ck1.SetValue(1);
}

// A program whose signatures are all missing ends every scan saying that no file was checked
// against signatures; with them loaded the same scan finds the EICAR file and ends as ever.
TEST(ScanWithoutSignatures, TheEndBoxSaysNoFileWasCheckedAgainstSignatures) {
  struct SignaturesBack {  // the rest of the program's tests scan with the shipped table
    ~SignaturesBack() { engine::LoadDatabase(); }
  } back;
  frmMain& m = Main();
  SetOptions(0, 0, 0);
  Options().ck1.SetValue(0);  // every file is read
  delmo::testing::TempDir a;
  ASSERT_TRUE(delmo::testing::WriteFileBytes(a / L"eicar.com", kEicar));
  for (const bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "signatures loaded" : "no signature loaded");
    ClearRecords();
    engine::Signatures().Clear();
    if (loaded) engine::LoadDatabase();
    m.lstScan.ClearList();
    m.lstScan.ItemAdd(0, L"", a.path() + L"\\*.*", 0, 0);
    Fakes().stages.real_walk = true;
    Click(m.Command1);
    EXPECT_EQ(m.lblThreat.Caption(), loaded ? L"Virus Found : 1 file(s)" : L"Virus Found : 0 file(s)");
    ASSERT_EQ(Fakes().prompts.asked.size(), 1u);
    EXPECT_EQ(Fakes().prompts.asked[0].text,
              loaded ? L"Scan Finished" : L"Scan Finished\r\n\r\nNo signature loaded : no file was checked against signatures");
    EXPECT_EQ(Fakes().prompts.asked[0].title, L"Report");
  }
  m.lvResult.ClearList();
  SetOptions(1, 0, 0);
  Options().ck1.SetValue(1);
}

TEST(ScanBusy, ElevenButtonsFollowTheScan) {
  frmMain& m = Main();
  std::vector<CommandButton*> eleven{&m.tkbutton13, &m.Command11, &m.Command12, &m.tkbutton9, &m.tkbutton10,
                                     &m.tkbutton11, &m.tkbutton12, &m.cmdRemove, &m.cmdAdd, &m.Command6,
                                     &m.Command8};
  m.SetScanBusy(true);
  for (auto* b : eleven) EXPECT_FALSE(b->Enabled()) << b->Caption();
  for (auto* b : {&m.tkbutton6, &m.Command10, &m.tkbutton2, &m.Command1, &m.Command13}) EXPECT_TRUE(b->Enabled());
  m.SetScanBusy(false);
  for (auto* b : eleven) EXPECT_TRUE(b->Enabled()) << b->Caption();
}

}  // namespace
}  // namespace delmo::app::testing
