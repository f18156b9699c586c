#pragma once
// The HE3 container: "HE3" CR, XOR checksum, length, (value, code length) pairs, packed code
// table and packed Huffman data; or "HE0" CR followed by the bytes stored as they are.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace delmo::engine {

// Progress of one run in percent, raised whenever the rounded value (halves to even) changes
// from the last one raised, which starts at 0. Encoding: counting pass at input indices that
// are multiples of 1000, i / n x 7; checksum pass at multiples of 10000, i / n x 5 + 7; coding
// pass at multiples of 10000, i / n x 88 + 12. Decoding: container positions from the data
// start to the last byte read at multiples of 10000, position / container length x 89;
// checksum pass at multiples of 10000, i / bytes emitted x 11 + 89. A coded run ends with 100.
// Stored and refused runs raise only the passes they went through (encoding: the counting).
// The values of a pass are raised once it is done (the passes work on many bytes at a time).
using ProgressSink = std::function<void(std::int16_t percent)>;

// Codes the bytes in place into a container (HE3, or HE0 when the coded data would not be
// smaller than the input). Inputs over 2^31 - 1 bytes do not fit the length field: the
// buffer is left unchanged and false returned.
bool EncodeByte(std::vector<std::uint8_t>& bytes, const ProgressSink& progress = {});

enum class DecodeOutcome {
  Coded,    // an HE3 container decoded and its checksum matched
  Stored,   // an HE0 container unwrapped
  Refused,  // not a well-formed container: the buffer is unchanged
};

// Decodes a container in place; a refused one leaves the buffer as it was.
DecodeOutcome DecodeContainer(std::vector<std::uint8_t>& bytes, const ProgressSink& progress = {});

// True only after a coded container was decoded; a stored one is unwrapped and gives false.
bool DecodeByte(std::vector<std::uint8_t>& bytes, const ProgressSink& progress = {});

// The text forms: one byte per character. EncodeString gives the container; DecodeString
// gives the decoded or unwrapped bytes, or the text as it was when the container is refused.
std::string EncodeString(std::string_view text);
std::string DecodeString(std::string_view text);

}  // namespace delmo::engine
