// Binary floating point done in 64-bit integers: each operation is exact, then rounded once to
// the nearest value of `bits` significant bits, halves to even (24 for float, 53 for double).
// Values travel as doubles that hold them exactly, so the answers are the same whatever
// precision the machine's own arithmetic keeps (SSE or x87). The reference of the colour sweeps.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace delmo::controls::testing {

class RoundingModel {
 public:
  explicit constexpr RoundingModel(int bits) : bits_(bits) {}

  double Add(double a, double b) const {
    Parts x = Split(a), y = Split(b);
    if (x.m == 0) return Round(y);
    if (y.m == 0) return Round(x);
    // Both on 62 bits: nine guard bits below the 53, the smaller's lost bits kept as a sticky
    // lowest bit, as an adder does.
    x = Normalised(x, 62);
    y = Normalised(y, 62);
    if (x.e < y.e) std::swap(x, y);
    const int shift = x.e - y.e;
    const bool lost = shift >= 64 ? true : (y.m & ((std::uint64_t{1} << shift) - 1)) != 0;
    y.m = (shift >= 64 ? 0 : y.m >> shift) | (lost ? 1 : 0);
    if (x.negative == y.negative) return Round({x.negative, x.m + y.m, x.e});
    if (x.m >= y.m) return Round({x.negative, x.m - y.m, x.e});
    return Round({y.negative, y.m - x.m, x.e});
  }
  double Sub(double a, double b) const { return Add(a, -b); }

  // The exact product must fit 64 bits (true of float by float and byte by double).
  double Mul(double a, double b) const {
    const Parts x = Trimmed(Split(a)), y = Trimmed(Split(b));
    if (x.m == 0 || y.m == 0) return 0;
    if (Width(x.m) + Width(y.m) > 64) std::abort();
    return Round({x.negative != y.negative, x.m * y.m, x.e + y.e});
  }

  // The divisor's significant bits must leave the quotient bits + 2 bits (true for floats).
  double Div(double a, double b) const {
    const Parts x = Normalised(Split(a), 63), y = Trimmed(Split(b));
    if (y.m == 0) std::abort();
    if (x.m == 0) return 0;
    const std::uint64_t q = x.m / y.m;
    if (Width(q) < bits_ + 2) std::abort();
    return Round({x.negative != y.negative, q | (x.m % y.m != 0 ? 1 : 0), x.e - y.e});
  }

 private:
  struct Parts {
    bool negative;
    std::uint64_t m;  // the magnitude is m * 2^e
    int e;
  };

  static int Width(std::uint64_t m) { return static_cast<int>(std::bit_width(m)); }
  static Parts Split(double v) {
    if (v == 0) return {false, 0, 0};
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);
    return {v < 0, static_cast<std::uint64_t>(std::ldexp(f, 53)), e - 53};
  }
  static Parts Trimmed(Parts p) {
    const int z = p.m == 0 ? 0 : static_cast<int>(std::countr_zero(p.m));
    return {p.negative, p.m >> z, p.e + z};
  }
  static Parts Normalised(Parts p, int width) {
    const int up = width - Width(p.m);
    return {p.negative, p.m << up, p.e - up};
  }

  // Rounds m * 2^e to bits_ significant bits; bit 0 of m may be a sticky bit standing for
  // lost nonzero bits below it, so callers keep at least two bits beyond bits_ when inexact.
  double Round(Parts p) const {
    if (p.m == 0) return 0;
    const int drop = Width(p.m) - bits_;
    if (drop > 0) {
      const std::uint64_t rest = p.m & ((std::uint64_t{1} << drop) - 1);
      const std::uint64_t half = std::uint64_t{1} << (drop - 1);
      p.m >>= drop;
      p.e += drop;
      if (rest > half || (rest == half && (p.m & 1))) ++p.m;
    }
    const double magnitude = std::ldexp(static_cast<double>(p.m), p.e);
    return p.negative ? -magnitude : magnitude;
  }

  int bits_;
};

inline constexpr RoundingModel kSingle{24};
inline constexpr RoundingModel kDouble{53};

}  // namespace delmo::controls::testing
