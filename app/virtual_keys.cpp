/*
 * Answers from one constant table what each key shows and whether Shift changes it, and turns a
 * shown caption into typed text. The key index ties the table, the rows and the symbol test in
 * TypedText together, so reordering the table means changing all three. No Shift state is kept
 * here; the caller passes it in.
 */
#include "app/virtual_keys.h"

#include <cwctype>

namespace delmo::app {

namespace {
struct Key {
  const wchar_t* normal;
  const wchar_t* shifted;
};

// By index: Q to P, the brackets, A to L, ";" "'", Z to M, "," "." "/", then the number row
// from its right end ("\") to its left ("1").
constexpr Key kKeys[kVirtualKeyCount] = {
    {L"Q", L"Q"}, {L"W", L"W"}, {L"E", L"E"}, {L"R", L"R"}, {L"T", L"T"}, {L"Y", L"Y"},
    {L"U", L"U"}, {L"I", L"I"}, {L"O", L"O"}, {L"P", L"P"}, {L"[", L"{"}, {L"]", L"}"},
    {L"A", L"A"}, {L"S", L"S"}, {L"D", L"D"}, {L"F", L"F"}, {L"G", L"G"}, {L"H", L"H"},
    {L"J", L"J"}, {L"K", L"K"}, {L"L", L"L"}, {L";", L":"}, {L"'", L"\""}, {L"Z", L"Z"},
    {L"X", L"X"}, {L"C", L"C"}, {L"V", L"V"}, {L"B", L"B"}, {L"N", L"N"}, {L"M", L"M"},
    {L",", L"<"}, {L".", L">"}, {L"/", L"?"}, {L"\\", L"|"}, {L"=", L"+"}, {L"-", L"_"},
    {L"0", L")"}, {L"9", L"("}, {L"8", L"*"}, {L"7", L"&"}, {L"6", L"^"}, {L"5", L"%"},
    {L"4", L"$"}, {L"3", L"#"}, {L"2", L"@"}, {L"1", L"!"}};

bool Valid(int index) { return index >= 0 && index < kVirtualKeyCount; }
}  // namespace

std::wstring_view KeyCaption(int index, bool shifted) {
  if (!Valid(index)) return {};
  return shifted ? kKeys[index].shifted : kKeys[index].normal;
}

bool KeyChangesWithShift(int index) {
  // The string_view on the left makes this compare characters; two bare pointers would compare
  // addresses.
  return Valid(index) && std::wstring_view(kKeys[index].normal) != kKeys[index].shifted;
}

const std::vector<std::vector<int>>& KeyboardRows() {
  // The number row counts down because the table lists it from the right: 45 is "1" and 33 is "\".
  static const std::vector<std::vector<int>> rows = {
      {45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
      {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
      {23, 24, 25, 26, 27, 28, 29, 30, 31, 32}};
  return rows;
}

std::wstring TypedText(int index, std::wstring_view caption, bool shift) {
  std::wstring text(caption);
  // Symbol keys (";", "'", ",", ".", "/" and the number row) type what they show.
  const bool symbolKey = index == 21 || index == 22 || index >= 30;
  // The caption is already the shifted one, so key 45 showing "!" returns "!". The brackets, 10
  // and 11, go through the loop instead, where changing case leaves "{" as it is.
  if (shift && symbolKey) return text;
  for (wchar_t& c : text) c = static_cast<wchar_t>(shift ? std::towupper(c) : std::towlower(c));
  return text;
}

}  // namespace delmo::app
