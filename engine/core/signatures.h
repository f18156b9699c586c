#pragma once
// The signature table: 16 buckets of (code, name) lines parsed from the shipped texts,
// a map per bucket from code to its first line, and one learned slot per bucket that is
// checked before the shipped lines.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/file_code.h"

namespace delmo::engine {

inline constexpr int kBucketCount = 16;

struct SignatureLine {
  std::string code;  // 12 characters in well-formed lines; bytes as they are otherwise
  std::string name;  // may end in NUL bytes (kept from the last line of a text)
};

// Parses one bucket text: split at CR, line 0 (the header) skipped, each further line's
// first character (the LF) dropped, code before the first ";", name between the first and
// a second ";" ("" without ";"). Every line is kept, however many there are.
std::vector<SignatureLine> ParseSignatureText(std::span<const std::uint8_t> text);

struct SignatureHit {
  std::string name;
  bool learned = false;  // the hit came from the bucket's learned slot
};

class SignatureTable {
 public:
  // Replaces bucket b (0-15) by the lines of a text.
  void LoadBucket(int bucket, std::span<const std::uint8_t> text);
  void Clear();

  // The learned slot of the code's bucket first, then the first shipped line with exactly
  // this code (case-sensitive).
  std::optional<SignatureHit> Lookup(std::string_view code) const;

  // Puts a code into the learned slot of its bucket, replacing the previous learned code.
  void Learn(std::string_view code, std::string_view name);

  // Test hook: appends a line to the code's bucket as if the shipped text ended with it
  // (an earlier line with the same code still wins).
  void AddTestSignature(std::string_view code, std::string_view name);

  // Lines of a bucket as shipped (learned slot not included), in text order.
  const std::vector<SignatureLine>& Lines(int bucket) const { return buckets_[bucket].lines; }
  int Count(int bucket) const { return static_cast<int>(buckets_[bucket].lines.size()); }

 private:
  struct Bucket {
    std::vector<SignatureLine> lines;
    std::unordered_map<std::string, std::size_t> firstLine;  // code → index into lines
    std::optional<SignatureLine> learned;
  };
  static void Index(Bucket& bucket, std::size_t from);

  std::array<Bucket, kBucketCount> buckets_;
};

}  // namespace delmo::engine
