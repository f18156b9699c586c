// HL20 list files: any bytes are refused or decoded; whatever decodes loads into a model,
// reads back through the display queries and re-encodes to a file that decodes the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "controls/listview/core/hl20_codec.h"
#include "controls/listview/core/list_model.h"

using namespace delmo::controls;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = DecodeHl20(std::span(data, size));
  if (!file) return 0;
  const auto bytes = EncodeHl20(*file);
  if (!bytes) std::abort();  // what was read always fits the format
  const auto again = DecodeHl20(*bytes);
  if (!again || again->count != file->count || !(again->record == file->record)) std::abort();

  ListModel model;
  model.AdoptRecords(ConvertRecords<std::wstring>(file->record, [](const std::string& s) {
                       return std::wstring(s.begin(), s.end());
                     }),
                     file->count);
  for (int32_t p = 0; p < model.Count() && p < 64; ++p)
    for (int32_t c = 0; c < 4; ++c) {
      (void)model.CellText(p, c);
      (void)model.CellIcon(p, c);
    }
  if (model.Count() > 0) model.ItemRemove(0);
  model.ItemAdd(0, L"", L"x", 1, 0);
  return 0;
}
