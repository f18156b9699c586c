// The main window's controls: a column of panel buttons on the left with the database date
// under it, the active panel on the right. Sizes leave room for captions in Tahoma and in the
// fallback font alike.
#include "app/frm_main.h"

#include <algorithm>

namespace delmo::app {

namespace {
// Sizes are in client pixels and add up across the window: the menu frame takes 8 to 148 and the
// panels start at 156. Changing the margin or the menu width therefore moves every panel as well
// as the buttons.
constexpr int kMargin = 8;
constexpr int kMenuWidth = 140;
constexpr int kButtonHeight = 28;
// COLORREF keeps its bytes as 0x00BBGGRR, so green is the middle byte, and this value would read
// the same in RGB order.
constexpr COLORREF kGreen = 0x00FF00;

// Left-aligned, on the frame's own face.
void PlaceLabel(controls::UniLabel& label, HWND parent, int l, int t, int w, int h, std::wstring_view text) {
  // The height decides the wrapping: rows of 18 or 20 stay on one line, while labels of 34 or 40
  // wrap. A one-line label made taller than 24 starts to wrap.
  label.Create(parent, l, t, w, h);
  label.Alignment(0);
  label.WordWrap(h > 24);
  label.Caption(text);
}

// An empty caption also hides the tab, which is how the menu frame gets a plain border. Caption
// and tab are set before the window is created.
void PlaceFrame(controls::GFXFrameX& frame, HWND parent, int l, int t, int w, int h, std::wstring_view caption) {
  frame.Caption(caption);
  frame.ShowTab(!caption.empty());
  frame.TabWidthOff(8);  // room for the caption's last letter in the fallback font
  frame.Create(parent, l, t, w, h);
}
}  // namespace

// For fixed labels that no other code has to name. texts_ owns them through pointers, so the
// returned reference stays valid when the vector grows. The parent frame must already have its
// window, because its hwnd is used here.
controls::UniLabel& frmMain::Text(controls::GFXFrameX& parent, int l, int t, int w, int h, const wchar_t* text) {
  texts_.push_back(std::make_unique<controls::UniLabel>());
  PlaceLabel(*texts_.back(), parent.hwnd, l, t, w, h, text);
  return *texts_.back();
}

// Builds only the menu column and Home; the other panels wait for MakePanel. In a client area of
// 700 by 500 a panel starts at 156, is 700 - 156 - 8 = 536 wide and 500 - 16 = 484 high.
// WireCommands runs while the controls of the later panels have no window yet.
void frmMain::CreateControls() {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int panelLeft = kMargin * 2 + kMenuWidth;
  const int panelWidth = client.right - panelLeft - kMargin;
  const int panelHeight = client.bottom - 2 * kMargin;

  PlaceFrame(fraMenu, hwnd, kMargin, kMargin, kMenuWidth, panelHeight, L"");
  LayoutMenu();

  // Kept in members because the other panels are laid out after this method has returned. They
  // must be set before the first MakePanel, which sizes the frame from them.
  panelLeft_ = panelLeft;
  panelWidth_ = panelWidth;
  panelHeight_ = panelHeight;
  // The scanners' lists and labels are on the Scan panel: a start-up row makes it.
  surface_ = std::make_unique<MainSurface>(lvResult, lvReg, lblThreat, lblJum, lblReg, lblNotRead, lblFile,
                                           [this] { MakePanel(xFrame); });
  // MakePanel leaves each new panel hidden, so Home has to be shown explicitly.
  MakePanel(Picture7);
  Picture7.SetVisible(true);

  UniDialog1.Create(hwnd);
  UniDialog1.FolderSelect = [this](const std::wstring& path) { FolderSelect(path); };

  BuildTrayMenu();
  WireCommands();
}

// A panel is recognised by its address, so callers must pass the form's own member.
bool frmMain::PanelMade(const controls::GFXFrameX& panel) const {
  return std::find(madePanels_.begin(), madePanels_.end(), &panel) != madePanels_.end();
}

// Called by MakePanel once the frame has its window, since the controls are created as its
// children. Each panel must come here only once, or its controls would be created again.
void frmMain::LayoutPanel(const controls::GFXFrameX& panel) {
  const int w = panelWidth_, h = panelHeight_;
  if (&panel == &Picture7) {
    LayoutHome(w, h);
  } else if (&panel == &xFrame) {
    LayoutScan(w, h);
    // SetScanBusy stores its last state in scanBusy_; a button created afterwards has to take that
    // state over here.
    cmdRemove.SetEnabled(!scanBusy_);
    // The lists get their columns before the surface is told that the panel exists, so it finds
    // them ready for rows.
    SetUpScanLists();
    surface_->PanelMade();
  } else if (&panel == &Picture3) {
    LayoutTargets(w, h);
    cmdAdd.SetEnabled(!scanBusy_);  // a scan may have started before the panel was made
  } else if (&panel == &Picture2) {
    LayoutDatabase(w, h);
  } else if (&panel == &Picture4) {
    LayoutAbout(w, h);
  } else if (&panel == &Picture6) {
    LayoutTools(w, h);
  }
}

// Can be called freely: it does nothing before the form has a window or when the panel is already
// made. ScanList relies on this and calls it on each use.
void frmMain::MakePanel(controls::GFXFrameX& panel) {
  if (!hwnd || PanelMade(panel)) return;
  const wchar_t* caption = nullptr;
  for (const auto& [frame, text] : {std::pair{&Picture7, L"Home"}, {&Picture3, L"Scan Options"}, {&xFrame, L"Scan"},
                                    {&Picture2, L"Database"}, {&Picture4, L"About"}, {&Picture6, L"Tools"}})
    if (frame == &panel) caption = text;
  // A frame that is not one of the six panels, such as fraMenu, finds no caption and is left
  // alone.
  if (!caption) return;
  // Made hidden, so its controls are not drawn one by one; ShowPanel shows it.
  PlaceFrame(panel, hwnd, panelLeft_, kMargin, panelWidth_, panelHeight_, caption);
  panel.SetVisible(false);
  // Recorded before the layout runs, so a call for the same panel from inside LayoutPanel returns
  // at once instead of creating it twice.
  madePanels_.push_back(&panel);
  LayoutPanel(panel);
}

// Each button takes 36 pixels, so the seven end with y at 268 and the database heading lands at
// 280. The last label ends at 354. The bottom pair starts 36 above the frame's lower edge, so the
// frame needs a client height of at least 390 to keep them apart.
void frmMain::LayoutMenu() {
  const int w = kMenuWidth - 2 * kMargin;
  int y = 16;
  for (auto [button, caption] :
       {std::pair{&Command13, L"&Scan"}, {&Command3, L"Data&base"}, {&Command4, L"A&bout"},
        {&Command7, L"To&ols"}, {&Command2, L"&Options"}, {&tkbutton1, L"&Quarantine"},
        {&tkbutton13, L"Up&date"}}) {
    button->Create(fraMenu.hwnd, kMargin, y, w, kButtonHeight, caption);
    y += kButtonHeight + 8;
  }
  tkbutton1.SetMode(1);  // keeps a value: shows pressed while the quarantine window is open
  y += 12;
  Text(fraMenu, kMargin, y, w, 18, L"Database Information :");
  PlaceLabel(lblSigB, fraMenu.hwnd, kMargin, y + 20, w, 18, L"");
  PlaceLabel(lblSigBc, fraMenu.hwnd, kMargin, y + 40, w, 34, L"");
  RECT rc{};
  GetClientRect(fraMenu.hwnd, &rc);
  // With w = 124 each half is 58: the buttons cover 8 to 66 and 74 to 132, which leaves the usual
  // margin on the right.
  const int half = (w - 8) / 2;
  tkbutton8.Create(fraMenu.hwnd, kMargin, rc.bottom - kMargin - kButtonHeight, half, kButtonHeight, L"-");
  tkbutton7.Create(fraMenu.hwnd, kMargin + half + 8, rc.bottom - kMargin - kButtonHeight, half,
                   kButtonHeight, L"X");
}

void frmMain::LayoutHome(int w, int) {
  Text(Picture7, 16, 28, w - 32, 20, L"DELMO Antivirus protects this computer in real time.");
  Text(Picture7, 16, 60, 90, 20, L"Status :");
  PlaceLabel(Label46, Picture7.hwnd, 110, 60, 200, 20, L"Active");
  Label46.ForeColor(kGreen);
  Text(Picture7, 16, 100, w - 32, 20, L"- Signature and heuristic scan of drives and folders");
  Text(Picture7, 16, 122, w - 32, 20, L"- Processes, services, start-up entries and the registry");
  Text(Picture7, 16, 144, w - 32, 20, L"- Quarantine that keeps what it takes away");
  Text(Picture7, 16, 166, w - 32, 20, L"- Real-time watch of the folders Explorer shows");
  tkbutton15.Create(Picture7.hwnd, 16, 204, 150, kButtonHeight, L"Scan Now >>");
}

// Rows are 44 apart, at 30, 74 and 118; y ends at 162, so the result button sits at 172, set off
// from the three scans.
void frmMain::LayoutTargets(int w, int) {
  int y = 30;
  for (auto [button, caption, note] :
       {std::tuple{&tkbutton6, L"Full / System Scan", L"The Windows folder, with the system areas."},
        std::tuple{&Command10, L"Removable Scan", L"Every removable drive (flash disks)."},
        std::tuple{&cmdAdd, L"Custom Scan", L"A folder of your choice."}}) {
    button->Create(Picture3.hwnd, 16, y, 170, kButtonHeight, caption);
    Text(Picture3, 200, y + 5, w - 216, 20, note);
    y += kButtonHeight + 16;
  }
  tkbutton2.Create(Picture3.hwnd, 16, y + 10, 170, kButtonHeight, L"View Result >>");
}

// Works down from the counters and up from the bottom edge; the result lists take what is left.
// The counters end at y = 102, the buttons start at 106, the tabs at 164 and the lists at 190.
// With h = 484 the tools start at 444 and the lists are 444 - 190 - 12 = 242 high. Below a width
// of 512 the two buttons beside the status line would overlap.
void frmMain::LayoutScan(int w, int h) {
  // The counters, a row each; the last row (Not Read) shows once a scan meets something it
  // cannot read. The target list beside them is as tall.
  int y = 22;
  for (auto [label, text] : {std::pair{&lblJum, L"File Scanned : 0 file(s)"}, {&lblThreat, L"Virus Found : 0 file(s)"},
                             {&lblReg, L"Registry Found : 0 file(s)"}, {&lblNotRead, L"Not Read : 0 item(s)"}}) {
    PlaceLabel(*label, xFrame.hwnd, 12, y, 240, 18, text);
    y += 20;
  }
  lblNotRead.SetVisible(false);
  lstScan.Create(xFrame.hwnd, 260, 20, w - 272, y - 20);
  lstScan.ReadProperties(forms::PropertyBag{});
  const int buttonTop = y + 4;
  PlaceLabel(lblStatus, xFrame.hwnd, 12, buttonTop + 4, 240, 18, L"Status : [Ready]");
  Command1.Create(xFrame.hwnd, 260, buttonTop, 130, kButtonHeight, L"Start S&can");
  cmdRemove.Create(xFrame.hwnd, w - 12 - 110, buttonTop, 110, kButtonHeight, L"<< Back");
  PlaceLabel(lblFile, xFrame.hwnd, 12, buttonTop + 34, w - 24, 18, L"");
  lblFile.SetVisible(false);

  const int tabTop = buttonTop + 58;
  const int toolsTop = h - 12 - kButtonHeight;
  tabResults.Create(xFrame.hwnd, 8, tabTop, w - 16, toolsTop - tabTop - 6);
  const int listTop = tabTop + 26;
  const int listHeight = toolsTop - listTop - 12;
  // Both lists take the same rectangle; the tab strip decides which one is seen.
  for (auto* list : {&lvResult, &lvReg}) {
    list->Create(xFrame.hwnd, 14, listTop, w - 28, listHeight);
    list->ReadProperties(forms::PropertyBag{});
  }
  // Malware tab, then the registry tab, each with the same row of tools.
  const int toolW[] = {90, 90, 70, 80, 90};
  // toolW[0] is the check box and the buttons use the entries after it, hence i + 1. The row runs
  // from x = 14 to 458.
  auto row = [&](forms::CheckBox& check, CommandButton& fixSel, CommandButton& fixAll,
                 CommandButton& explore, CommandButton& props) {
    int x = 14;
    check.Create(xFrame.hwnd, x, toolsTop + 4, toolW[0], 20, L"Check ALL");
    x += toolW[0] + 6;
    CommandButton* buttons[] = {&fixSel, &fixAll, &explore, &props};
    const wchar_t* captions[] = {L"FIX Selected", L"FIX All", L"Explore..", L"Properties.."};
    for (int i = 0; i < 4; ++i) {
      buttons[i]->Create(xFrame.hwnd, x, toolsTop, toolW[i + 1], kButtonHeight, captions[i]);
      // There is nothing to fix yet. SetScanBusy(false) enables these buttons when a scan ends.
      buttons[i]->SetEnabled(false);
      x += toolW[i + 1] + 6;
    }
    check.SetEnabled(false);
  };
  row(ckALL, Command11, Command6, Command8, Command12);
  row(Check1, tkbutton11, tkbutton12, tkbutton9, tkbutton10);
  // The two tool rows share the same coordinates, so a control added to a row must also be named
  // in its tab's group.
  tabResults.AddTab(L"Malware", {&lvResult, &ckALL, &Command11, &Command6, &Command8, &Command12});
  tabResults.AddTab(L"Registry", {&lvReg, &Check1, &tkbutton11, &tkbutton12, &tkbutton9, &tkbutton10});
}

// Needs the list windows from LayoutScan. The target list has a single wide column without a
// header, and its text is the target itself: ScanTargets and IsScanPathListed read it back.
void frmMain::SetUpScanLists() {
  lstScan.ListMode(0);
  lstScan.ColumnAdd(0, L"Path", 1000, 0, 0, -1);
  lstScan.HeaderHide(true);
  lstScan.UseUnicode(true);
  InitResultList();
  InitRegistryList();
}

// The 36 is three gaps of 12. With w = 536 each frame is 250 wide, at 12 to 262 and 274 to 524.
void frmMain::LayoutDatabase(int w, int h) {
  const int half = (w - 36) / 2;
  PlaceFrame(fraExternal, Picture2.hwnd, 12, 24, half, h - 40, L"External Database");
  PlaceFrame(fraInternal, Picture2.hwnd, 24 + half, 24, half, h - 40, L"Internal Database");
  lstVirus.Create(fraExternal.hwnd, 8, 20, half - 16, h - 72);
  lstInternal.Create(fraInternal.hwnd, 8, 20, half - 16, h - 72);
  // Display text only; the total in the last line is typed in, so a change to the names means
  // changing it too.
  for (const wchar_t* line : {L"[Internal Database]", L"01 - W32/Kikuk [vbs]", L"02 - W32/Sality [exe]",
                              L"03 - Delp.Shortcut", L"04 - FannyBMP", L"05 - YuyunVBS",
                              L"06 - BadScript", L"[Total 6 Virus Internal Detect]!"})
    lstInternal.AddItem(line);
}

// The revision is also written in kMainCaption, so the two have to be changed together.
void frmMain::LayoutAbout(int w, int) {
  Text(Picture4, 16, 28, w - 32, 20, L"DELMO Antivirus Rev.1.1");
  Text(Picture4, 16, 52, w - 32, 20, L"A small antivirus for home computers.");
  Text(Picture4, 16, 76, w - 32, 40,
       L"Signatures are built into the program; the database date is the program file's date.");
  tkbutton14.Create(Picture4.hwnd, 16, 130, 150, kButtonHeight, L"DELMO Versions");
  tkbutton3.Create(Picture4.hwnd, 180, 130, 150, kButtonHeight, L"Get Full Tools");
}

// The notes start 5 pixels below the button tops, which roughly centres 20-pixel text on 28-pixel
// buttons.
void frmMain::LayoutTools(int w, int) {
  tkbutton4.Create(Picture6.hwnd, 16, 30, 190, kButtonHeight, L"QEN Virtual Keyboard");
  Text(Picture6, 220, 35, w - 236, 20, L"Type passwords past keyloggers. Version 1.0");
  tkbutton5.Create(Picture6.hwnd, 16, 74, 190, kButtonHeight, L"QEN Process Manager");
  Text(Picture6, 220, 79, w - 236, 20, L"List, run and end processes. Version 1.0");
}

}  // namespace delmo::app
