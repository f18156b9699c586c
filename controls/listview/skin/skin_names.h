// The skin families by style number and the resource names of their parts.
#pragma once

#include <cstdint>
#include <string>

namespace delmo::controls {

inline constexpr int32_t kSkinStyleCount = 6;       // headers and check boxes: 0..5
inline constexpr int32_t kScrollSkinStyleCount = 5;  // scroll bars: 0..4 (no XP bars)

// "CLASSIC", "ECLIPSE", "LIME", "METALLIC", "GLOSS", "XP"; empty outside 0..5.
inline const wchar_t* SkinWord(int32_t style) {
  static constexpr const wchar_t* kWords[] = {L"CLASSIC", L"ECLIPSE", L"LIME", L"METALLIC", L"GLOSS", L"XP"};
  return style >= 0 && style < kSkinStyleCount ? kWords[style] : L"";
}

// "<WORD>-<PART>", e.g. SkinResource(4, L"HEADER") = "GLOSS-HEADER"; empty outside 0..5.
inline std::wstring SkinResource(int32_t style, const wchar_t* part) {
  const std::wstring word = SkinWord(style);
  return word.empty() ? std::wstring() : word + L"-" + part;
}

}  // namespace delmo::controls
