/*
 * Derives a label's access key, text drawing flags, font height and scale mode number from plain
 * values, keeping no state.
 */
#include "controls/label/label_rules.h"

#include <cmath>

namespace delmo::controls {

wchar_t LabelAccessKey(std::wstring_view caption, bool use_mnemonic) {
  if (!use_mnemonic || caption.size() < 2) return 0;
  size_t from = 0;
  for (;;) {
    const size_t amp = caption.find(L'&', from);
    if (amp == std::wstring_view::npos || amp + 1 >= caption.size()) return 0;
    if (caption[amp + 1] != L'&') {
      wchar_t key = caption[amp + 1];
      CharUpperBuffW(&key, 1);
      return key;
    }
    // In "Save && E&xit" the pair is skipped and the next ampersand yields X.
    from = amp + 2;  // "&&" is a literal ampersand
  }
}

UINT LabelDrawFlags(int alignment, bool use_mnemonic, bool word_wrap, bool auto_size) {
  // 2 is centre here, and values other than 0 and 2 align right.
  UINT flags = alignment == 0 ? DT_LEFT : alignment == 2 ? DT_CENTER : DT_RIGHT;
  if (!use_mnemonic) flags |= DT_NOPREFIX;
  if (word_wrap) {
    flags |= DT_WORDBREAK;
  } else {
    flags |= DT_SINGLELINE;
    if (auto_size) flags |= DT_NOCLIP;
  }
  return flags;
}

// Negative asks GDI for character height, not cell height: 8.25 points rounds to 8, giving -11 at
// 96 dpi.
int LabelFontHeight(float points, int dpi) { return -MulDiv(static_cast<int>(std::lrint(points)), dpi, 72); }

int LabelScaleMode(std::wstring_view scale_units) {
  static constexpr std::wstring_view kNames[] = {L"Twip", L"Point", L"Pixel", L"Character",
                                                 L"Inch", L"Millimeter", L"Centimeter"};
  for (int i = 0; i < 7; ++i)
    if (scale_units == kNames[i]) return i + 1;
  // "User" shares 1 with "Twip"; unknown names give 0.
  return scale_units == L"User" ? 1 : 0;
}

}  // namespace delmo::controls
