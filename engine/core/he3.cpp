#include "engine/core/he3.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace delmo::engine {
namespace {

constexpr std::uint8_t kMagicH = 'H', kMagicE = 'E', kCoded = '3', kStored = '0', kMagicEnd = '\r';
constexpr std::size_t kMagicBytes = 4;
constexpr std::size_t kCodedHeaderBytes = 11;  // magic, checksum, length, N
constexpr int kMaxNodes = 512;

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);  // little-endian hosts only (x86, x86-64)
  return v;
}
void Store64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, sizeof v); }

// Raises each rounded value once, in order; see ProgressSink.
class Progress {
 public:
  explicit Progress(const ProgressSink& sink) : sink_(sink) {}
  // The values of a pass over positions [first, end) at multiples of step:
  // offset + position / total x scale.
  void Pass(std::uint64_t first, std::uint64_t end, std::uint64_t step, double total, double scale,
            double offset) {
    if (!sink_ || total <= 0) return;
    for (std::uint64_t i = (first + step - 1) / step * step; i < end; i += step)
      Raise(static_cast<double>(i) / total * scale + offset);
  }
  void Finish() { Raise(100); }

 private:
  void Raise(double value) {
    if (!sink_) return;
    const auto percent = static_cast<std::int16_t>(std::nearbyint(value));  // halves to even
    if (percent == last_) return;
    last_ = percent;
    sink_(percent);
  }
  const ProgressSink& sink_;
  std::int16_t last_ = 0;
};

// ---- encoder ----

struct Histogram {
  std::array<std::uint64_t, 256> count{};
  std::uint8_t checksum = 0;
};

Histogram Count(const std::vector<std::uint8_t>& bytes) {
  // Four tables so that runs of one value do not serialise on one counter.
  std::array<std::array<std::uint32_t, 256>, 4> part{};
  const std::uint8_t* p = bytes.data();
  const std::size_t n = bytes.size();
  std::uint64_t x = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t v = Load64(p + i);
    x ^= v;
    ++part[0][v & 0xFF];
    ++part[1][(v >> 8) & 0xFF];
    ++part[2][(v >> 16) & 0xFF];
    ++part[3][(v >> 24) & 0xFF];
    ++part[0][(v >> 32) & 0xFF];
    ++part[1][(v >> 40) & 0xFF];
    ++part[2][(v >> 48) & 0xFF];
    ++part[3][v >> 56];
  }
  Histogram h;
  for (; i < n; ++i) {
    ++part[0][p[i]];
    h.checksum ^= p[i];
  }
  for (int s = 0; s < 64; s += 8) h.checksum ^= static_cast<std::uint8_t>(x >> s);
  for (int v = 0; v < 256; ++v)
    h.count[v] = std::uint64_t{part[0][v]} + part[1][v] + part[2][v] + part[3][v];
  return h;
}

// A code word: its bits from the root down, the first one at bit 0. A Huffman code of at
// most 2^31 - 1 weights is at most 44 bits deep (the Fibonacci bound), so 64 bits hold it.
struct CodeWord {
  std::uint64_t bits = 0;
  int length = 0;
};

