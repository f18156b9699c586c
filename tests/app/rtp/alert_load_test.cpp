// The alert window loaded as the program loads it, over the shell's own window collection of
// the test prefix: no failure, no box, no window shown, nothing watched.
#include <gtest/gtest.h>

#include <ole2.h>

#include "app/rtp/frm_rtp.h"
#include "tests/app/rtp/alert_fakes.h"
#include "tests/support/pump.h"

namespace delmo::app {
namespace {

TEST(AlertWindowLoad, LoadsHiddenAndWatchesNothingHere) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  rtp::testing::RecordingPrompts prompts;
  forms::SetPrompts(&prompts);
  const ULONGLONG start = GetTickCount64();
  frmRTP& rtp = LoadRealTimeProtection();
  delmo::testing::PumpUntilIdle();
  EXPECT_LT(GetTickCount64() - start, 10000u);
  EXPECT_TRUE(IsWindow(rtp.hwnd));
  EXPECT_FALSE(IsWindowVisible(rtp.hwnd));
  EXPECT_EQ(rtp.Watch().Count(), 1);
  EXPECT_FALSE(rtp.Watch().Element(0)->Attached());
  EXPECT_FALSE(rtp.Compacting());
  EXPECT_EQ(rtp.lblrtp1.Caption(), L"");
  EXPECT_TRUE(prompts.boxes.empty());
  forms::SetPrompts(nullptr);
}

}  // namespace
}  // namespace delmo::app
