// HE3 encode and decode speed as a ratio to zlib's Huffman-only deflate and inflate, on two
// deterministic 8 MiB buffers (text-like and binary-like); the lower ratio of the two counts.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/he3.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// 8 shifted left by 20 bits is 8,388,608 bytes.
constexpr std::size_t kSize = 8u << 20;
constexpr int kRuns = 7;

// The fixed seed gives the same buffer on each run with the same standard library. Another library
// may draw different words, since the standard does not fix the algorithm of
// geometric_distribution.
Bytes TextLike() {
  static const char* const words[] = {"the", "of", "and", "scan", "virus", "file", "quarantine", "to", "a",
                                      "in", "is", "DELMO", "registry", "value", "process", "heuristic", "with",
                                      "drive", "folder", "signature", "restore", "for", "on", "windows"};
  std::mt19937 rng(2024);
  std::geometric_distribution<int> pick(0.18);
  Bytes b;
  b.reserve(kSize);
  while (b.size() < kSize) {
    // Early words are favoured: the first comes up with a chance of 0.18, the second with 0.82 *
    // 0.18, about 0.15. Draws past the end of the list become the last word.
    const std::string w = words[std::min<int>(pick(rng), std::size(words) - 1)];
    b.insert(b.end(), w.begin(), w.end());
    // About 9% of the separators are newlines, 10% commas (10/11 * 1/9) and the rest spaces.
    b.push_back(rng() % 11 == 0 ? '\n' : (rng() % 9 == 0 ? ',' : ' '));
  }
  // The last word may run past the size, so the excess is cut off.
  b.resize(kSize);
  return b;
}

Bytes BinaryLike() {
  // Machine-code-like: many zeros and small values, a skewed spread over all 256 values.
  std::mt19937 rng(77);
  std::geometric_distribution<int> small(0.08);
  Bytes b(kSize);
  for (auto& x : b) {
    const unsigned r = rng() % 100;
    // Of 100 draws about 30 give zero, 55 a small value averaging 11.5 (0.92 / 0.08), and 15 any
    // byte with equal chance.
    x = r < 30 ? 0 : r < 85 ? static_cast<std::uint8_t>(small(rng)) : static_cast<std::uint8_t>(rng());
  }
  return b;
}

// Keeps the fastest of kRuns runs, the one least disturbed by other work on the machine. prepare
// runs before the clock starts, so restoring the input is not counted.
double BestSeconds(const std::function<void()>& prepare, const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Each ratio is zlib's time divided by HE3's, so a value above 1 means HE3 was faster.
struct Ratios {
  double encode, decode;
};

// Times both codecs on the same input and compares each decoded result with it. A mismatch aborts,
// so no speed is printed for wrong output.
Ratios Measure(const Bytes& input) {
  // zlib, Huffman only.
  Bytes deflated(compressBound(input.size()) + 64);
  std::size_t deflatedSize = 0;
  const double zEncode = BestSeconds([] {}, [&] {
    z_stream z{};
    // Z_HUFFMAN_ONLY turns off the search for repeated strings, which leaves deflate with the
    // entropy coding alone.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY);
    z.next_in = const_cast<Bytes::value_type*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = deflated.data();
    z.avail_out = static_cast<uInt>(deflated.size());
    // The output buffer is at least compressBound long, so a single call must finish the stream;
    // any other result ends the program.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    // The buffer keeps its full size, so the decoder needs the stream's real length from here.
    deflatedSize = z.total_out;
    deflateEnd(&z);
  });
  Bytes inflated(input.size());
  const double zDecode = BestSeconds([] {}, [&] {
    z_stream z{};
    inflateInit2(&z, 15);
    z.next_in = deflated.data();
    z.avail_in = static_cast<uInt>(deflatedSize);
    z.next_out = inflated.data();
    z.avail_out = static_cast<uInt>(inflated.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    inflateEnd(&z);
  });
  if (inflated != input) std::abort();

  Bytes work, container;
  // The encoder works in place, so each run starts from a fresh copy; otherwise the second run
  // would encode the first one's output.
  const double heEncode = BestSeconds([&] { work = input; }, [&] { delmo::engine::EncodeByte(work); });
  // Kept apart because each decoding run overwrites work and needs the encoded bytes again.
  container = work;
  const double heDecode = BestSeconds([&] { work = container; },
                                      [&] { if (delmo::engine::DecodeContainer(work) != delmo::engine::DecodeOutcome::Coded) std::abort(); });
  if (work != input) std::abort();
  return {zEncode / heEncode, zDecode / heDecode};
}

}  // namespace

int main() {
  const Ratios text = Measure(TextLike());
  const Ratios binary = Measure(BinaryLike());
  // The headline figure is the lower ratio, so a gain on one kind of data cannot hide a loss on
  // the other.
  std::printf("he3-encode-vs-zlib: %.2f  # HE3 encode speed / zlib Huffman-only deflate, lower of text-like %.2f and binary-like %.2f (8 MiB each)\n",
              std::min(text.encode, binary.encode), text.encode, binary.encode);
  std::printf("he3-decode-vs-zlib: %.2f  # HE3 decode speed / zlib inflate of the Huffman-only stream, lower of text-like %.2f and binary-like %.2f (8 MiB each)\n",
              std::min(text.decode, binary.decode), text.decode, binary.decode);
  return 0;
}