// Joins the two lightest parentless nodes until one is left; ties keep the earlier node.
std::array<CodeWord, 256> BuildCodes(const Histogram& h) {
  struct Node {
    std::uint64_t weight;
    int parent, left, right, value;
  };
  std::vector<Node> nodes;
  nodes.reserve(kMaxNodes);
  for (int v = 0; v < 256; ++v)
    if (h.count[v] != 0) nodes.push_back({h.count[v], -1, -1, -1, v});
  const std::size_t leaves = nodes.size();
  for (std::size_t round = 1; round < leaves; ++round) {
    int first = -1, second = -1;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
      if (nodes[i].parent != -1) continue;
      if (first == -1) { first = i; continue; }
      if (second == -1) { second = i; continue; }
      const std::uint64_t w = nodes[i].weight, w1 = nodes[first].weight, w2 = nodes[second].weight;
      if (w < w1 && w < w2) {
        (w1 < w2 ? second : first) = i;
      } else if (w < w1) {
        first = i;
      } else if (w < w2) {
        second = i;
      }
    }
    const int made = static_cast<int>(nodes.size());
    nodes.push_back({nodes[first].weight + nodes[second].weight, -1, first, second, -1});
    nodes[first].parent = made;
    nodes[second].parent = made;
  }
  std::array<CodeWord, 256> codes{};
  if (nodes.empty()) return codes;
  // Walk from the root: left appends 0, right appends 1.
  struct Step {
    int node;
    CodeWord word;
  };
  std::vector<Step> stack{{static_cast<int>(nodes.size()) - 1, {}}};
  while (!stack.empty()) {
    Step s = stack.back();
    stack.pop_back();
    const Node& n = nodes[s.node];
    if (n.value >= 0) {
      codes[n.value] = s.word;
      continue;
    }
    CodeWord right = s.word;
    right.bits |= std::uint64_t{1} << right.length;
    ++right.length;
    CodeWord left = s.word;
    ++left.length;
    stack.push_back({n.right, right});
    stack.push_back({n.left, left});
  }
  return codes;
}

// Appends bits least significant first; the buffer must have 8 bytes of slack.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : out_(out) {}
  void Put(std::uint64_t bits, int count) {  // count <= 56: used_ stays below 64
    acc_ |= bits << used_;
    used_ += count;
    Store64(out_, acc_);
    out_ += used_ >> 3;
    acc_ >>= used_ & ~7;  // used_ <= 63
    used_ &= 7;
  }
  // Writes the partial last byte.
  void Finish() {
    if (used_ > 0) *out_++ = static_cast<std::uint8_t>(acc_);
    used_ = 0;
    acc_ = 0;
  }

 private:
  std::uint8_t* out_;
  std::uint64_t acc_ = 0;
  int used_ = 0;
};

void EncodeData(const std::vector<std::uint8_t>& in, const std::array<CodeWord, 256>& codes,
                int maxLength, BitWriter& writer) {
  const std::size_t n = in.size();
  std::array<std::uint64_t, 256> word{};
  std::array<std::uint8_t, 256> length{};
  for (int v = 0; v < 256; ++v) {
    word[v] = codes[v].bits;
    length[v] = static_cast<std::uint8_t>(codes[v].length);
  }
  const std::uint8_t* p = in.data();
  std::size_t i = 0;
  if (maxLength <= 14) {  // four words per store: 7 + 4 * 14 < 64
    for (; i + 4 <= n; i += 4) {
      std::uint64_t bits = word[p[i]];
      int count = length[p[i]];
      bits |= word[p[i + 1]] << count;
      count += length[p[i + 1]];
      bits |= word[p[i + 2]] << count;
      count += length[p[i + 2]];
      bits |= word[p[i + 3]] << count;
      count += length[p[i + 3]];
      writer.Put(bits, count);
    }
  } else if (maxLength <= 28) {  // two words per store
    for (; i + 2 <= n; i += 2) {
      const int first = length[p[i]];
      writer.Put(word[p[i]] | (word[p[i + 1]] << first), first + length[p[i + 1]]);
    }
  }
  for (; i < n; ++i) writer.Put(word[p[i]], length[p[i]]);
}

// ---- decoder ----

struct DecodeTree {
  // Node 0 is the root; -1 marks a missing child; value -1 an inner node.
  std::array<std::array<std::int16_t, 2>, kMaxNodes> child;
  std::array<std::int16_t, kMaxNodes> value;
  int size = 1;

