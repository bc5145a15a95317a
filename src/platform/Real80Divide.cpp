// Divide: FDIV.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

namespace {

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
    return Infinity(negative);
  }
  if (IsInfinity(b)) return Zero(negative);
  if (IsZero(b)) {
    if (IsZero(a)) {
      faults |= kFaultInvalidOperation;
      return kDefaultNaN;
    }
    faults |= kFaultZeroDivide;
    return Infinity(negative);
  }
  if (IsZero(a)) return Zero(negative);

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
  // The remainder against half the divisor gives the guard bit; anything else is sticky.
  std::uint64_t extra = 0;
  if (division.remainder != 0) {
    const std::uint64_t otherPart = y.significand - division.remainder;
    if (division.remainder < otherPart) {
      extra = 1;
    } else {
      extra = division.remainder == otherPart ? kIntegerBit : kIntegerBit | 1u;
    }
  }
  return RoundPack(negative, exponent, division.quotient, extra, faults);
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
      // Nearest, ties to even: the remainder against the rest of the divisor tells
      // below, at or above one half.
      const std::uint64_t otherPart = b.significand - division.remainder;
      const std::uint64_t increment = division.remainder + (division.quotient & 1u) > otherPart ? 1u : 0u;
      return PackNormal(a.IsNegative() != b.IsNegative(), exponent, division.quotient, increment);
    }
  }
  return DivideGeneral(a, b, faults);
}

}  // namespace rovnice
