#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace delmo::controls {

// Where a needle was found in a hay: the first unit and the number of units it covers, which
// may differ from the needle's length ("Strasse" covers 6 units of "Straße").
struct TextMatch {
  std::size_t at;
  std::size_t length;
  bool operator==(const TextMatch&) const = default;
};

// The first occurrence of needle in hay, case ignored under the user's locale. Windows from
// Vista on search with FindNLSString, found at run time; XP lacks it, so there the search falls
// back to LocaleFindByCompare. An empty needle is found nowhere, as FindNLSString answers.
std::optional<TextMatch> LocaleFind(std::wstring_view hay, std::wstring_view needle);
inline bool LocaleContains(std::wstring_view hay, std::wstring_view needle) {
  return LocaleFind(hay, needle).has_value();
}

// The search XP can do, built on CompareStringW with FindNLSString's answer: the earliest
// start, then the shortest window there that compares equal to the needle. Windows run from one
// unit up to kWindowFactor times the needle's length.
std::optional<TextMatch> LocaleFindByCompare(std::wstring_view hay, std::wstring_view needle);
constexpr std::size_t kWindowFactor = 4;

}  // namespace delmo::controls
