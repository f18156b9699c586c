// Any file read as a quarantine file: the reader and the header parser answer without
// crashing; a restored content quarantines and restores to itself.
#include <cstdlib>

#include "engine/core/quarantine_format.h"

using namespace delmo::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::span<const std::uint8_t> input(bytes, size);
  ParseQuarantineHeader(input.first(size < kQuarantineHeadBytes ? size : kQuarantineHeadBytes));
  const auto content = RestoreQuarantineContent(std::vector<std::uint8_t>(bytes, bytes + size));
  const std::vector<std::uint8_t>& data = content ? *content : std::vector<std::uint8_t>(bytes, bytes + size);
  const auto file = BuildQuarantineFile(u"C:\\fuzz\\file.bin", u"Fuzz.Name", data);
  if (!file) std::abort();
  const auto back = RestoreQuarantineContent(*file);
  if (!back || *back != data) std::abort();
  const auto fields = ParseQuarantineHeader(*file);
  if (!fields || fields->size != data.size() || fields->originalPath != u"C:\\fuzz\\file.bin") std::abort();
  return 0;
}
