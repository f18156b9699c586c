// The owned GDI objects every control draws with: what the live counter sees, and what a
// back buffer holds and reads back.
#include <gtest/gtest.h>
#include <windows.h>

#include "controls/shared/gdi_owned.h"

namespace delmo::controls {
namespace {

// Counts are compared with a base read first, so owners alive elsewhere in the process do not
// disturb the sums.
TEST(GdiOwned, CounterFollowsEveryOwnerAndReleaseHandsTheHandleOver) {
  const long base = GdiLiveCount();
  {
    Pen pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    Brush brush(CreateSolidBrush(RGB(4, 5, 6)));
    Region region(CreateRectRgn(0, 0, 4, 4));
    GdiOwned any = MakeBrush(RGB(7, 8, 9));
    MemoryDc dc;
    // Five owners hold one object each: pen, brush, region, any and the memory DC.
    EXPECT_EQ(GdiLiveCount(), base + 5);
    brush.reset(CreateSolidBrush(RGB(9, 9, 9)));  // the old one goes, the new one counts
    EXPECT_EQ(GdiLiveCount(), base + 5);
    HRGN given = region.release();
    EXPECT_FALSE(region);
    EXPECT_EQ(GdiLiveCount(), base + 4);
    RECT box{};
    EXPECT_NE(GetRgnBox(given, &box), 0) << "a released handle stays alive for its new owner";
    // release() already took the region off the count, so this raw DeleteObject, now the test's
    // duty, leaves it at base + 4, and the move below keeps it there.
    DeleteObject(given);
    GdiOwned moved = std::move(any);
    EXPECT_FALSE(any);
    EXPECT_EQ(GdiLiveCount(), base + 4);
  }
  // Closing the scope frees pen, brush, moved and dc; region and any are empty by then and must
  // not be subtracted again.
  EXPECT_EQ(GdiLiveCount(), base);
  EXPECT_FALSE(GdiOwned(nullptr)) << "a failed creation is empty and not counted";
  EXPECT_FALSE(MemoryDc(MemoryDc::EmptyTag{}));
  EXPECT_EQ(GdiLiveCount(), base);
}

TEST(BackBuffer, HoldsNothingUntilSizedAndReadsWhatGdiDrew) {
  const long base = GdiLiveCount();
  BackBuffer b;
  EXPECT_EQ(GdiLiveCount(), base);
  EXPECT_EQ(b.dc(), nullptr);
  EXPECT_EQ(b.Pixel(0, 0), CLR_INVALID);

  ASSERT_TRUE(b.Resize(0, -3));  // at least 1 x 1
  EXPECT_EQ(b.width(), 1);
  EXPECT_EQ(b.height(), 1);
  ASSERT_TRUE(b.Resize(6, 4));
  EXPECT_EQ(GdiLiveCount(), base + 2) << "its bitmap and DC";
  const HDC dc = b.dc();
  ASSERT_TRUE(b.Resize(6, 4));
  EXPECT_EQ(b.dc(), dc) << "the same size keeps the buffer";

  // FillRect leaves out the right and bottom edges, so x 2 to 5 and y 1 to 3 are filled: (5, 3) is
  // the last filled pixel and (1, 1) lies just left of the area.
  const RECT rc{2, 1, 6, 4};
  Brush fill(CreateSolidBrush(RGB(10, 20, 30)));
  FillRect(b.dc(), &rc, fill.get());
  EXPECT_EQ(b.Pixel(2, 1), RGB(10, 20, 30));
  EXPECT_EQ(b.Pixel(5, 3), RGB(10, 20, 30));
  EXPECT_EQ(b.Pixel(1, 1), RGB(0, 0, 0));
  for (POINT p : {POINT{-1, 0}, POINT{6, 0}, POINT{0, 4}}) EXPECT_EQ(b.Pixel(p.x, p.y), CLR_INVALID);
  b.SetPixel(0, 0, RGB(200, 100, 50));
  EXPECT_EQ(GetPixel(b.dc(), 0, 0), RGB(200, 100, 50)) << "SetPixel writes what GDI reads";
  b.SetPixel(9, 9, RGB(1, 1, 1));  // outside: ignored

  BackBuffer copy;
  ASSERT_TRUE(copy.Resize(6, 4));
  // The area covers x 0 to 2 and y 0 to 1. Pixel (3, 1) is filled in the source, so black in the
  // copy shows that the blit stopped at the edge.
  b.BlitTo(copy.dc(), RECT{0, 0, 3, 2});
  EXPECT_EQ(copy.Pixel(0, 0), RGB(200, 100, 50));
  EXPECT_EQ(copy.Pixel(2, 1), RGB(10, 20, 30));
  EXPECT_EQ(copy.Pixel(3, 1), RGB(0, 0, 0)) << "only the area asked for";

  b.Release();
  copy.Release();
  EXPECT_EQ(b.dc(), nullptr);
  EXPECT_EQ(GdiLiveCount(), base + 1) << "the brush";
}

TEST(BitmapDc, EmptyForNoSizeAndReleasesItsBitmapAndDc) {
  const long base = GdiLiveCount();
  for (SIZE s : {SIZE{0, 5}, SIZE{5, 0}, SIZE{-1, -1}}) {
    BitmapDc none(s.cx, s.cy);
    EXPECT_FALSE(none);
    EXPECT_EQ(GdiLiveCount(), base);
  }
  for (bool mono : {false, true}) {
    BitmapDc m(8, 3, mono);
    ASSERT_TRUE(m);
    EXPECT_EQ(GdiLiveCount(), base + 2);
    BITMAP bm{};
    // Asking the DC for its current bitmap also shows that the bitmap is selected into it.
    ASSERT_TRUE(GetObjectW(GetCurrentObject(m.dc(), OBJ_BITMAP), sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel == 1, mono);
  }
  EXPECT_EQ(GdiLiveCount(), base);
}

}  // namespace
}  // namespace delmo::controls
