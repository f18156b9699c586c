#include "controls/listview/locale_search.h"

#include <windows.h>

#include <algorithm>

#include "forms/system_function.h"

namespace delmo::controls {
namespace {

using FindNlsString = int(WINAPI*)(LCID, DWORD, LPCWSTR, int, LPCWSTR, int, LPINT);
constexpr DWORD kFindFromStart = 0x00400000;  // FIND_FROMSTART, declared for Vista and later
constexpr DWORD kMatchFlags = NORM_IGNORECASE;
// The first level only: letters without their accents, case, width or kana type.
constexpr DWORD kFirstLevelFlags =
    NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH;

FindNlsString NewerSearch() {
  static const FindNlsString find =
      forms::SystemFunction<FindNlsString>(L"kernel32.dll", "FindNLSString");
  return find;
}

// The needle against the windows that start at one place of the hay.
class WindowsAt {
 public:
  WindowsAt(std::wstring_view rest, std::wstring_view needle) : rest_(rest), needle_(needle) {}

  // -1, 0 or 1: the window of `length` units against the needle at the first level.
  int FirstLevel(std::size_t length) const { return Compare(kFirstLevelFlags, length) - CSTR_EQUAL; }
  bool Matches(std::size_t length) const { return Compare(kMatchFlags, length) == CSTR_EQUAL; }

 private:
  int Compare(DWORD flags, std::size_t length) const {
    return CompareStringW(LOCALE_USER_DEFAULT, flags, rest_.data(), static_cast<int>(length),
                          needle_.data(), static_cast<int>(needle_.size()));
  }

  std::wstring_view rest_;
  std::wstring_view needle_;
};

// The shortest window of 1..longest units equal to the needle. Growing a window only appends
// first-level weights, so its first-level order against the needle runs less, equal, greater:
// the longest window below the needle, or a one-unit window above it, rules the place out in one
// or two compares (the common case of a row without the needle), and otherwise a binary search
// finds where the equal windows begin.
std::optional<std::size_t> ShortestMatch(const WindowsAt& windows, std::size_t longest) {
  int at_high = windows.FirstLevel(longest);
  if (at_high < 0) return std::nullopt;
  std::size_t low = 1, high = longest;  // the first window not below the needle is in low..high
  while (low < high) {
    const std::size_t mid = low == 1 ? 1 : low + (high - low) / 2;
    const int order = windows.FirstLevel(mid);
    if (order >= 0) {
      high = mid;
      at_high = order;
    } else {
      low = mid + 1;
    }
  }
  if (at_high != 0) return std::nullopt;
  // Units without first-level weight (accents, soft hyphens) extend the equal windows.
  for (std::size_t length = high;; ++length) {
    if (windows.Matches(length)) return length;
    if (length == longest || windows.FirstLevel(length + 1) != 0) return std::nullopt;
  }
}

}  // namespace

std::optional<TextMatch> LocaleFindByCompare(std::wstring_view hay, std::wstring_view needle) {
  if (needle.empty()) return std::nullopt;  // FindNLSString refuses an empty needle: found nowhere
  for (std::size_t at = 0; at < hay.size(); ++at) {
    const std::size_t longest = std::min(hay.size() - at, kWindowFactor * needle.size());
    if (const auto length = ShortestMatch(WindowsAt(hay.substr(at), needle), longest)) {
      return TextMatch{at, *length};
    }
  }
  return std::nullopt;
}

std::optional<TextMatch> LocaleFind(std::wstring_view hay, std::wstring_view needle) {
  const FindNlsString find = NewerSearch();
  if (!find) return LocaleFindByCompare(hay, needle);
  int length = 0;
  const int at = find(LOCALE_USER_DEFAULT, kFindFromStart | kMatchFlags, hay.data(),
                      static_cast<int>(hay.size()), needle.data(), static_cast<int>(needle.size()),
                      &length);
  if (at < 0) return std::nullopt;
  return TextMatch{static_cast<std::size_t>(at), static_cast<std::size_t>(length)};
}

}  // namespace delmo::controls
