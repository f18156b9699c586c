// Any bucket text: it parses within its bytes and every parsed code finds its first line.
#include <cstdlib>

#include "engine/core/signatures.h"

using namespace delmo::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::span<const std::uint8_t> text(bytes, size);
  const std::vector<SignatureLine> lines = ParseSignatureText(text);
  SignatureTable table;
  for (int b = 0; b < kBucketCount; ++b) table.LoadBucket(b, text);
  for (const SignatureLine& line : lines) {
    const auto hit = table.Lookup(line.code);
    if (!hit) std::abort();
    for (const SignatureLine& earlier : lines) {
      if (earlier.code == line.code) {
        if (hit->name != earlier.name) std::abort();  // the first line wins
        break;
      }
    }
  }
  return 0;
}
