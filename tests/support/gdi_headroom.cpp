/*
 * Creates brushes until creation fails or the bound is met, frees the margin again, and keeps
 * every remaining handle in one vector that the destructor empties.
 */
#include "tests/support/gdi_headroom.h"

namespace delmo::testing {

GdiHeadroom::GdiHeadroom(int margin) {
  constexpr size_t kBound = 200000;  // far above Wine's per-process limit
  while (brushes_.size() < kBound) {
    HBRUSH h = CreateSolidBrush(RGB(brushes_.size() % 256, 7, 9));
    if (!h) break;
    brushes_.push_back(h);
  }
  limited_ = brushes_.size() < kBound;
  // With a margin of 10, ten creations fit again before the limit.
  for (int i = 0; i < margin && !brushes_.empty(); ++i) {
    DeleteObject(brushes_.back());
    brushes_.pop_back();
  }
}

GdiHeadroom::~GdiHeadroom() {
  for (HBRUSH h : brushes_) DeleteObject(h);
}

int GdiHeadroom::Take(int count) {
  int made = 0;
  for (; made < count; ++made) {
    HBRUSH h = CreateSolidBrush(RGB(1, 2, 3));
    if (!h) break;
    brushes_.push_back(h);
  }
  return made;
}

}  // namespace delmo::testing
