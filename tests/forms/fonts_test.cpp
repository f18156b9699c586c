// The test prefix carries Wine's own fonts, so the faces our windows are laid out for answer by
// their own names as on Windows rather than through the DejaVu Sans fallback.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "forms/font.h"

namespace delmo::forms {
namespace {

std::wstring FaceSelectedFor(const wchar_t* face) {
  FontDesc desc;
  desc.Name = face;
  desc.Charset = face == std::wstring(L"Marlett") ? SYMBOL_CHARSET : DEFAULT_CHARSET;
  HFONT font = CreateFontFrom(desc);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t answer[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, answer);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return answer;
}

TEST(Fonts, ThePrefixAnswersTheWindowsFacesByTheirOwnNames) {
  for (const wchar_t* face : {L"Tahoma", L"MS Sans Serif", L"Marlett"}) {
    EXPECT_EQ(FaceSelectedFor(face), face);
  }
}

TEST(Fonts, AFaceThatDoesNotExistFallsBackToAnotherFace) {
  EXPECT_NE(FaceSelectedFor(L"No Such Face DELMO"), L"No Such Face DELMO");
}

}  // namespace
}  // namespace delmo::forms
