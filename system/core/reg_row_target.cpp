/*
 * Packs the target of a registry row into one string and unpacks it again. Both directions use the
 * same six fields in the same order: root name, key path, value name, wanted text, program and
 * 64-bit mark. Lengths, not separators, show where a field ends, so its text may hold colons or
 * NULs. Decoding eats the string from the front and gives nothing at the first thing that does not
 * fit.
 */
#include "system/core/reg_row_target.h"

#include <array>

namespace delmo::sys {
namespace {

// "Run" is written as "3:Run" and an empty field as "0:".
void AppendField(std::wstring& out, std::wstring_view field) {
  out += std::to_wstring(field.size());
  out += L':';
  out += field;
}

// Takes one field off the front of rest.
std::optional<std::wstring> TakeField(std::wstring_view& rest) {
  const auto colon = rest.find(L':');
  // At most nine digits are accepted, so the length stays below 1,000,000,000 and cannot overflow
  // even a 32-bit size_t.
  if (colon == 0 || colon == std::wstring_view::npos || colon > 9) return std::nullopt;
  std::size_t length = 0;
  for (const wchar_t c : rest.substr(0, colon)) {
    if (c < L'0' || c > L'9') return std::nullopt;
    length = length * 10 + static_cast<std::size_t>(c - L'0');
  }
  rest.remove_prefix(colon + 1);
  // Needed because substr would quietly shorten a field that claims more text than is left.
  if (length > rest.size()) return std::nullopt;
  std::wstring field(rest.substr(0, length));
  rest.remove_prefix(length);
  return field;
}

constexpr std::wstring_view kView64Mark = L"64";

}  // namespace

std::wstring EncodeRegRowTarget(const RegRowTarget& target) {
  std::wstring out;
  for (const std::wstring_view field : {RootKeyName(target.root), std::wstring_view(target.key_path),
                                        std::wstring_view(target.value_name), std::wstring_view(target.wanted),
                                        std::wstring_view(target.program),
                                        target.view64 ? kView64Mark : std::wstring_view()})
    AppendField(out, field);
  return out;
}

std::optional<RegRowTarget> DecodeRegRowTarget(std::wstring_view key) {
  std::array<std::wstring, 6> fields;
  for (auto& field : fields) {
    auto taken = TakeField(key);
    if (!taken) return std::nullopt;
    field = std::move(*taken);
  }
  // Text left over after the sixth field means this is not a whole target.
  if (!key.empty()) return std::nullopt;
  const RegRoot root = RootKeyFromName(fields[0]);
  // RegRoot::None is encoded as an empty name, so only an empty field may decode to it.
  if (root == RegRoot::None && !fields[0].empty()) return std::nullopt;
  if (!fields[5].empty() && fields[5] != kView64Mark) return std::nullopt;
  return RegRowTarget{root, std::move(fields[1]), std::move(fields[2]), std::move(fields[3]),
                      std::move(fields[4]), !fields[5].empty()};
}

std::wstring ShownValueName(std::wstring_view name) {
  std::wstring shown;
  for (const wchar_t c : name) {
    if (c == L'\0')
      shown += L"<NUL>";
    else
      shown += c;
  }
  return shown;
}

}  // namespace delmo::sys