  DecodeTree() {
    for (auto& c : child) c = {-1, -1};
    value.fill(-1);
  }
  // Adds a code read from the table; false when the codes are no prefix code or need too
  // many nodes.
  bool Add(int symbol, const std::uint8_t* table, std::uint64_t firstBit, int length) {
    int node = 0;
    for (int i = 0; i < length; ++i) {
      if (value[node] >= 0) return false;  // runs through a leaf
      const std::uint64_t bit = firstBit + static_cast<std::uint64_t>(i);
      const int b = (table[bit >> 3] >> (bit & 7)) & 1;
      if (child[node][b] < 0) {
        if (size == kMaxNodes) return false;
        child[node][b] = static_cast<std::int16_t>(size++);
      }
      node = child[node][b];
    }
    if (value[node] >= 0 || child[node][0] >= 0 || child[node][1] >= 0) return false;
    value[node] = static_cast<std::int16_t>(symbol);
    return true;
  }
};

// A multi-bit lookup: the next `bits` stream bits give up to three whole codes (their
// symbols and the bits they take), or none, in which case the tree is walked bit by bit.
// Entry layout: symbols in bits 0-23 (the first lowest), count in bits 24-25, bits taken in
// bits 28-31.
constexpr int kMaxLookupBits = 12;
constexpr std::size_t kSmallOutput = 4096;  // below this a smaller table builds faster
constexpr int kSymbolsPerEntry = 3;

void BuildLookup(const DecodeTree& tree, int bits, std::vector<std::uint32_t>& table) {
  struct Single {
    std::uint8_t symbol = 0, length = 0;  // length 0: no whole code within the bits
  };
  std::vector<Single> single(std::size_t{1} << bits);
  for (std::size_t index = 0; index < single.size(); ++index) {
    int node = 0;
    for (int depth = 0; depth < bits; ++depth) {
      node = tree.child[node][(index >> depth) & 1];
      if (node < 0) break;
      if (tree.value[node] >= 0) {
        single[index] = {static_cast<std::uint8_t>(tree.value[node]), static_cast<std::uint8_t>(depth + 1)};
        break;
      }
    }
  }
  table.assign(single.size(), 0);
  for (std::size_t index = 0; index < single.size(); ++index) {
    std::uint32_t symbols = 0, count = 0, taken = 0;
    std::size_t rest = index;
    while (count < kSymbolsPerEntry) {
      const Single s = single[rest];
      // Bits past the window read as 0 in `rest`: a code counts only if it ends inside it.
      if (s.length == 0 || taken + s.length > static_cast<std::uint32_t>(bits)) break;
      symbols |= std::uint32_t{s.symbol} << (8 * count);
      ++count;
      taken += s.length;
      rest >>= s.length;
    }
    table[index] = symbols | count << 24 | taken << 28;
  }
}

struct Container {
  std::uint8_t checksum;
  std::size_t length;
  const std::uint8_t* data;
  std::size_t dataBytes;
};

