// One GDI font per distinct cell font, kept until the control goes: a font made per cell and
// deleted while still selected leaked.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

namespace delmo::controls {

class CellFontCache {
 public:
  CellFontCache() = default;
  ~CellFontCache() { Clear(); }
  CellFontCache(const CellFontCache&) = delete;
  CellFontCache& operator=(const CellFontCache&) = delete;

  HFONT Get(const LOGFONTW& lf) {
    for (const auto& e : fonts_)
      if (std::memcmp(&e.lf, &lf, sizeof(lf)) == 0) return e.font;
    HFONT f = CreateFontIndirectW(&lf);
    if (f) fonts_.push_back({lf, f});
    return f;
  }
  size_t Size() const { return fonts_.size(); }
  void Clear() {
    for (const auto& e : fonts_) DeleteObject(e.font);
    fonts_.clear();
  }

 private:
  struct Entry {
    LOGFONTW lf;
    HFONT font;
  };
  std::vector<Entry> fonts_;
};

}  // namespace delmo::controls
