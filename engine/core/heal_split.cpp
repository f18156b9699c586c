/*
 * Looks for fixed byte sequences and hands back views into the caller's buffer; nothing is copied,
 * so that buffer must outlive the results.
 */
#include "engine/core/heal_split.h"

namespace delmo::engine {
namespace {
constexpr std::string_view kOle2{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view kWordMarker{"Word.Document.8"};
constexpr std::string_view kSeparator{"|||||MZ"};
constexpr size_t kBars = 5;  // the piece starts after the bars, at "MZ"
}  // namespace

bool IsInfectedDocumentBytes(std::string_view bytes) {
  // substr clamps to the available length, so an input shorter than two bytes compares unequal
  // instead of throwing.
  const bool mz = bytes.substr(0, 2) == "MZ";
  const bool ole = bytes.find(kOle2) != std::string_view::npos;
  const bool word = bytes.find(kWordMarker) != std::string_view::npos;
  return mz && ole && word;
}

std::optional<std::string_view> DropperDocument(std::string_view bytes) {
  const size_t at = bytes.find(kOle2);
  if (at == std::string_view::npos) return std::nullopt;
  return bytes.substr(at);
}

std::vector<std::string_view> SplitInfectorPieces(std::string_view bytes) {
  std::vector<std::string_view> pieces;
  size_t sep = bytes.find(kSeparator);
  while (sep != std::string_view::npos) {
    // With separators at 10 and 50, the first piece starts at 15 and has length 50 - 15 = 35; the
    // last one takes npos and runs to the end.
    const size_t start = sep + kBars;
    const size_t next = bytes.find(kSeparator, start);
    pieces.push_back(bytes.substr(start, next == std::string_view::npos ? std::string_view::npos
                                                                        : next - start));
    sep = next;
  }
  return pieces;
}

}  // namespace delmo::engine
