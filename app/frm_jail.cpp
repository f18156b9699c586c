/*
 * Lists the quarantine folder in a list view and turns the window's buttons into restore and
 * delete operations on the files behind the rows. Loading sets up the columns, then reads the
 * folder; each row keeps its file's identity in the item key, and ListedRow rebuilds a
 * QuarantineRow from cells and key before a file is touched. The ListedAct that comes back picks
 * the message, and the folder is read again unless a restore failed. Commands and listing share
 * busy_, since the listing and Delete All yield and clicks can arrive in between.
 */
#include "app/frm_jail.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/listed_quarantine_file.h"
#include "app/quarantine_rows.h"
#include "engine/file_helpers.h"
#include "engine/link_folder.h"
#include "engine/quarantine.h"
#include "forms/clock.h"
#include "forms/prompts.h"
#include "forms/property_bag.h"
#include "forms/yield.h"

namespace delmo::app {

namespace {
constexpr wchar_t kTitle[] = L"DELMO";
constexpr int kRowPicture = 2;  // the row picture of the result lists: a detection
constexpr std::uint64_t kProgressMs = 100;

// Holds the window's busy flag for one command or listing.
class BusyScope {
 public:
  // The initialiser reads the flag before the body sets it, so a scope opened inside another one
  // gets entered() == false.
  explicit BusyScope(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
  ~BusyScope() {
    // Only the scope that found the flag clear resets it; otherwise a listing run inside a command
    // would end the command's busy state too early.
    if (entered_) flag_ = false;
  }
  bool entered() const { return entered_; }

 private:
  bool& flag_;
  bool entered_;
};

void Say(HWND owner, const std::wstring& text) { forms::MsgBox(owner, text, MB_ICONEXCLAMATION, kTitle); }

constexpr wchar_t kChangedText[] = L"The quarantine has changed since it was listed !";

std::wstring NotDeletedText(std::size_t kept, std::size_t total) {
  return std::to_wstring(kept) + L" of " + std::to_wstring(total) + L" file(s) could not be deleted !";
}

bool AskYesNo(HWND owner, const std::wstring& text) {
  return forms::MsgBox(owner, text, MB_YESNO | MB_ICONEXCLAMATION, kTitle) == IDYES;
}

// A file at the target is replaced only when the user says so, knowing which file it is.
bool MayReplace(HWND owner, const std::wstring& target) {
  return !engine::FileExists(target) ||
         AskYesNo(owner, L"File is already exist. Do you want to over write?\n\n" + target);
}

// A folder that leads elsewhere through a link now is written through only when the user
// says so, knowing where it leads: the elevated program must not write where a link was
// pointed since the quarantine.
bool MayWriteThroughLinks(HWND owner, const std::wstring& folder) {
  if (!engine::LinkAtOrAbove(folder)) return true;
  const auto reached = engine::ReachedFolder(folder);
  return AskYesNo(owner, folder + (reached ? L" now leads to " + *reached : std::wstring(L" now leads elsewhere")) +
                             L" through a link. Do you want to restore there?");
}

// A "." or ".." part climbs out of the folder the path shows; "/" separates parts as "\" does.
bool HasDotParts(std::wstring_view path) {
  for (std::size_t start = 0; start <= path.size();) {
    // After the last separator the search gives npos, which min cuts to the path's length; start
    // then becomes size + 1 and ends the loop.
    const std::size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
    const std::wstring_view part = path.substr(start, end - start);
    // Whole parts are compared: "C:\a\..\b" splits into "C:", "a", ".." and "b" and is caught at
    // the third, while a name such as "a..b" passes.
    if (part == L"." || part == L"..") return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

frmJail::frmJail() : Form(L"Quarantines", 680, 400) {
  Load = [this] {
    InitJailList();
    LoadQuarantineList(engine::gQuarantineDir);
  };
}

void frmJail::CreateControls() {
  const int pictureIndex[] = {0, 1, kRowPicture};
  RowPicture* boxes[] = {&picUp, &picDown, &pic1};
  for (int i = 0; i < 3; ++i) {
    boxes[i]->Create(hwnd, 8 + 20 * i, 0, pictureIndex[i]);
    boxes[i]->SetVisible(false);  // they only hold the list's pictures
  }
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const int w = rc.right - 16;
  frJail.Create(hwnd, 8, 4, w, rc.bottom - 52, L"Quarantine");
  LvJail.Create(frJail.hwnd, 8, 20, w - 16, rc.bottom - 52 - 28);
  LvJail.ReadProperties(forms::PropertyBag{});  // makes the list window
  UniDialog1.Create(hwnd);
  UniDialog1.FolderSelect = [this](const std::wstring& folder) { UniDialog1_FolderSelected(folder); };

  struct ButtonRow {
    tkbutton* button;
    const wchar_t* caption;
    void (frmJail::*click)();
  };
  const ButtonRow buttons[] = {{&Command4, L"Restore", &frmJail::Command4_Click},
                               {&Command2, L"Restore To..", &frmJail::Command2_Click},
                               {&Command3, L"Delete", &frmJail::Command3_Click},
                               {&Command1, L"Delete All", &frmJail::Command1_Click},
                               {&Command5, L"&Exit", &frmJail::Command5_Click}};
  int x = 8;
  for (const ButtonRow& b : buttons) {
    CreateButton(*b.button, hwnd, x, rc.bottom - 40, 110, 30, b.caption);
    // The member pointer is copied into the closure, because b refers to a local array that is
    // gone once CreateControls returns.
    b.button->Click = [this, click = b.click] { (this->*click)(); };
    x += 120;
  }
}

void frmJail::InitJailList() {
  LvJail.ClearList();
  LvJail.ColumnClear();
  LvJail.ListMode(2);
  LvJail.InitImlHeader();
  LvJail.ImlHeaderAddBmp(picUp.Picture(), 0xFFFFFF);
  LvJail.ImlHeaderAddBmp(picDown.Picture(), 0xFFFFFF);
  LvJail.InitImlSmall();
  // pic1 goes in third, at index 2 counting from 0, the number that kRowPicture hands to ItemAdd.
  for (const RowPicture* p : {&picUp, &picDown, &pic1}) LvJail.ImlSmallAddBmp(p->Picture(), 0xFFFFFF);
  LvJail.LoadStateImageList();
  LvJail.ViewMode(1);
  LvJail.ColumnAdd(0, L"Virus Name", 130, 2);
  LvJail.ColumnAdd(1, L"Original Path", 300, 0);
  LvJail.ColumnAdd(2, L"Size", 100, 2);
  LvJail.ColumnAdd(3, L"In Quarantine", 100, 0);
  LvJail.ItemsSorted(true);
  LvJail.SkinHeaders(5, 0x753F17, 0x94511F, 0xC46A28, false);
  LvJail.HeaderPressed(0);
  LvJail.HeaderCustom(true);
  LvJail.UseUnicode(true);
  LvJail.ForeColor(0);
  LvJail.ScrollBarFlat(true);
  LvJail.FullRowSelect(true);
  LvJail.BorderStyle(2);
  LvJail.GridLines(true);
  LvJail.InitList(0, 3);
}

void frmJail::LoadQuarantineList(const std::wstring& folder) {
  // entered() is deliberately not asked: restore and delete call this while holding the flag
  // themselves, and their listing must still run.
  BusyScope busy(busy_);
  const auto files = engine::ReadFolderFiles(folder);
  std::vector<QuarantineRow> rows;
  for (const std::wstring& file : files.value_or(std::vector<std::wstring>{})) {
    forms::YieldPoint();
    // The rows are gathered here, across the yields, and the list is cleared only afterwards, so
    // the old rows stay up until the new ones are ready. A file that gives no row is left out of
    // the list and of the caption's count.
    if (auto row = ReadQuarantineRow(file)) rows.push_back(std::move(*row));
  }
  LvJail.ClearList();
  for (const QuarantineRow& row : rows) {
    const auto index = static_cast<int32_t>(LvJail.count());
    LvJail.ItemAdd(index, engine::EncodeFileIdentity(row.identity), row.detectionName, kRowPicture, 0);
    LvJail.SubItemsAdd(index, 1, row.originalPath);
    LvJail.SubItemsAdd(index, 2, row.sizeText);
    LvJail.SubItemsAdd(index, 3, row.fileName);
  }
  SetCaption(QuarantineCaption(LvJail.count()));
  // An empty list must not pass for an empty folder.
  if (!files) Say(hwnd, L"The quarantine folder could not be read !");
}

int frmJail::GetSelectedIndex() {
  // Row 0 stands in for a missing selection even in an empty list, so callers check count() first.
  const int32_t row = LvJail.NextSelectedItem();
  return row >= 0 ? row : 0;
}

QuarantineRow frmJail::ListedRow(int row) {
  // The cells are read back in the order LoadQuarantineList wrote them; a key that does not decode
  // gives a default identity instead of an error.
  return QuarantineRow{LvJail.ItemText(row), LvJail.SubItemText(row, 1), LvJail.SubItemText(row, 2),
                       LvJail.SubItemText(row, 3),
                       engine::DecodeFileIdentity(LvJail.ItemKey(row)).value_or(engine::FileIdentity{})};
}

void frmJail::RestoreRow(int row, const std::wstring& target) {
  const ListedAct act = RestoreListedFile(engine::gQuarantineDir, ListedRow(row), target);
  // A failed restore returns before the listing, so the rows and the selection stay as they were.
  if (act == ListedAct::Failed) {
    Say(hwnd, L"Restore Failed !");
    return;
  }
  LoadQuarantineList(engine::gQuarantineDir);
  Say(hwnd, act == ListedAct::Changed ? kChangedText
            : act == ListedAct::Done  ? L"Virus Restored !"
                                      : L"Virus Restored, but its quarantine copy could not be deleted !");
}

void frmJail::Command1_Click() {
  BusyScope busy(busy_);
  if (!busy.entered() || LvJail.count() == 0) return;
  // The rows first: a yield may let the window be opened anew, which fills the list again.
  std::vector<QuarantineRow> files;
  for (int32_t i = 0; i < LvJail.count(); ++i) files.push_back(ListedRow(i));
  std::size_t kept = 0, changed = 0, done = 0;
  std::uint64_t counted = 0;
  for (const QuarantineRow& file : files) {
    // A failure or a changed file does not stop the run; both are counted and told after the loop.
    const ListedAct act = DeleteListedFile(engine::gQuarantineDir, file);
    if (act == ListedAct::Failed) ++kept;
    if (act == ListedAct::Changed) ++changed;
    ++done;
    // As the listing does, the window answers meanwhile; its caption counts what is still
    // there, a few times a second (under Wine a caption costs about a millisecond).
    const std::uint64_t now = forms::Milliseconds();
    if (done == 1 || now - counted >= kProgressMs) {
      // Files not yet tried plus those left behind: with 10 files, 4 done, 1 of them failed and 1
      // changed, the caption counts 10 - 4 + 1 + 1 = 8.
      SetCaption(QuarantineCaption(static_cast<long>(files.size() - done + kept + changed)));
      counted = now;
    }
    forms::YieldPoint();
  }
  // Empties the list before the message boxes; the listing at the end brings back whatever is
  // still in the folder.
  LvJail.ClearList();
  if (kept != 0) Say(hwnd, NotDeletedText(kept, files.size()));
  if (changed != 0) Say(hwnd, kChangedText);
  if (kept == 0 && changed == 0) Say(hwnd, L"All Virus Cleaned !");
  LoadQuarantineList(engine::gQuarantineDir);
}

void frmJail::Command2_Click() {
  // Tests busy_ without holding it: a scope kept open across ShowFolder would make
  // UniDialog1_FolderSelected give up if the dialog calls it before returning.
  if (busy_ || LvJail.count() == 0) return;
  // The dialog gets a copy, so RestoreFolder changes only when a folder is really selected.
  std::wstring start = RestoreFolder;
  UniDialog1.ShowFolder(&start);
}

void frmJail::UniDialog1_FolderSelected(const std::wstring& folder) {
  BusyScope busy(busy_);
  if (!busy.entered()) return;
  // Remembered before the checks below, so the next "Restore To.." starts here even if nothing
  // gets restored now.
  RestoreFolder = folder;
  if (LvJail.count() == 0 || !engine::FolderExists(folder)) return;
  const int row = GetSelectedIndex();
  // Only the file name of the original path is kept: "C:\Docs\a.exe" restored to "D:\Out" becomes
  // "D:\Out\a.exe".
  const std::wstring target = engine::JoinPath(folder, engine::GetFileName(LvJail.SubItemText(row, 1)));
  if (MayReplace(hwnd, target)) RestoreRow(row, target);
}

void frmJail::Command3_Click() {
  BusyScope busy(busy_);
  if (!busy.entered() || LvJail.count() == 0) return;
  const ListedAct act = DeleteListedFile(engine::gQuarantineDir, ListedRow(GetSelectedIndex()));
  // Lists again whatever the result, and before the message, so the rows behind the box are
  // current.
  LoadQuarantineList(engine::gQuarantineDir);
  if (act == ListedAct::Changed) Say(hwnd, kChangedText);
  if (act == ListedAct::Failed) Say(hwnd, L"The file could not be deleted !");
}

void frmJail::Command4_Click() {
  BusyScope busy(busy_);
  if (!busy.entered() || LvJail.count() == 0) return;
  const int row = GetSelectedIndex();
  const std::wstring original = LvJail.SubItemText(row, 1);
  if (HasDotParts(original)) {
    Say(hwnd, L"The original path has . or .. parts - use custom path to restore viruses !");
    return;
  }
  const auto parent = engine::GetParentFolder(original);
  // The original folder must still exist, as it is not created here; the user is sent to "Restore
  // To.." instead.
  if (!parent || !engine::FolderExists(*parent)) {
    Say(hwnd, L"Path is not avalaible - use custom path to restore viruses !");
    return;
  }
  // The link question comes first, and a No to either question ends the command with nothing
  // written and no message.
  if (MayWriteThroughLinks(hwnd, *parent) && MayReplace(hwnd, original)) RestoreRow(row, original);
}

void frmJail::Command5_Click() {
  Unload();
  // Exited may be unset, and calling an empty std::function would throw.
  if (Exited) Exited();
}

}  // namespace delmo::app
