/*
 * Runs the real-time alert window and the folder scans behind it. The watch reports a location to
 * OnLocation, which writes it into lblrtp1; the label's Change handler scans that folder, and
 * locations arriving during a scan wait in waiting_. ScanOpenedFolder stops at the first signature
 * hit, adds a row to lvResult and shows the window, whose buttons then work on the rows. Load
 * creates watch_, so it must run before the watch is used.
 */
#include "app/rtp/frm_rtp.h"

#include "app/activity.h"
#include "app/fixer.h"
#include "app/frm_main.h"
#include "app/frm_option.h"
#include "app/result_list_setup.h"
#include "app/row_icons.h"
#include "app/rtp/com_shell_windows.h"
#include "app/rtp/opened_folder.h"
#include "app/shell_launch.h"
#include "engine/file_helpers.h"
#include "forms/app.h"
#include "forms/property_bag.h"
#include "forms/speaker.h"
#include "resources/resource_ids.h"

namespace delmo::app {

namespace {

constexpr wchar_t kCaption[] = L"DELMO RealTime-Protection : Virus Detection !";
constexpr wchar_t kAdviceEnglish[] =
    L"DELMO-RTP Detecting a virus or some of the folders that you open, We Suggest to remove the "
    L"virus thanks.";
constexpr wchar_t kAdviceIndonesian[] =
    L"DELMO-RTP Mendeteksi sebuah atau beberapa virus pada folder yang anda buka,Kami Anjurkan "
    L"untuk menghapus Virus tersebut terimakasih.";
constexpr int kWidth = 860;  // the four result columns side by side
constexpr int kHeight = 420;
constexpr int kMargin = 10;
constexpr int kButtonHeight = 28;
constexpr COLORREF kRed = 0x0000FF;

// The watch set takes a copy of this at Load, so a replacement counts from the next load. The
// scanner below is looked up for each file, so a replacement there counts from the next file.
rtp::ShellWindowsFactory& Factory() {
  static rtp::ShellWindowsFactory factory = rtp::ComShellWindows;
  return factory;
}

frmRTP::FileScanner& Scanner() {
  static frmRTP::FileScanner scanner = engine::ScanFile;
  return scanner;
}

void Run(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

// An empty factory puts the shell's own collection back.
void frmRTP::SetShellWindowsFactory(rtp::ShellWindowsFactory factory) {
  Factory() = factory ? std::move(factory) : rtp::ShellWindowsFactory(rtp::ComShellWindows);
}

void frmRTP::SetFileScanner(FileScanner scanner) {
  Scanner() = scanner ? std::move(scanner) : FileScanner(engine::ScanFile);
}

frmRTP& LoadRealTimeProtection() {
  auto& rtp = forms::Instance<frmRTP>();
  rtp.LoadForm();
  return rtp;
}

void frmRTP::ConnectShellWindows() {
  if (connected_ || !watch_) return;
  // Set before the build, so that a call arriving from an event during it returns at once. It says
  // that the build was started, not that the shell answered.
  connected_ = true;
  CompactObject();
}

frmRTP::frmRTP() : Form(kCaption, kWidth, kHeight) {
  // The unload is refused until ExitRequested is set, which is why the Exit Application entry sets
  // it before calling Unload.
  QueryUnload = [this](int) { return !ExitRequested; };
  Load = [this] {
    // The list is set up before the watch exists, because connecting may already report a folder
    // and so add an alert row.
    InitResultList();
    watch_ = std::make_unique<rtp::WatchSet>(
        Factory(),
        [this](int index, LONG_PTR window, const std::wstring& path) { rtp_mode1_FolderChanged(index, window, path); },
        [this](int index, LONG_PTR window) { rtp_mode1_IEClosed(index, window); });
    // Lets a repeated load build its new watch set; otherwise ConnectShellWindows would return
    // early.
    connected_ = false;
    ConnectShellWindows();
  };
}

frmRTP::~frmRTP() {
  // The watch goes first: its handlers call into this form, so they must be gone before the form's
  // own parts are.
  watch_.reset();
  if (picture_) DeleteObject(picture_);
  if (icon_) DestroyIcon(icon_);
}

void frmRTP::CreateControls() {
  // Loaded without LR_SHARED, so the form owns the icon and destroys it in its destructor.
  icon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_DELMO), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  if (icon_) SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  RECT client{};
  GetClientRect(hwnd, &client);
  const int w = client.right - 2 * kMargin;

  Image1.Create(hwnd, kMargin, kMargin, 32, 32);
  picture_ = MakeRowIcon(2);
  Image1.SetPicture(picture_);
  Label1.Create(hwnd, kMargin + 44, kMargin, 220, 20, L"Virus Detected !");
  Label1.SetForeColor(kRed);
  Label2.Create(hwnd, kMargin + 44, kMargin + 20, 220, 18, L"Virus");
  Label3.Create(hwnd, kMargin, kMargin + 44, w, 36, kAdviceEnglish);

  const int listTop = kMargin + 86;
  const int buttonsTop = client.bottom - kMargin - kButtonHeight;
  // The 26 leaves a strip for lblrtp1 between list and buttons. With a client height of 380, the
  // buttons start at 342, the list runs from 96 to 316 and the label from 320 to 338.
  lvResult.Create(hwnd, kMargin, listTop, w, buttonsTop - listTop - 26);
  lvResult.ReadProperties(forms::PropertyBag{});
  lvFix.Create(hwnd, kMargin, listTop, 40, 40);
  lvFix.ReadProperties(forms::PropertyBag{});
  lvFix.SetVisible(false);
  lblrtp1.Create(hwnd, kMargin, buttonsTop - 22, w, 18, L"");
  lblrtp1.SetVisible(false);

  // Five buttons share the width with four gaps of 8. For w = 820 each is (820 - 32) / 5 = 157
  // wide, and the 3 pixels left over stay at the right.
  const int bw = (w - 4 * 8) / 5;
  int x = kMargin;
  for (auto [button, caption] : {std::pair{&Command1, L"FIX"}, {&Command2, L"FIX All"},
                                 {&Command3, L"Properties.."}, {&Command4, L"Explore"},
                                 {&tkbutton1, L"E&xit"}}) {
    button->Create(hwnd, x, buttonsTop, bw, kButtonHeight, caption);
    x += bw + 8;
  }
  BuildMenu();
  WireCommands();
}

void frmRTP::BuildMenu() {
  // Never popped up: the top entry is hidden, so the window has no menu bar.
  MnOp = MnSip.Add(L"Open DELMO &Interface", [] { forms::Instance<frmMain>().Show(); });
  MnRTP2 = MnRTP.Add(L"Enable RTP", [] { forms::Instance<frmMain>().SetRtpLabel(true); });
  MnRTP3 = MnRTP.Add(L"Disable RTP", [] { forms::Instance<frmMain>().SetRtpLabel(false); });
  MnSip.Add(L"Realtime Protection", nullptr, &MnRTP);
  MnSip.AddSeparator();
  MnCon = MnSip.Add(L"Configuration", [] { forms::Instance<frmOption>().Show(); });
  // The hook is looked up when the entry is chosen, so one set after the menu was built still
  // works and an unset one does nothing.
  MnPM = MnT.Add(L"Process Manager", [] { Run(otherWindows().ShowProcessManager); });
  MnV = MnT.Add(L"Virtual Keyboard", [] { Run(otherWindows().ShowKeyboard); });
  MnSip.Add(L"Tools", nullptr, &MnT);
  MnSip.AddSeparator();
  MnSend = MnSip.Add(L"Send Sample Virus", [this] { shell().OpenPage(hwnd, kSamplePage); });
  MnDon = MnSip.Add(L"Donate", [this] { shell().OpenPage(hwnd, kDonationPage); });
  MnCU = MnSip.Add(L"Contact Us", [this] { shell().OpenPage(hwnd, kConsultationPage); });
  MnSip.AddSeparator();
  MnEx = MnSip.Add(L"Exit Application", [this] {
    ExitRequested = true;
    Unload();
    forms::App::End(0);  // removes the tray icon, then ends even from inside a scan
  });
}

void frmRTP::WireCommands() {
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  tkbutton1.Click = [this] { tkbutton1_Click(); };
  Image1.Click = [this] { Image1_Click(); };
  // The label carries each reported location; a new text starts a scan.
  lblrtp1.Change = [this] {
    // Taken and cleared at once, so a report that comes in during the scan cannot inherit this
    // window's handle.
    const LONG_PTR window = std::exchange(reporter_, 0);
    const std::wstring path = lblrtp1.Caption();
    // A report made while a scan yields arrives here nested. It is only queued, and the outer
    // call's loop below scans it.
    if (scanning_) {
      KeepForLater(window, path);
      return;
    }
    scanning_ = true;
    // Inside a scan or fix of the main window that one's state stands; otherwise this scan's
    // own keeps the commands from starting inside it.
    const bool alone = CurrentActivity() == Activity::Idle;
    if (alone) SetActivity(Activity::AlertScan);
    ScanLocation(window, path);
    while (!waiting_.empty()) {
      // Moved out and erased before its scan starts, because reports during that scan add to and
      // erase from waiting_.
      const Location next = std::move(waiting_.front());
      waiting_.erase(waiting_.begin());
      ScanLocation(next.window, next.path);
    }
    if (alone) SetActivity(Activity::Idle);
    scanning_ = false;
  };
}

void frmRTP::ScanLocation(LONG_PTR window, const std::wstring& path) {
  scanned_ = {window, path};
  movedOn_ = false;
  ScanOpenedFolder(path);
  // Cleared so that later reports are not compared with a scan that has ended.
  scanned_ = {};
}

void frmRTP::KeepForLater(LONG_PTR window, const std::wstring& path) {
  // Of a known window only its newest location counts; locations of no known window all do.
  std::erase_if(waiting_, [&](const Location& l) { return l.window == window && (window != 0 || l.path == path); });
  if (window != 0 && window == scanned_.window) {
    // If window 7 goes from A to B during the scan of A, the flag stops that scan and B is queued.
    // If it returns to A before the flag is seen, B has just been erased above and the scan goes
    // on.
    movedOn_ = path != scanned_.path;
    if (!movedOn_) return;  // back on the folder being scanned
  }
  waiting_.push_back({window, path});
}

void frmRTP::InitResultList() { SetUpResultList(lvResult, kFileResultColumns); }

void frmRTP::OnLocation(const std::wstring& path, LONG_PTR window) {
  // The Change handler takes no arguments, so the handle travels in this member. It is cleared
  // afterwards because an unchanged text starts no scan and would leave the handle for a later
  // change.
  reporter_ = window;
  lblrtp1.SetCaption(path);
  reporter_ = 0;
}
void frmRTP::rtp_mode1_FolderChanged(int, LONG_PTR window, const std::wstring& path) { OnLocation(path, window); }
// The text also replaces the last folder in the label, so the same folder opened again counts as
// new and is scanned again.
void frmRTP::rtp_mode1_IEClosed(int, LONG_PTR window) { OnLocation(L"Closed-IE", window); }

void frmRTP::ScanOpenedFolder(const std::wstring& path) {
  const auto files = rtp::OpenedFolderFiles(path);
  if (!files) return;  // not a folder: a web address, "Closed-IE", a file, a folder gone
  auto& surface = engine::Surface();
  for (const std::wstring& file : *files) {
    surface.YieldPoint();
    // Tested right after the yield, since the events that set the flag can run inside it.
    if (movedOn_) return;  // its window shows another location now
    // The scan opens, reads and closes the file itself; nothing is left open for us to close.
    const engine::ScanFileResult result = Scanner()(file);
    if (!result.signatureHit) {
      surface.YieldPoint();
      continue;
    }
    // RtpStatus must be settled before AlertRow, which copies it into the row and picks the icon
    // by it. With the option at 0 the file is still there.
    if (surface.Option(engine::ScanOption::ck2) == 0) {
      RtpStatus = L"Not-Deleted";
    } else {
      // The scan's automatic delete went through the handle it read the file with; a delete
      // by the path again could reach a file put there since.
      RtpStatus = engine::DeleteResultText(file);
    }
    Show();
    AlertRow(file, result.size, result.rowKey);
    // The scan counted this file already.
    surface.Beep(1500, 80);
    surface.Beep(3000, 80);
    Speak(L"Virus Detect !");
    return;
  }
}

void frmRTP::AlertRow(const std::wstring& path, std::int64_t size, const std::wstring& key) {
  // The count before the add is the new row's index: with 3 rows present, the new one is row 3.
  const int32_t n = lvResult.count();
  lvResult.ItemAdd(n, key, L"Virus Detection !", 2, 0);
  lvResult.SubItemsAdd(n, 1, path);
  lvResult.SubItemsAdd(n, 2, engine::SizeText(size, L" B"));
  lvResult.SubItemsAdd(n, 3, RtpStatus);
  // The comparison needs the exact status text; any other status keeps icon 2.
  if (RtpStatus == L"Deleted") lvResult.ItemIcon(n, 7);
}

void frmRTP::Speak(const std::wstring& text) { forms::speaker().Speak(text); }

void frmRTP::FixCheckedItems() {
  FixerView view;
  view.owner = hwnd;
  // The app:: prefix reaches the free function, which this member's name would otherwise hide.
  app::FixCheckedItems(lvResult, FixMode::Alert, view);
}

void frmRTP::Command1_Click() { FixCheckedItems(); }

void frmRTP::Command2_Click() {
  // Returning before CheckAll also leaves the user's ticks as they were.
  if (CurrentActivity() != Activity::Idle) return;  // a scan or fix is running: rows are kept
  lvResult.CheckAll();
  FixerView view;
  view.owner = hwnd;
  const FixCounts counts = app::FixCheckedItems(lvResult, FixMode::Alert, view);
  // The loop below walks covered from its end, so with ascending indexes a removal does not shift
  // those still to go. For rows 0, 1 and 2 of 4, it removes 2, 1, 0, and the old row 3 stays as
  // row 0.
  if (!counts.ran) return;
  // Only the rows the run went over go: a finding reported meanwhile stays, and so does the
  // window with it.
  for (auto row = counts.covered.rbegin(); row != counts.covered.rend(); ++row)
    if (*row < lvResult.count()) lvResult.ItemRemove(static_cast<int32_t>(*row));
  if (lvResult.count() == 0) Hide();
}

// Gives the first selected row, or 0 when none is selected. Callers check for an empty list first,
// where 0 would be no row.
int frmRTP::SelectedRow() {
  for (int32_t i = 0; i < lvResult.count(); ++i)
    if (lvResult.ItemSelected(i)) return i;
  return 0;
}

void frmRTP::Command3_Click() {
  if (lvResult.count() == 0) return;
  shell().ShowProperties(hwnd, lvResult.SubItemText(SelectedRow(), 1));
}

void frmRTP::Command4_Click() {
  if (lvResult.count() == 0) return;
  if (const auto folder = engine::GetParentFolder(lvResult.SubItemText(SelectedRow(), 1)))
    shell().Run(ExplorerCommand(*folder));
}

void frmRTP::tkbutton1_Click() {
  lvResult.ClearList();
  // Only hidden: the watch keeps running, and the next hit shows the window again.
  Hide();
}

void frmRTP::Image1_Click() { Label3.SetCaption(kAdviceIndonesian); }

// "C3" gives 12 and "7F" gives 7; a lowercase "c3", a leading "0" and an empty text give 0.
int frmRTP::SelectDB(const std::wstring& ceksum) {
  if (ceksum.empty()) return 0;
  const wchar_t c = ceksum[0];
  if (c >= L'1' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return 0;
}

// The result is no plain yes or no: -1 would pass as true in a bare condition.
int frmRTP::file_isFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

}  // namespace delmo::app
