#pragma once

// Healing over bytes: the document a dropper carries, and the programs a file infector packed
// behind its separators.

#include <optional>
#include <string_view>
#include <vector>

namespace delmo::engine {

// A program ("MZ" start) holding a compound-document header and "Word.Document.8".
bool IsInfectedDocumentBytes(std::string_view bytes);
// The carried document: from the first compound-document header to the end; nothing when the
// file holds none.
std::optional<std::string_view> DropperDocument(std::string_view bytes);
// The packed programs: each piece starts at the "MZ" of a "|||||MZ" separator and runs to the
// next separator or the end. The part before the first separator (the infector) is no piece.
std::vector<std::string_view> SplitInfectorPieces(std::string_view bytes);

}  // namespace delmo::engine
