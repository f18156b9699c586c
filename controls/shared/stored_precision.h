// Rounding a step of a number rule to the precision the rule fixes, on both widths.
//
// x86-64 code rounds every float or double operation. 32-bit x87 code keeps the value in an
// 80-bit register at 64-bit precision (where mingw's start-up leaves the unit) and rounds it
// only when it is stored, so a chain of steps rounds once at the end and a byte derived from it
// can come out one level off. Passing each step through these helpers stores it, which rounds
// it where the x86-64 program does. The stored value equals the x86-64 one whenever the step's
// 64-bit result is that of the exact value: always for one float operation (64 >= 2 x 24 + 2
// bits, so rounding twice is rounding once), and for a double operation whose exact result fits
// 64 bits (a byte times a double, or a sum of such products below 256).
#pragma once

namespace delmo::controls {

inline float AsSingle(float value) {
  volatile float stored = value;
  return stored;
}

inline double AsDouble(double value) {
  volatile double stored = value;
  return stored;
}

}  // namespace delmo::controls
