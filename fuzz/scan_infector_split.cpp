// The infector splitter and the dropper cut: never crash, and the pieces lie inside the input,
// each starting with "MZ" behind a separator.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/heal_split.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto pieces = delmo::engine::SplitInfectorPieces(bytes);
  const char* end = bytes.data() + bytes.size();
  const char* previous = bytes.data();
  for (const std::string_view piece : pieces) {
    if (piece.size() < 2 || piece.substr(0, 2) != "MZ") __builtin_trap();
    if (piece.data() < previous + 5 || piece.data() + piece.size() > end) __builtin_trap();
    if (std::string_view(piece.data() - 5, 5) != "|||||") __builtin_trap();
    if (piece.substr(2).find("|||||MZ") != std::string_view::npos) __builtin_trap();
    previous = piece.data() + piece.size();
  }
  delmo::engine::IsInfectedDocumentBytes(bytes);
  if (const auto document = delmo::engine::DropperDocument(bytes)) {
    if (document->data() + document->size() != end) __builtin_trap();
  }
  return 0;
}
