/*
 * Shows the folder browser and the file-open dialog with the control's stored settings, and
 * reports the outcome through events. Both go through DialogBackend::Current and block in a modal
 * loop, during which the control itself may be destroyed; an alive token is therefore checked
 * before members are used again. Filters are kept in the dialog's NUL-separated form and turned
 * into bars only for the host. The control's own window has a fixed size and mainly serves to find
 * the owning form.
 */
#include "controls/dialog/uni_dialog.h"

#include <objbase.h>

#include <memory>

#include "controls/dialog/dialog_backend.h"
#include "controls/dialog/dialog_rules.h"
#include "controls/shared/bag_values.h"

namespace delmo::controls {

namespace {

constexpr int kSizePx = 32;           // 480 twips
constexpr size_t kBufferTail = 65535;  // room the file dialog may fill

// A null pointer tells the dialog that nothing was set. Otherwise the result points into s, which
// must stay unchanged while the dialog runs.
const wchar_t* OrNull(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

// Opens the browser at the start folder once it is up.
int CALLBACK BrowseStart(HWND dialog, UINT msg, LPARAM, LPARAM data) {
  const auto* start = reinterpret_cast<const std::wstring*>(data);
  // The dialog can take a selection only once it is initialised. TRUE says that the last argument
  // is a path and not an item list.
  if (msg == BFFM_INITIALIZED && start && !start->empty())
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->c_str()));
  return 0;
}

// The shell allocates the item list with the COM task allocator, so it has to be freed there and
// not with delete.
struct IdListFree {
  void operator()(ITEMIDLIST* p) const { CoTaskMemFree(p); }
};

}  // namespace

UniDialog::UniDialog() = default;
UniDialog::~UniDialog() = default;

bool UniDialog::Create(HWND parent) { return UserControl::Create(parent, 0, 0, kSizePx, kSizePx, WS_CHILD); }

// Before the window exists there is no owner, and a dialog opened then blocks no form.
HWND UniDialog::Owner() const { return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr; }

void UniDialog::FileFlag(DWORD bit, bool on) {
  // The bits are combined as unsigned and stored as signed. Clearing 0x4 in 0x280004 leaves
  // 0x280000.
  file_flags_ = static_cast<std::int32_t>(on ? (static_cast<DWORD>(file_flags_) | bit)
                                             : (static_cast<DWORD>(file_flags_) & ~bit));
}

void UniDialog::FolderFlag(UINT bit, bool on) {
  folder_flags_ = static_cast<std::int32_t>(on ? (static_cast<UINT>(folder_flags_) | bit)
                                               : (static_cast<UINT>(folder_flags_) & ~bit));
}

// The text may differ from what was set: "Text|*.txt" comes back as "Text|*.txt|", because storing
// adds a closing NUL.
std::wstring UniDialog::FileFilter() const { return NulsToBars(filter_); }
void UniDialog::FileFilter(std::wstring_view v) { filter_ = StoreFileFilter(v); }
std::wstring UniDialog::FileCustomFilter() const { return NulsToBars(custom_filter_); }
void UniDialog::FileCustomFilter(std::wstring_view v) { custom_filter_ = BarsToNuls(v); }

