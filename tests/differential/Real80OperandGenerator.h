#pragma once
// Operands for the differential tests, drawn the TestFloat way: most come from the
// patterns where arithmetic goes wrong (exponents at the edges of the range and
// around 1, significands of single bits, runs of ones, one step either side of a
// rounding tie), the rest uniformly. A fixed seed makes every run the same.
#include <cstdint>
#include <random>

#include "platform/Real80.h"

namespace rovnice::testing {

// Which operation the operand pairs feed, so the second operand's exponent can
// aim the result at the underflow and overflow edges.
enum class PairShape { Sum, Product, Quotient };

struct OperandPair {
  Real80 a;
  Real80 b;
};

// Pairs for the add's fast path and the cases it hands on. `oppositeSigns` gives b
// the other sign than a (a true subtraction for Add, an addition for Subtract).
enum class SumPair {
  // Equal or adjacent exponents and close significands: leading bits cancel, one,
  // many or all of them, also down into the denormals.
  Cancelling,
  // Exponent gaps from 0 to 70, most of them around 63, 64 and 65 where the smaller
  // operand moves wholly into the dropped bits and then into the sticky bit, and a
  // few far larger; ties, single bits and runs of ones in the significands.
  AcrossGaps,
};

class Real80OperandGenerator {
 public:
  explicit Real80OperandGenerator(std::uint64_t seed) : random_(seed) {}

  // A canonical operand: the integer bit is set exactly when the exponent field is
  // not zero. Includes zeros, denormals, infinities and both kinds of NaN.
  Real80 Next();
  // A second operand for `first`, often correlated with it.
  Real80 NextPartner(Real80 first, PairShape shape);
  // Two normal operands of the given kind (a denormal now and then near the bottom).
  OperandPair NextSumPair(SumPair kind, bool oppositeSigns);
  // An operand near the double range's edges: overflow, the smallest normals and
  // the denormals, and the rounding ties at the double's last bit.
  Real80 NextAroundDoubleRange();
  // Any 80-bit pattern, biased toward the ones the x87 unit rejects.
  Real80 NextAnyPattern();
  // A double's bit pattern: normals, denormals, zeros, infinities, NaNs.
  double NextDouble();

 private:
  std::uint64_t Bits() { return random_(); }
  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }
  bool Sign() { return (random_() & 1u) != 0; }
  int Exponent();
  std::uint64_t Fraction();  // 63 fraction bits
  Real80 Special(bool negative);
  int SumExponent(int lowest);  // mostly mid-range, some near either edge

  std::mt19937_64 random_;
};

}  // namespace rovnice::testing