bool DecodeCoded(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, Progress& progress) {
  const std::size_t size = in.size();
  if (size < kCodedHeaderBytes) return false;
  const std::uint8_t* p = in.data();
  const std::int32_t length = static_cast<std::int32_t>(std::uint32_t{p[5]} | std::uint32_t{p[6]} << 8 |
                                                        std::uint32_t{p[7]} << 16 | std::uint32_t{p[8]} << 24);
  const int symbols = static_cast<std::int16_t>(p[9] | p[10] << 8);
  if (length <= 0 || symbols < 2 || symbols > 256) return false;
  const std::size_t tableStart = kCodedHeaderBytes + 2 * static_cast<std::size_t>(symbols);
  if (tableStart > size) return false;
  std::uint64_t totalBits = 0;
  int maxLength = 0;
  for (int i = 0; i < symbols; ++i) {
    const std::uint8_t v = p[kCodedHeaderBytes + 2 * i], len = p[kCodedHeaderBytes + 2 * i + 1];
    if (len == 0) return false;
    if (i > 0 && v <= p[kCodedHeaderBytes + 2 * (i - 1)]) return false;  // strictly ascending
    totalBits += len;
    maxLength = std::max<int>(maxLength, len);
  }
  const std::size_t tableBytes = static_cast<std::size_t>((totalBits + 7) / 8);
  if (tableStart + tableBytes > size) return false;

  DecodeTree tree;
  std::uint64_t bit = 0;
  for (int i = 0; i < symbols; ++i) {
    const int len = p[kCodedHeaderBytes + 2 * i + 1];
    if (!tree.Add(p[kCodedHeaderBytes + 2 * i], p + tableStart, bit, len)) return false;
    bit += static_cast<std::uint64_t>(len);
  }

  const Container c{p[4], static_cast<std::size_t>(length), p + tableStart + tableBytes,
                    size - tableStart - tableBytes};
  if (c.length / 8 > c.dataBytes) return false;  // every code is at least one bit

  const int lookupBits = c.length < kSmallOutput ? std::min(kMaxLookupBits, maxLength) : kMaxLookupBits;
  std::vector<std::uint32_t> lookup;
  BuildLookup(tree, lookupBits, lookup);
  const std::uint64_t lookupMask = (std::uint64_t{1} << lookupBits) - 1;
  const std::uint64_t availableBits = static_cast<std::uint64_t>(c.dataBytes) * 8;

  std::vector<std::uint8_t> result(c.length);
  std::uint8_t* o = result.data();
  std::size_t emitted = 0;
  std::uint64_t pos = 0;  // bit position in the data
  // Four lookups per 64-bit load (4 x 12 bits of the at least 57 it holds); each writes four
  // bytes, so the fast path keeps 16 bytes of room before the end of the output.
  constexpr int kLookupsPerLoad = 4;
  constexpr std::size_t kFastRoom = 16;
  while (emitted < c.length) {
    if (emitted + kFastRoom <= c.length && (pos >> 3) + 8 <= c.dataBytes) {
      std::uint64_t v = Load64(c.data + (pos >> 3)) >> (pos & 7);
      int k = 0;
      for (; k < kLookupsPerLoad; ++k) {
        const std::uint32_t e = lookup[v & lookupMask];
        const std::uint32_t count = (e >> 24) & 3;
        if (count == 0) break;
        std::memcpy(o + emitted, &e, 4);  // the bytes past `count` are overwritten later
        emitted += count;
        v >>= e >> 28;
        pos += e >> 28;
      }
      if (k == kLookupsPerLoad) continue;
    }
    // Slow path: one code bit by bit (long codes, missing children, the end of the data).
    int node = 0;
    do {
      if (pos >= availableBits) return false;  // data ran out before the length
      node = tree.child[node][(c.data[pos >> 3] >> (pos & 7)) & 1];
      ++pos;
      if (node < 0) return false;  // a step to a missing child
    } while (tree.value[node] < 0);
    o[emitted++] = static_cast<std::uint8_t>(tree.value[node]);
  }

  std::uint64_t x = 0;
  std::size_t i = 0;
  for (; i + 8 <= result.size(); i += 8) x ^= Load64(result.data() + i);
  std::uint8_t sum = 0;
  for (int s = 0; s < 64; s += 8) sum ^= static_cast<std::uint8_t>(x >> s);
  for (; i < result.size(); ++i) sum ^= result[i];
  if (sum != c.checksum) return false;
  const std::uint64_t dataStart = static_cast<std::uint64_t>(c.data - p);
  progress.Pass(dataStart, dataStart + (pos + 7) / 8, 10000, static_cast<double>(size), 89, 0);
  progress.Pass(0, result.size(), 10000, static_cast<double>(result.size()), 11, 89);
  progress.Finish();
  out = std::move(result);
  return true;
}

}  // namespace