// path only suggests the start folder, with the last choice as fallback; the new choice goes to
// folder_path_ and FolderSelect. FolderCancel gets 0 when nothing was chosen and 1 when the item
// has no file-system path.
bool UniDialog::ShowFolder(std::wstring* path) {
  // A local copy, since the browser's callback reads it through a pointer for as long as the
  // dialog is open.
  const std::wstring start = path && !path->empty() ? *path : folder_path_;
  wchar_t display_name[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = Owner();
  info.pszDisplayName = display_name;
  info.lpszTitle = folder_message_.c_str();
  info.ulFlags = static_cast<UINT>(folder_flags_);
  info.lpfn = BrowseStart;
  info.lParam = reinterpret_cast<LPARAM>(&start);
  auto alive = AliveToken();
  DialogBackend& backend = DialogBackend::Current();
  // The smart pointer frees the item on every return below, including the one for a destroyed
  // control.
  std::unique_ptr<ITEMIDLIST, IdListFree> item(backend.BrowseForFolder(info));
  if (alive.expired()) return false;
  if (!item) {
    if (FolderCancel) FolderCancel(0);
    return false;
  }
  wchar_t chosen[MAX_PATH] = {};
  if (!backend.PathFromIdList(item.get(), chosen)) {
    if (FolderCancel) FolderCancel(1);
    return false;
  }
  folder_path_.assign(chosen);  // up to the first NUL
  // The event comes last and no member is used after it, so its handler may destroy the control.
  if (FolderSelect) FolderSelect(std::wstring(chosen));
  return true;
}

// file_name supplies the initial name and receives the chosen paths joined by bars. False means
// cancelled or failed, and OpenCancel then gets the dialog's error code, 0 for a plain cancel.
bool UniDialog::ShowOpen(std::wstring* file_name) {
  std::wstring buffer = file_name ? *file_name : std::wstring();
  // The NULs both end the initial name and give the dialog room to write. With "a.txt" the buffer
  // holds 5 + 65535 = 65540 characters, the count passed as nMaxFile.
  buffer.append(kBufferTail, L'\0');
  OPENFILENAMEW record{};
  record.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  record.hwndOwner = Owner();
  record.hInstance = GetModuleHandleW(nullptr);
  record.lpstrFilter = OrNull(filter_);
  record.lpstrFile = buffer.data();
  record.nMaxFile = static_cast<DWORD>(buffer.size());
  record.lpstrInitialDir = OrNull(initial_directory_);
  record.lpstrTitle = OrNull(open_title_);
  record.Flags = static_cast<DWORD>(file_flags_);
  record.lpstrDefExt = OrNull(default_extension_);
  record.lpTemplateName = OrNull(template_name_);
  auto alive = AliveToken();
  DialogBackend& backend = DialogBackend::Current();
  if (!backend.OpenFileName(record)) {
    // The code is fetched before the event, whose handler might open another dialog and replace
    // it. The backend is not part of the control, so this works even after the control has gone.
    const int error = static_cast<int>(backend.ExtendedError());
    if (!alive.expired() && OpenCancel) OpenCancel(error);
    return false;
  }
  if (alive.expired()) return false;
  const std::vector<std::wstring> paths = SplitOpenResult(buffer, record.nFileOffset);
  // Accepted but without a path: no event is raised and file_name keeps its value.
  if (paths.empty()) return true;
  for (const std::wstring& p : paths) {
    if (OpenFile) OpenFile(p);
    // Each handler may destroy the control. The remaining paths are then dropped and file_name
    // stays as it was, but the choice still counts as made.
    if (alive.expired()) return true;
  }
  const std::wstring result = JoinPaths(paths);
  if (file_name) *file_name = result;
  file_name_ = result;
  return true;
}

// The filters are read as stored, NULs included, and so bypass the setters' conversion. Names must
// match those in WriteProperties.
void UniDialog::ReadProperties(const forms::PropertyBag& bag) {
  file_flags_ = ReadLong(bag, L"FileFlags", 0x280004);
  folder_flags_ = ReadLong(bag, L"FolderFlags", 323);
  custom_filter_ = ReadTextBytes(bag, L"FileCustomFilter", L"");
  default_extension_ = ReadTextBytes(bag, L"FileDefaultExtension", L"");
  filter_ = ReadTextBytes(bag, L"FileFilter", L"");
  open_title_ = ReadTextBytes(bag, L"FileOpenTitle", L"");
  save_title_ = ReadTextBytes(bag, L"FileSaveTitle", L"");
  folder_message_ = ReadTextBytes(bag, L"FolderMessage", L"");
}

// Only these settings persist; the last folder and file, initial directory and template name are
// not written.
void UniDialog::WriteProperties(forms::PropertyBag& bag) const {
  bag.WriteProperty(L"FileFlags", std::int64_t{file_flags_});
  bag.WriteProperty(L"FolderFlags", std::int64_t{folder_flags_});
  bag.WriteProperty(L"FileCustomFilter", ToUtf16Bytes(custom_filter_));
  bag.WriteProperty(L"FileDefaultExtension", ToUtf16Bytes(default_extension_));
  bag.WriteProperty(L"FileFilter", ToUtf16Bytes(filter_));
  bag.WriteProperty(L"FileOpenTitle", ToUtf16Bytes(open_title_));
  bag.WriteProperty(L"FileSaveTitle", ToUtf16Bytes(save_title_));
  bag.WriteProperty(L"FolderMessage", ToUtf16Bytes(folder_message_));
}

LRESULT UniDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_WINDOWPOSCHANGING) {
    // Whatever size the host gives, the control keeps its own.
    auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
    // The proposed size is replaced before it takes effect. A pure move carries SWP_NOSIZE and
    // passes unchanged.
    if (!(pos->flags & SWP_NOSIZE)) {
      pos->cx = kSizePx;
      pos->cy = kSizePx;
    }
    return 0;
  }
  return UserControl::WindowProc(msg, wp, lp);
}

}  // namespace delmo::controls
