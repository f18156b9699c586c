// The locale-dependent text rules of sorting, Find and duplicate removal. The control passes
// the user locale's rules (controls/listview/locale_text_rules.h); PlainTextRules serves the
// platform-free tests.
#pragma once

#include <optional>
#include <string>

namespace delmo::controls {

class TextRules {
 public:
  virtual ~TextRules() = default;
  // <0, 0 or >0, ignoring case, in the user's collation.
  virtual int CompareInsensitive(const std::wstring& a, const std::wstring& b) const = 0;
  // True when needle occurs in hay ignoring case (hay and needle non-empty).
  virtual bool ContainsInsensitive(const std::wstring& hay, const std::wstring& needle) const = 0;
  // The cell as a number, when it reads as one.
  virtual std::optional<double> Number(const std::wstring& text) const = 0;
  // The cell as a date serial (days since 30 December 1899, time as the fraction).
  virtual std::optional<double> Date(const std::wstring& text) const = 0;
  // A case-folded key: two texts that differ only in case give the same key.
  virtual std::wstring Fold(const std::wstring& text) const = 0;
};

// Ordinal rules: towlower folding, C-locale numbers, dates as "YYYY-MM-DD[ HH:MM[:SS]]".
class PlainTextRules : public TextRules {
 public:
  int CompareInsensitive(const std::wstring& a, const std::wstring& b) const override;
  bool ContainsInsensitive(const std::wstring& hay, const std::wstring& needle) const override;
  std::optional<double> Number(const std::wstring& text) const override;
  std::optional<double> Date(const std::wstring& text) const override;
  std::wstring Fold(const std::wstring& text) const override;
};

}  // namespace delmo::controls
