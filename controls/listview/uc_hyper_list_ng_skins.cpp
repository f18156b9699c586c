// ucHyperListNG: skin set-up (check boxes, header, scroll bars, themed header) and the alpha
// selector bar.
#include <cmath>

#include "controls/listview/skin/image_drag.h"
#include "controls/listview/skin/skin_header.h"
#include "controls/listview/skin/skin_names.h"
#include "controls/listview/skin/skin_scrollbars.h"
#include "controls/listview/skin/xp_header.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {
namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kCheckStrip = 18;  // the selector bar leaves the check box free
// Any failure of a skin member is reported with this number (the resource was not found).
constexpr int32_t kErrResourceMissing = ERROR_RESOURCE_NAME_NOT_FOUND;

// Covers are siblings of the control window: it must not paint over them.
void ClipSiblings(HWND control) {
  if (control) SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | WS_CLIPSIBLINGS);
}

}  // namespace

ListSkins::ListSkins() = default;
// Defined here because a unique_ptr can only delete a complete class, and this file includes the
// skin classes' headers.
ListSkins::~ListSkins() = default;

// ---------------------------------------------------------------- theme properties

void ucHyperListNG::ThemeLuminence(int32_t v) {
  themeLuminence_ = v;
  static constexpr float kFactor[] = {0.2f, 0.4f, 0.7f};
  // Levels 0, 1 and 2 give 0.2, 0.4 and 0.7; any other level is stored but leaves the factor as it
  // was. The factor is used at the moment a picture is tinted.
  if (v >= 0 && v <= 2) m_sngLuminance = kFactor[v];
}

void ucHyperListNG::CheckBoxSkinStyle(int32_t v) {
  const bool changed = v != checkBoxSkinStyle_;
  checkBoxSkinStyle_ = v;
  // Before the list exists the style is only stored. Setting the same style again does nothing; a
  // new one loads its pictures, and SkinCheckBox turns check boxes on if they were off.
  if (m_hList && changed && ResetSkinnedCheckboxes()) {
    SkinCheckBox(v, m_bCheckThemeColors);
    ListRefresh(false);
  }
}

// ---------------------------------------------------------------- selector bar

void ucHyperListNG::AlphaBarTheme(bool v) {
  alphaBarTheme_ = v;
  ListRefresh(false);
}

// Keeps the value between 70 and 240: 50 becomes 70, 240 stays, and 241 or more becomes 200.
// DrawAlphaSelectorBar relies on this range when it casts the value to one byte.
void ucHyperListNG::AlphaBarTransparency(int32_t v) {
  if (v < 70) v = 70;
  if (v > 240) v = 200;
  alphaBarTransparency_ = v;
}

void ucHyperListNG::AlphaBarActive(bool v) {
  // The bar is built on first use and kept when switched off, so switching it on again only
  // repaints. After a failed load m_bSelectorLoaded is still false and the next activation tries
  // again.
  if (v && !m_bSelectorLoaded) {
    if (alphaBarTransparency_ == 0) alphaBarTransparency_ = 100;
    AlphaSelectorBar(alphaBarTransparency_, alphaBarTheme_, alphaThemeBackClr_);
  }
  alphaBarActive_ = v;
  ListRefresh(false);
}

bool ucHyperListNG::AlphaSelectorBar(int32_t btTransparency, bool bUseThemeColor,
                                     bool bUseAlphaBackcolor) {
  AlphaBarTransparency(btTransparency);
  alphaBarTheme_ = bUseThemeColor;
  alphaThemeBackClr_ = bUseAlphaBackcolor;
  if (m_bSelectorLoaded) DestroySelectorBar();
  skins_.selectorPicture = LoadResPicture(L"SELECTORBAR");
  auto store = std::make_unique<clsStoreDc>();
  store->UseAlpha(true);
  // The new store goes into skins_ only when it is complete; on failure the picture is dropped
  // too, and the old bar is already gone.
  if (!skins_.selectorPicture || !store->CreateFromPicture(skins_.selectorPicture.get())) {
    skins_.selectorPicture.reset();
    return false;
  }
  if (alphaBarTheme_) store->ColorizeImage(TranslateColor(themeColor_), m_sngLuminance);
  skins_.selectorStore = std::move(store);
  m_bSelectorLoaded = true;
  return true;
}

// The store goes before the picture it was made from, and the cleared flag lets AlphaBarActive
// build the bar anew.
void ucHyperListNG::DestroySelectorBar() {
  skins_.selectorStore.reset();
  skins_.selectorPicture.reset();
  m_bSelectorLoaded = false;
}

