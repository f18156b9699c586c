// The case-insensitive search XP gets (windows of any length up to a bound, chosen by
// first-level compares) against the search of windows of the needle's own length only that it
// replaced, both through CompareStringW: over the path column of 10,000 rows without the needle,
// and over one long text.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "controls/listview/locale_search.h"

namespace {

constexpr int kRows = 10000;
constexpr std::size_t kLongText = 100000;

bool SameLengthOnly(std::wstring_view hay, std::wstring_view needle) {
  const int length = static_cast<int>(needle.size());
  for (std::size_t at = 0; at + needle.size() <= hay.size(); ++at) {
    if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, hay.data() + at, length, needle.data(),
                       length) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

template <class Search>
double Seconds(const std::wstring* texts, int count, std::wstring_view needle, Search&& search) {
  int found = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) found += search(texts[i], needle) ? 1 : 0;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (found) std::fprintf(stderr, "the needle was found\n");
  return s;
}

void Report(const char* name, const std::wstring* texts, int count, std::wstring_view needle,
            const char* what) {
  const double ours = Seconds(texts, count, needle, [](std::wstring_view h, std::wstring_view n) {
    return delmo::controls::LocaleFindByCompare(h, n).has_value();
  });
  const double before = Seconds(texts, count, needle, SameLengthOnly);
  std::printf("%s: %.2f  # %s: %.1f ms, against %.1f ms for windows of the needle's length only\n",
              name, ours / before, what, ours * 1000, before * 1000);
}

}  // namespace

int main() {
  static std::wstring rows[kRows];
  for (int i = 0; i < kRows; ++i) {
    rows[i] = L"C:\\Users\\user\\Downloads\\folder " + std::to_wstring(i) + L"\\setup.exe";
  }
  std::wstring text;
  const wchar_t* words[] = {L"system ", L"windows ", L"program ", L"files ", L"service "};
  for (int i = 0; text.size() < kLongText; ++i) text += words[i * 3 % 5];
  Report("list-find-xp-rows", rows, kRows, L"trojan", "XP's Find over 10,000 paths");
  Report("list-find-xp-long-text", &text, 1, L"servicex", "XP's Find over a 100,000-unit text");
  return 0;
}
