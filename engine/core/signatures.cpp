/*
 * Parses signature texts into buckets and answers lookups by code. LoadBucket fills a bucket's
 * lines and then its index, which stores positions in those lines, so the two must change
 * together. Lookup, Learn and AddTestSignature all choose the bucket through HexDigitIndex.
 */
#include "engine/core/signatures.h"

namespace delmo::engine {
namespace {

SignatureLine ParseLine(std::string_view line) {
  // The first character is the LF that followed the previous line's CR.
  const std::size_t semi = line.find(';');
  // Without a ";" the count is npos, so the whole line becomes the code and the name stays empty.
  std::string_view code = line.substr(0, semi);
  if (!code.empty()) code.remove_prefix(1);
  SignatureLine parsed{std::string(code), {}};
  if (semi != std::string_view::npos) {
    std::string_view rest = line.substr(semi + 1);
    parsed.name = std::string(rest.substr(0, rest.find(';')));
  }
  return parsed;
}

}  // namespace

std::vector<SignatureLine> ParseSignatureText(std::span<const std::uint8_t> text) {
  const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
  std::vector<SignatureLine> lines;
  std::size_t cr = all.find('\r');
  while (cr != std::string_view::npos) {  // element 0 (the header) ends at the first CR
    const std::size_t start = cr + 1;
    cr = all.find('\r', start);
    // The last line runs to the end of the text. A text ending in CR LF therefore yields one more
    // entry with an empty code and name.
    lines.push_back(ParseLine(all.substr(start, cr == std::string_view::npos ? cr : cr - start)));
  }
  return lines;
}

void SignatureTable::Index(Bucket& bucket, std::size_t from) {
  for (std::size_t i = from; i < bucket.lines.size(); ++i)
    bucket.firstLine.emplace(bucket.lines[i].code, i);  // keeps the earlier line
}

void SignatureTable::LoadBucket(int bucket, std::span<const std::uint8_t> text) {
  // The text's codes must belong to this bucket by HexDigitIndex, or Lookup will search another
  // bucket and miss them.
  Bucket& b = buckets_[bucket];
  b.lines = ParseSignatureText(text);
  // Needed before indexing: emplace never overwrites, so old entries would keep positions into the
  // replaced lines.
  b.firstLine.clear();
  b.learned.reset();
  Index(b, 0);
}

void SignatureTable::Clear() {
  for (Bucket& b : buckets_) b = Bucket{};
}

std::optional<SignatureHit> SignatureTable::Lookup(std::string_view code) const {
  const Bucket& b = buckets_[HexDigitIndex(code)];
  if (b.learned && b.learned->code == code) return SignatureHit{b.learned->name, true};
  const auto found = b.firstLine.find(std::string(code));
  if (found == b.firstLine.end()) return std::nullopt;
  return SignatureHit{b.lines[found->second].name, false};
}

void SignatureTable::Learn(std::string_view code, std::string_view name) {
  buckets_[HexDigitIndex(code)].learned = SignatureLine{std::string(code), std::string(name)};
}

void SignatureTable::AddTestSignature(std::string_view code, std::string_view name) {
  Bucket& b = buckets_[HexDigitIndex(code)];
  b.lines.push_back({std::string(code), std::string(name)});
  Index(b, b.lines.size() - 1);
}

}  // namespace delmo::engine