// Stretches the bar picture to the cell size in a memory bitmap, then blends the result over the
// row in one go. Without a target it borrows the list's own DC and releases it afterwards.
void ucHyperListNG::DrawAlphaSelectorBar(int32_t lItem, HDC target) {
  const clsStoreDc* bar = skins_.selectorStore.get();
  RECT rc{};
  if (!bar || !bar->hdc() || !GetCellRect(lItem, rc, 0)) return;
  if (viewMode_ == 1) {
    if (fullRowSelect_ && m_lCheckBoxX >= 1) {
      rc.left = m_lCheckBoxX;
      rc.right = rc.left + ColumnWidth(0);
    } else if (!fullRowSelect_) {
      rc.right = ColumnWidth(0);
    }
  }
  if (checkBoxes_ && (viewMode_ == 1 || viewMode_ == 3)) rc.left += kCheckStrip;
  // Remembered even when the bar turns out too small to draw.
  m_tBarRect = rc;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  const int pw = bar->Width(), ph = bar->Height();
  // Both ends are 3 pixels wide, so at least 7 are needed to leave a middle part.
  if (w <= 6 || h <= 0 || pw < 7) return;
  BitmapDc mem(w, h);
  if (!mem) return;
  const clsRender& r = skins_.render;
  // The ends keep their 3-pixel width and just the middle stretches: a 20-pixel picture on a
  // 100-pixel cell has its 14 middle pixels spread over 94.
  r.Stretch(mem.dc(), 0, 0, 3, h, bar->hdc(), 0, 0, 3, ph);
  r.Stretch(mem.dc(), 3, 0, w - 6, h, bar->hdc(), 3, 0, pw - 6, ph);
  r.Stretch(mem.dc(), w - 3, 0, 3, h, bar->hdc(), pw - 3, 0, 3, ph);
  HDC dc = target ? target : GetDC(m_hList);
  r.AlphaBlit(dc, rc.left, rc.top, w, h, mem.dc(), 0, 0, w, h, static_cast<uint8_t>(alphaBarTransparency_));
  if (!target) ReleaseDC(m_hList, dc);
}

// ---------------------------------------------------------------- check boxes

bool ucHyperListNG::ResetSkinnedCheckboxes() {
  // The state image list is torn down and set up again, so that images of an earlier skin don't
  // stay in front of the new ones and shift their indexes.
  m_bCheckSkinned = false;
  DestroyImlState();
  skins_.checked.reset();
  skins_.unchecked.reset();
  skins_.chkDisabled.reset();
  InitImlState();
  return true;
}

bool ucHyperListNG::LoadCheckBoxImages() {
  ResetSkinnedCheckboxes();
  const int32_t style = checkBoxSkinStyle_;
  // A style out of range loads nothing yet returns true, as does a missing resource, so callers
  // must check the pictures themselves, as SkinCheckBox does.
  if (style < 0 || style >= kSkinStyleCount) return true;
  skins_.checked = LoadResPicture(SkinResource(style, L"CHECKED").c_str());
  skins_.unchecked = LoadResPicture(SkinResource(style, L"UNCHECKED").c_str());
  skins_.chkDisabled = LoadResPicture(SkinResource(style, L"CHKDISABLED").c_str());
  return true;
}

bool ucHyperListNG::SkinCheckBox(int32_t eCheckBoxStyle, bool bUseThemeColors) {
  if (!checkBoxes_) CheckBoxes(true);
  if (!InitImlState()) {
    RaiseError(L"SkinCheckBox", static_cast<int32_t>(GetLastError()));
    return false;
  }
  checkBoxSkinStyle_ = eCheckBoxStyle;
  m_bCheckThemeColors = bUseThemeColors;
  LoadCheckBoxImages();
  // The order sets the image indexes: the list view takes state image 1 as unchecked and 2 as
  // checked.
  const HBITMAP pictures[] = {skins_.unchecked.get(), skins_.checked.get(), skins_.chkDisabled.get()};
  for (HBITMAP p : pictures) {
    if (!p) {
      // A missing picture leaves the list's state images empty rather than shifted.
      ResetSkinnedCheckboxes();
      RaiseError(L"SkinCheckBox", kErrResourceMissing);
      return false;
    }
  }
  if (bUseThemeColors) {
    const int32_t colour = TranslateColor(themeColor_);
    int32_t key = -1;
    for (HBITMAP p : pictures) {
      clsStoreDc store;
      if (!store.CreateFromPicture(p)) continue;
      store.ColorizeImage(colour, m_sngLuminance);
      // Tinting can change the background colour, so the key is read from a corner of the first
      // tinted picture and used for the rest.
      if (key == -1) key = static_cast<int32_t>(GetCornerPixel(store.hdc()));
      OwnedBitmap tinted = store.ExtractBitmap();
      ImlStateAddBmp(tinted.get(), key);  // the image list keeps a copy
    }
  } else {
    for (HBITMAP p : pictures) ImlStateAddBmp(p, static_cast<int32_t>(kMagenta));
  }
  m_bCheckSkinned = true;
  ListRefresh(false);
  return true;
}

bool ucHyperListNG::UnSkinCheckBox() { return ResetSkinnedCheckboxes(); }

// ---------------------------------------------------------------- header

