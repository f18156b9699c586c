// The skin objects one list control owns: header, scroll bars, themed header, selector bar,
// check-box pictures and the column divider. Each is made on first use and released by
// ucHyperListNG::ReleaseSkins.
#pragma once

#include <windows.h>

#include <memory>

#include "controls/listview/skin/render.h"
#include "controls/listview/skin/store_dc.h"

namespace delmo::controls {

class clsSkinHeader;
class clsSkinScrollbars;
class clsXPHeader;
class clsImageDrag;

struct ListSkins {
  ListSkins();
  ~ListSkins();
  ListSkins(const ListSkins&) = delete;
  ListSkins& operator=(const ListSkins&) = delete;

  std::unique_ptr<clsSkinHeader> header;          // m_cSkinHeader
  std::unique_ptr<clsSkinScrollbars> scrollbars;  // m_cSkinScrollbars
  std::unique_ptr<clsXPHeader> xpHeader;          // m_cXPHeader
  std::unique_ptr<clsImageDrag> imageDrag;        // the row-drag image
  std::unique_ptr<clsStoreDc> selectorStore;      // m_cSelectorStore
  OwnedBitmap selectorPicture;                    // m_oSelectorPicture
  std::unique_ptr<clsStoreDc> dividerStore;       // m_cDividerStore
  OwnedBitmap divider;                            // m_oPicDivider
  OwnedBitmap checked, unchecked, chkDisabled;    // m_oPicChecked, ...
  clsRender render;                               // m_cRender
};

}  // namespace delmo::controls
