/*
 * Finds a caption's access key with at most two searches for an ampersand.
 */
#include "controls/button/button_access_key.h"

#include <windows.h>

namespace delmo::controls {

namespace {
wchar_t Lower(wchar_t c) {
  CharLowerBuffW(&c, 1);
  return c;
}
}  // namespace

wchar_t ButtonAccessKey(std::wstring_view caption) {
  if (caption.size() < 2) return 0;
  std::size_t p = caption.find(L'&');
  if (p == std::wstring_view::npos || p + 1 >= caption.size()) return 0;
  if (caption[p + 1] != L'&') return Lower(caption[p + 1]);
  // Resumes after the escaped pair: "Save && E&xit" gives x, "A && B && C" gives 0.
  p = caption.find(L'&', p + 2);
  if (p == std::wstring_view::npos || p + 1 >= caption.size() || caption[p + 1] == L'&') return 0;
  return Lower(caption[p + 1]);
}

}  // namespace delmo::controls
