#pragma once

// The on-screen keyboard's 46 character keys: their captions in the normal and the shifted
// layer, where each stands, and what a key types.

#include <string>
#include <string_view>
#include <vector>

namespace delmo::app {

inline constexpr int kVirtualKeyCount = 46;

// The key's caption in the normal or the shifted layer ("" outside 0..45).
std::wstring_view KeyCaption(int index, bool shifted);
// Keys whose shifted caption differs: the number row, the brackets and the punctuation.
bool KeyChangesWithShift(int index);
// The key indices of the four rows, left to right.
const std::vector<std::vector<int>>& KeyboardRows();
// What a key showing caption types: lower case without Shift; with Shift, letters in upper
// case and symbol keys as they show.
std::wstring TypedText(int index, std::wstring_view caption, bool shift);

}  // namespace delmo::app
