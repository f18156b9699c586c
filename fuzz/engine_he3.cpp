// Any buffer: a refused container stays unchanged, an accepted one re-codes to the same
// bytes, and the input coded as data decodes back to itself.
#include <cstdlib>

#include "engine/core/he3.h"

using delmo::engine::DecodeContainer;
using delmo::engine::DecodeOutcome;
using delmo::engine::EncodeByte;

namespace {

void RoundTrip(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> coded = data;
  if (!EncodeByte(coded)) std::abort();
  if (DecodeContainer(coded) == DecodeOutcome::Refused || coded != data) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::vector<std::uint8_t> input(bytes, bytes + size);
  std::vector<std::uint8_t> decoded = input;
  const DecodeOutcome outcome = DecodeContainer(decoded);
  if (outcome == DecodeOutcome::Refused) {
    if (decoded != input) std::abort();
  } else {
    RoundTrip(decoded);
  }
  RoundTrip(input);
  return 0;
}
