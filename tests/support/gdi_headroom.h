#pragma once

#include <windows.h>

#include <vector>

namespace delmo::testing {

// Wine answers 0 to GetGuiResources, so a loss of GDI objects shows only when the process runs
// out of them: this fills the process with brushes up to its GDI limit but for `margin`, so
// work that loses one object in a few runs out within a few thousand repetitions.
class GdiHeadroom {
 public:
  explicit GdiHeadroom(int margin);
  ~GdiHeadroom();
  GdiHeadroom(const GdiHeadroom&) = delete;
  GdiHeadroom& operator=(const GdiHeadroom&) = delete;

  // False when no limit was found (the filling stopped at its own bound).
  bool limited() const { return limited_; }
  // Makes up to `count` more objects and answers how many could be made; they are kept.
  int Take(int count);

 private:
  std::vector<HBRUSH> brushes_;
  bool limited_ = false;
};

}  // namespace delmo::testing
