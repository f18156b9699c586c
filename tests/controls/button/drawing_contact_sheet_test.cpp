// One picture of every style in every state and scheme, for a person to look at:
// artifacts/button-styles.bmp in the build folder. Rows: style/scheme; columns: normal,
// hot, pressed, checked, disabled, focused, default.
#include <gtest/gtest.h>

#include <vector>

#include "controls/button/button_colors.h"
#include "controls/button/button_paint.h"
#include "controls/button/button_primitives.h"
#include "tests/controls/button/render_target.h"
#include "tests/support/artifacts.h"

namespace delmo::controls::testing {
namespace {

// Paints button styles 0 to 14, with their colour schemes, in seven states and saves them as one
// bitmap. The list of style and scheme pairs is built first because its length sets the height of
// the sheet. Each pair and state then gets a fresh model, painted on a small target of its own and
// copied into the grid. No pixel is compared: the test only expects the picture to be saved.
constexpr int kCellW = 96, kCellH = 32, kButtonW = 88, kButtonH = 26;

bool HasSchemes(long style) {
  return style == 2 || style == 3 || style == 4 || style == 5 || style == 8 || style == 9 ||
         style == 10;
}

TEST(ButtonContactSheet, EveryStyleStateAndScheme) {
  struct Row {
    long style, scheme;
  };
  std::vector<Row> rows;
  // Seven styles get schemes 0 to 3 and the other eight only scheme 0: 7 * 4 + 8 = 36 rows, 36 *
  // 32 = 1152 pixels high.
  for (long style = 0; style <= 14; ++style)
    for (long scheme = 0; scheme <= (HasSchemes(style) ? 3 : 0); ++scheme) rows.push_back({style, scheme});
  const int columns = 7;
  RenderTarget sheet(columns * kCellW, static_cast<int>(rows.size()) * kCellH);
  PaintFill(sheet.dc(), RGB(255, 255, 255), RECT{0, 0, sheet.width(), sheet.height()});

  HTHEME theme = OpenThemeData(nullptr, L"BUTTON");
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int col = 0; col < columns; ++col) {
      ButtonModel m;
      m.ButtonStyle = rows[r].style;
      ApplyStyleColorScheme(m);
      // Set after ApplyStyleColorScheme, so the row's own scheme is the one painted.
      m.ColorScheme = rows[r].scheme;
      if (rows[r].scheme == 3) m.BackColor = RGB(200, 150, 100);
      else ApplyStyleBackColor(m);
      m.Caption = L"S&can";
      m.Theme = rows[r].style == 13 ? theme : nullptr;
      switch (col) {
        case 1: m.mButtonState = kStateHot; m.mMouseOver = true; break;
        case 2: m.mButtonState = kStatePressed; m.mMouseDown = true; m.mMouseOver = true; break;
        case 3: m.Mode = 1; m.Value = true; break;
        case 4: m.Enabled = false; break;
        case 5: m.mHasFocus = true; m.ShowFocusRect = true; break;
        case 6: m.mDisplayAsDefault = true; break;
        default: break;
      }
      RenderTarget cell(kButtonW, kButtonH);
      PaintButton(m, cell.dc(), kButtonW, kButtonH);
      // The offsets centre the button in its cell: (96 - 88) / 2 = 4 and (32 - 26) / 2 = 3.
      cell.BlitTo(sheet, col * kCellW + 4, static_cast<int>(r) * kCellH + 3);
    }
  }
  if (theme) CloseThemeData(theme);
  EXPECT_TRUE(delmo::testing::SaveArtifact(sheet.Copy(), "button-styles"));
}

}  // namespace
}  // namespace delmo::controls::testing
