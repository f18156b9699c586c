// Any bytes as a rule text, through all three loaders: they must end, bound their output by the
// input and never touch memory they do not own.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "system/core/reg_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto deletes = delmo::sys::ParseStringDeleteRules(text, L"C:\\windows");
  const auto resets = delmo::sys::ParseStringResetRules(text, L"C:\\windows");
  const auto dwords = delmo::sys::ParseDwordResetRules(text);
  if (deletes.rules.size() > size || resets.rules.size() > size || dwords.rules.size() > size)
    __builtin_trap();
  for (const auto& rule : deletes.rules) (void)delmo::sys::RootKeyName(rule.root);
  return 0;
}