bool ucHyperListNG::SkinHeaders(int32_t eSkinStyle, int32_t oFontForecolor,
                                int32_t oFontHighliteColor, int32_t oFontPressedColor,
                                bool bUseThemeColors) {
  m_lHeaderSkinStyle = eSkinStyle;
  headerForeColor_ = oFontForecolor;
  headerHighLite_ = oFontHighliteColor;
  headerPressed_ = oFontPressedColor;
  useThemeColors_ = bUseThemeColors;
  skins_.dividerStore.reset();
  skins_.divider = LoadResPicture(L"DIVIDER");
  skins_.dividerStore = std::make_unique<clsStoreDc>();
  skins_.dividerStore->CreateFromPicture(skins_.divider.get());
  // A plain handle that owns nothing: it must be set again whenever skins_.divider changes, and
  // ReleaseSkins clears it before freeing the picture.
  m_hDivider = skins_.divider.get();
  auto& h = skins_.header;
  if (!h) {
    h = std::make_unique<clsSkinHeader>();
  } else {
    h->Reset();
  }
  // A reused object was Reset above, so it gets the full set of values again before Attach.
  h->ForeColor = oFontForecolor;
  h->HighliteColor = oFontHighliteColor;
  h->PressedColor = oFontPressedColor;
  h->ImageList = m_hImlSmall();
  h->Luminence(themeLuminence_);
  h->SkinStyle = eSkinStyle;
  h->ThemeColor = themeColor_;
  h->UseUnicode = useUnicode_;
  h->Font(font_);
  h->UseThemeColors = useThemeColors_;
  h->Attach(m_hList);
  m_bHeadersSkinned = true;
  if (!h->Active()) RaiseError(L"SkinHeaders", kErrResourceMissing);
  return false;
}

void ucHyperListNG::UnSkinHeaders() {
  skins_.header.reset();
  m_bHeadersSkinned = false;
  ListRefresh(true);
}

// ---------------------------------------------------------------- scroll bars

void ucHyperListNG::SkinScrollBars(int32_t eSkinStyle, bool bUseThemeColors) {
  auto& s = skins_.scrollbars;
  if (!s) {
    s = std::make_unique<clsSkinScrollbars>();
  } else {
    s->Reset();
  }
  m_lScrollSkinStyle = eSkinStyle;
  s->SkinStyle = eSkinStyle;
  s->Luminence(themeLuminence_);
  s->ThemeColor = themeColor_;
  s->Active = true;
  s->UseThemeColors = bUseThemeColors;  // the caller's choice, not the control's property
  ClipSiblings(hwnd);
  if (!s->Attach(m_hList, hwnd)) RaiseError(L"SkinScrollBars", kErrResourceMissing);
  m_bScrollBarsSkinned = true;
  ListRefresh(false);
  Resize();
}

void ucHyperListNG::UnSkinScrollBars() {
  skins_.scrollbars.reset();
  m_bScrollBarsSkinned = false;
  ListRefresh(false);
}

// ---------------------------------------------------------------- themed header

bool ucHyperListNG::SkinXPHeader() {
  // The result is true on other systems, where nothing is done, and also when Attach fails and the
  // object is dropped, so it does not tell whether the header is themed.
  if (!IsWinXP()) return true;
  skins_.xpHeader.reset();
  skins_.xpHeader = std::make_unique<clsXPHeader>();
  skins_.xpHeader->UseUnicode = useUnicode_;
  ClipSiblings(hwnd);
  if (!skins_.xpHeader->Attach(m_hList, hwnd ? GetParent(hwnd) : nullptr))
    skins_.xpHeader.reset();
  return true;
}

bool ucHyperListNG::UnSkinXPHeader() {
  if (IsWinXP() && skins_.xpHeader) {
    skins_.xpHeader->Reset();
    skins_.xpHeader.reset();
  }
  return false;
}

// The selector bar and the themed header are not part of this; they have DestroySelectorBar and
// UnSkinXPHeader.
bool ucHyperListNG::UnSkinAll() {
  UnSkinCheckBox();
  UnSkinHeaders();
  UnSkinScrollBars();
  ListRefresh(false);
  return false;
}

// Hiding the control does not hide its covers, because they are siblings and not children, so they
// are shown and hidden here. The resize runs only when the scroll bars were hidden before.
void ucHyperListNG::SkinsFollowShow(bool shown) {
  if (auto& s = skins_.scrollbars) {
    if (!shown) {
      s->Visible(false);
    } else if (!s->Visible()) {
      s->Visible(true);
      UserControl_Resize();
    }
  }
  if (skins_.xpHeader && skins_.xpHeader->Cover())
    ShowWindow(skins_.xpHeader->Cover(), shown ? SW_SHOWNA : SW_HIDE);
}

// The skin objects go before the pictures, and a second call finds nothing left to free.
void ucHyperListNG::ReleaseSkins() {
  skins_.imageDrag.reset();
  skins_.xpHeader.reset();
  skins_.scrollbars.reset();
  skins_.header.reset();
  m_bHeadersSkinned = m_bScrollBarsSkinned = false;
  DestroySelectorBar();
  m_hDivider = nullptr;
  skins_.dividerStore.reset();
  skins_.divider.reset();
  skins_.checked.reset();
  skins_.unchecked.reset();
  skins_.chkDisabled.reset();
}

}  // namespace delmo::controls