bool EncodeByte(std::vector<std::uint8_t>& bytes, const ProgressSink& sink) {
  const std::size_t n = bytes.size();
  if (n > static_cast<std::size_t>(INT32_MAX)) return false;
  Progress progress(sink);
  const Histogram h = n == 0 ? Histogram{} : Count(bytes);
  progress.Pass(0, n, 1000, static_cast<double>(n), 7, 0);
  const std::array<CodeWord, 256> codes = BuildCodes(h);
  std::uint64_t dataBits = 0, tableBits = 0;
  int symbols = 0, maxLength = 0;
  for (int v = 0; v < 256; ++v) {
    if (h.count[v] == 0) continue;
    ++symbols;
    dataBits += h.count[v] * static_cast<std::uint64_t>(codes[v].length);
    tableBits += static_cast<std::uint64_t>(codes[v].length);
    maxLength = std::max(maxLength, codes[v].length);
  }
  const std::uint64_t dataBytes = (dataBits + 7) / 8;
  if (dataBytes == 0 || dataBytes > n) {
    bytes.insert(bytes.begin(), {kMagicH, kMagicE, kStored, kMagicEnd});
    return true;
  }
  const std::size_t tableBytes = static_cast<std::size_t>((tableBits + 7) / 8);
  const std::size_t pairsEnd = kCodedHeaderBytes + 2 * static_cast<std::size_t>(symbols);
  const std::size_t total = pairsEnd + tableBytes + static_cast<std::size_t>(dataBytes);
  std::vector<std::uint8_t> out(total + 8);  // slack for the 64-bit stores
  std::uint8_t* o = out.data();
  o[0] = kMagicH;
  o[1] = kMagicE;
  o[2] = kCoded;
  o[3] = kMagicEnd;
  o[4] = h.checksum;
  Put32(o + 5, static_cast<std::uint32_t>(n));
  Put16(o + 9, static_cast<std::uint16_t>(symbols));
  std::size_t at = kCodedHeaderBytes;
  for (int v = 0; v < 256; ++v) {
    if (h.count[v] == 0) continue;
    o[at++] = static_cast<std::uint8_t>(v);
    o[at++] = static_cast<std::uint8_t>(codes[v].length);
  }
  BitWriter table(o + pairsEnd);
  for (int v = 0; v < 256; ++v)
    if (h.count[v] != 0) table.Put(codes[v].bits, codes[v].length);
  table.Finish();
  BitWriter data(o + pairsEnd + tableBytes);
  EncodeData(bytes, codes, maxLength, data);
  data.Finish();
  out.resize(total);
  progress.Pass(0, n, 10000, static_cast<double>(n), 5, 7);  // the checksum, counted with the values
  progress.Pass(0, n, 10000, static_cast<double>(n), 88, 12);
  progress.Finish();
  bytes = std::move(out);
  return true;
}

DecodeOutcome DecodeContainer(std::vector<std::uint8_t>& bytes, const ProgressSink& sink) {
  Progress progress(sink);
  if (bytes.size() < kMagicBytes || bytes[0] != kMagicH || bytes[1] != kMagicE || bytes[3] != kMagicEnd)
    return DecodeOutcome::Refused;
  if (bytes[2] == kStored) {
    bytes.erase(bytes.begin(), bytes.begin() + kMagicBytes);
    return DecodeOutcome::Stored;
  }
  if (bytes[2] != kCoded || !DecodeCoded(bytes, bytes, progress)) return DecodeOutcome::Refused;
  return DecodeOutcome::Coded;
}

bool DecodeByte(std::vector<std::uint8_t>& bytes, const ProgressSink& progress) {
  return DecodeContainer(bytes, progress) == DecodeOutcome::Coded;
}

std::string EncodeString(std::string_view text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (!EncodeByte(bytes)) return std::string(text);  // over 2^31 - 1 bytes: not coded
  return std::string(bytes.begin(), bytes.end());
}

std::string DecodeString(std::string_view text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  DecodeContainer(bytes);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace delmo::engine
