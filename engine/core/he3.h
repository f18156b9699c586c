#pragma once
// The HE3 container: "HE3" CR, XOR checksum, length, (value, code length) pairs, packed code
// table and packed Huffman data; or "HE0" CR followed by the bytes stored as they are.

#include <cstdint>
#include <vector>

namespace delmo::engine {

// Codes the bytes in place into a container (HE3, or HE0 when the coded data would not be
// smaller than the input). Inputs over 2^31 - 1 bytes do not fit the length field: the
// buffer is left unchanged and false returned.
bool EncodeByte(std::vector<std::uint8_t>& bytes);

enum class DecodeOutcome {
  Coded,    // an HE3 container decoded and its checksum matched
  Stored,   // an HE0 container unwrapped
  Refused,  // not a well-formed container: the buffer is unchanged
};

// Decodes a container in place; a refused one leaves the buffer as it was.
DecodeOutcome DecodeContainer(std::vector<std::uint8_t>& bytes);

// True only after a coded container was decoded; a stored one is unwrapped and gives false.
bool DecodeByte(std::vector<std::uint8_t>& bytes);

}  // namespace delmo::engine
