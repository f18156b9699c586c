/*
 * Turns a list record into bytes and back. Writer and Reader handle the little-endian primitives;
 * WriteArray and ReadArray handle the array descriptors and call back for each element, so sub
 * records nest by calling them again. Both directions must visit the fields in the same order. A
 * failure travels up through the callbacks as false and ends as nullopt, so no half-built result
 * reaches the caller.
 */
#include "controls/listview/core/hl20_codec.h"

#include <cstring>
#include <limits>

namespace delmo::controls {
namespace {

constexpr char kMagic[4] = {'H', 'L', '2', '0'};

class Writer {
 public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void I16(int16_t v) { Le(static_cast<uint16_t>(v), 2); }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  bool Str(const std::string& s) {
    if (s.size() > std::numeric_limits<uint16_t>::max()) return false;
    Le(static_cast<uint32_t>(s.size()), 2);
    Bytes(s.data(), s.size());
    return true;
  }
  std::vector<uint8_t>& Out() { return out_; }

 private:
  // Low byte first, whatever the machine's own order: 258 in two bytes is written as 2, 1.
  void Le(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> out_;
};

template <class T, class Fn>
bool WriteArray(Writer& w, const DimArray<T>& a, Fn&& element) {
  // An array that is dimensioned but has no elements takes the other path and writes 1, 0 and its
  // lower bound, so the two states stay distinct after decoding.
  if (!a.Dimensioned()) {
    w.I16(0);
    return true;
  }
  w.I16(1);
  w.I32(static_cast<int32_t>(a.Size()));
  w.I32(a.Lower());
  for (const T& v : a.Items())
    if (!element(v)) return false;
  return true;
}

bool WriteStrings(Writer& w, const DimArray<std::string>& a) {
  return WriteArray(w, a, [&](const std::string& s) { return w.Str(s); });
}

void WriteLongs(Writer& w, const DimArray<int32_t>& a) {
  // The callback cannot fail, so the result of WriteArray is ignored.
  WriteArray(w, a, [&](int32_t v) {
    w.I32(v);
    return true;
  });
}

class Reader {
 public:
  Reader(std::span<const uint8_t> b, size_t budget) : b_(b), budget_(budget) {}
  size_t Left() const { return b_.size() - pos_; }
  // Counts memory the decoded record will hold; false once past the budget.
  bool Hold(uint64_t bytes) {
    // Compared before subtracting, so the unsigned budget cannot wrap. One budget serves the whole
    // decode and nothing is given back.
    if (bytes > budget_) return false;
    budget_ -= static_cast<size_t>(bytes);
    return true;
  }
  bool Take(void* p, size_t n) {
    if (Left() < n) return false;
    std::memcpy(p, b_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t b[2];
    if (!Take(b, 2)) return false;
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool I32(int32_t& v) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    // The bytes are widened to unsigned first, because a top byte of 128 or more shifted by 24
    // does not fit a signed int.
    v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    return true;
  }
  bool Str(std::string& s) {
    uint16_t n = 0;
    if (!U16(n) || Left() < n) return false;
    // The extra byte is the terminator. With a 32-byte std::string, 15 characters cost nothing
    // here and 16 are charged as 17.
    if (n >= sizeof(std::string) / 2 && !Hold(n + 1u)) return false;  // past the inline buffer
    s.assign(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> b_;
  size_t pos_ = 0;
  size_t budget_;
};

// Reads a descriptor and its elements; minElementBytes bounds the element count by the
// bytes left before anything is allocated.
template <class T, class Fn>
bool ReadArray(Reader& r, DimArray<T>& a, size_t minElementBytes, Fn&& element) {
  uint16_t dims = 0;
  if (!r.U16(dims)) return false;
  if (dims == 0) {
    a.Erase();
    return true;
  }
  int32_t count = 0, lower = 0;
  if (dims != 1 || !r.I32(count) || !r.I32(lower) || count < 0) return false;
  // Checks the last index in 64 bits: a lower bound of 2147483647 passes with one element and
  // fails with two.
  if (count > 0 && static_cast<int64_t>(lower) + count - 1 > std::numeric_limits<int32_t>::max())
    return false;
  if (static_cast<uint64_t>(count) * minElementBytes > r.Left()) return false;
  if (!r.Hold(static_cast<uint64_t>(count) * sizeof(T))) return false;
  // Elements are read into a local vector and adopted only when all succeeded, so a failure leaves
  // the target array as it was.
  std::vector<T> items(static_cast<size_t>(count));
  for (T& v : items)
    if (!element(v)) return false;
  a.Adopt(lower, std::move(items));
  return true;
}

bool ReadStrings(Reader& r, DimArray<std::string>& a) {
  // The smallest string is its 2-byte length with no text.
  return ReadArray(r, a, 2, [&](std::string& s) { return r.Str(s); });
}

bool ReadLongs(Reader& r, DimArray<int32_t>& a) {
  return ReadArray(r, a, 4, [&](int32_t& v) { return r.I32(v); });
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeHl20(const Hl20File& file) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.I32(file.count);
  const Hl20Record& rec = file.record;
  if (!WriteStrings(w, rec.texts)) return std::nullopt;
  WriteLongs(w, rec.icons);
  const bool subsOk = WriteArray(w, rec.subs, [&](const RecSubT<std::string>& sub) {
    // Icons come before texts in a sub record, the reverse of the outer record; DecodeHl20 relies
    // on the same order.
    WriteLongs(w, sub.icons);
    return WriteStrings(w, sub.texts);
  });
  if (!subsOk) return std::nullopt;
  return std::move(w.Out());
}

std::optional<Hl20File> DecodeHl20(std::span<const uint8_t> bytes, size_t maxHeldBytes) {
  Reader r(bytes, maxHeldBytes);
  char magic[4];
  Hl20File file;
  if (!r.Take(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !r.I32(file.count))
    return std::nullopt;
  if (file.count <= 0) return file;  // an empty list: the record is not read
  Hl20Record& rec = file.record;
  if (!ReadStrings(r, rec.texts) || !ReadLongs(r, rec.icons)) return std::nullopt;
  // A sub record is at least two undimensioned arrays: 4 bytes.
  const bool subsOk = ReadArray(r, rec.subs, 4, [&](RecSubT<std::string>& sub) {
    return ReadLongs(r, sub.icons) && ReadStrings(r, sub.texts);
  });
  if (!subsOk) return std::nullopt;
  return file;
}

}  // namespace delmo::controls
