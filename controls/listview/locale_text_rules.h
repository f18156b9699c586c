// The user locale's text rules for sorting, Find and duplicate removal: CompareStringW,
// LocaleContains, VarR8FromStr, VarDateFromStr and LCMapStringW.
#pragma once

#include "controls/listview/core/text_rules.h"

namespace delmo::controls {

class LocaleTextRules : public TextRules {
 public:
  int CompareInsensitive(const std::wstring& a, const std::wstring& b) const override;
  bool ContainsInsensitive(const std::wstring& hay, const std::wstring& needle) const override;
  std::optional<double> Number(const std::wstring& text) const override;
  std::optional<double> Date(const std::wstring& text) const override;
  std::wstring Fold(const std::wstring& text) const override;
};

}  // namespace delmo::controls
