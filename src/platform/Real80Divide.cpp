// Divide: FDIV.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

namespace {

// The dropped bits of a quotient, from what its division left over (a remainder below
// the divisor): the guard bit when the remainder is at least half the divisor, the
// sticky bit when it is neither zero nor exactly half.
constexpr std::uint64_t DroppedBits(std::uint64_t remainder, std::uint64_t divisor) {
  const std::uint64_t otherPart = divisor - remainder;
  return (remainder >= otherPart ? kIntegerBit : 0u) | (remainder != 0 && remainder != otherPart ? 1u : 0u);
}

// Special operands, denormals and results at the edges of the range; kept out of
// line so that the fast path needs no saved registers.
[[gnu::noinline]] Real80 DivideGeneral(Real80 a, Real80 b, FaultSet& faults) {
  if (IsNaNOrRejected(a) || IsNaNOrRejected(b)) return NaNResult(a, b, faults);
  const bool negative = a.IsNegative() != b.IsNegative();
  if (IsInfinity(a)) {
    if (IsInfinity(b)) {
      faults |= kFaultInvalidOperation;
      return kDefaultNaN;
    }
    return Real80Infinity(negative);
  }
  if (IsInfinity(b)) return Real80Zero(negative);
  if (IsZero(b)) {
    if (IsZero(a)) {
      faults |= kFaultInvalidOperation;
      return kDefaultNaN;
    }
    faults |= kFaultZeroDivide;
    return Real80Infinity(negative);
  }
  if (IsZero(a)) return Real80Zero(negative);

  const Normalised x = Normalise(a);
  const Normalised y = Normalise(b);
  // A 64-bit quotient with bit 63 set: the dividend is x.significand * 2^64, or
  // * 2^63 when it is not below the divisor.
  int exponent = x.exponent - y.exponent + Real80::kBias;
  QuotientRemainder division;
  if (x.significand < y.significand) {
    division = DivideWide(x.significand, 0, y.significand);
    --exponent;
  } else {
    division = DivideWide(x.significand >> 1, x.significand << 63, y.significand);
  }
  return RoundPack(negative, exponent, division.quotient, DroppedBits(division.remainder, y.significand), faults);
}

}  // namespace

Real80 Divide(Real80 a, Real80 b, FaultSet& faults) {
  if (BothNormal(a, b)) {
    // As in the general path, without branches on the significands: the dividend
    // is the significand * 2^64 when it is below the divisor, else * 2^63.
    const std::uint64_t below = a.significand < b.significand ? 1u : 0u;
    const int exponent = a.BiasedExponent() - b.BiasedExponent() + Real80::kBias - static_cast<int>(below);
    if (InNormalRange(exponent)) {
      const QuotientRemainder division =
          DivideWide(a.significand >> (1u - below), (a.significand << 63) & (below - 1u), b.significand);
      return RoundPackNormal(a.IsNegative() != b.IsNegative(), exponent, division.quotient,
                             DroppedBits(division.remainder, b.significand));
    }
  }
  return DivideGeneral(a, b, faults);
}

}  // namespace rovnice
