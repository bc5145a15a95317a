// Add and Subtract: FADD and FSUB.
#include <bit>
#include <utility>

#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

namespace {

using namespace platform::internal;
using platform::RoundingIncrement;

// The core of both paths: `larger` at `exponent` plus or minus `smaller`, which lies
// `distance` places below it, with what falls beyond 64 places folded into a sticky
// bit. A sum that carries out of bit 63 goes one place right; a difference that
// cancels leading bits, one or many, comes back to bit 63 by its count of leading
// zeros (in NormaliseRoundPack). Only equal exponents can make the difference
// negative: the result then takes the other sign. Equal operands give +0.
Real80 AddAligned(bool negative, int exponent, std::uint64_t larger, std::uint64_t smaller, int distance,
                  bool subtract, FaultSet& faults) {
  const Uint128 aligned = ShiftRightJam(smaller, 0, distance);
  if (!subtract) {
    const std::uint64_t sum = larger + aligned.high;
    if (sum >= larger) return NormaliseRoundPack(negative, exponent, sum, aligned.low, faults);
    // One place to the right, the bit that leaves the low word kept as sticky.
    const Uint128 carried = ShiftRightJam(sum, aligned.low, 1);
    return RoundPack(negative, exponent + 1, carried.high | kIntegerBit, carried.low, faults);
  }
  if (larger < aligned.high) return NormaliseRoundPack(!negative, exponent, aligned.high - larger, 0, faults);
  // (larger:0) - aligned, as one 128-bit subtraction.
  const std::uint64_t difference = larger - aligned.high - (aligned.low != 0 ? 1u : 0u);
  const std::uint64_t extra = 0 - aligned.low;
  if ((difference | extra) == 0) return Real80Zero(false);
  return NormaliseRoundPack(negative, exponent, difference, extra, faults);
}

// Finite operands, denormals included: a denormal stands at exponent 1.
Real80 AddFinite(Real80 a, Real80 b, bool negative, bool subtract, FaultSet& faults) {
  int exponent = EffectiveExponent(a);
  int exponentB = EffectiveExponent(b);
  std::uint64_t larger = a.significand;
  std::uint64_t smaller = b.significand;
  if (exponent < exponentB) {
    std::swap(exponent, exponentB);
    std::swap(larger, smaller);
    negative = subtract ? !negative : negative;
  }
  return AddAligned(negative, exponent, larger, smaller, exponent - exponentB, subtract, faults);
}

// Special operands and denormals, with b's sign as it enters (Subtract flips it);
// kept out of line so that the fast path needs no saved registers.
[[gnu::noinline]] Real80 AddSignedGeneral(Real80 a, Real80 b, bool negativeB, FaultSet& faults) {
  if (IsNaNOrRejected(a) || IsNaNOrRejected(b)) return NaNResult(a, b, faults);
  const bool negativeA = a.IsNegative();
  if (IsInfinity(a)) {
    if (IsInfinity(b) && negativeA != negativeB) {
      faults |= kFaultInvalidOperation;
      return kDefaultNaN;
    }
    return Real80Infinity(negativeA);
  }
  if (IsInfinity(b)) return Real80Infinity(negativeB);
  if (IsZero(a) && IsZero(b)) return Real80Zero(negativeA && negativeB);
  return AddFinite(a, b, negativeA, negativeA != negativeB, faults);
}

// The general path for Add, with one argument fewer for the fast path to set up.
[[gnu::noinline]] Real80 AddGeneral(Real80 a, Real80 b, FaultSet& faults) {
  return AddSignedGeneral(a, b, b.IsNegative(), faults);
}

// Two normal operands that the fast path below leaves: a sum that carries out of
// bit 63, a difference that cancels leading bits or comes out negative, equal
// exponents, a gap of 64 or more, an all-ones significand that rounding carries
// out. `larger` is the significand of the operand with the larger exponent and
// `signExponent` its sign and exponent field; `smaller` lies `distance` places below.
[[gnu::noinline]] Real80 AddNormalRare(std::uint64_t larger, std::uint64_t signExponent, std::uint64_t smaller,
                                       std::uint64_t distance, bool subtract, FaultSet& faults) {
  return AddAligned((signExponent & 0x8000u) != 0, static_cast<int>(signExponent & 0x7FFFu), larger, smaller,
                    static_cast<int>(distance), subtract, faults);
}

}  // namespace

// The fast path, for two normal operands. The one with the smaller exponent is
// shifted to the other's and added to it, or subtracted as its two's complement, in
// one 128-bit sum. Which operand is larger and whether the signs differ are as good
// as random, so masks and selects choose, not branches. Mostly the sum has bit 63
// set already and is rounded in place, keeping the larger operand's sign and
// exponent; the other cases of two normal operands take AddNormalRare, special
// operands and denormals the general path.
[[gnu::noinline, gnu::aligned(64)]] Real80 Add(Real80 a, Real80 b, FaultSet& faults) {
  // Normal: exponent fields 1 to 0x7FFE, integer bits set. (BothNormal says the
  // same; spelled out on the masked fields, which the code below reuses.)
  const std::uint64_t exponentA = a.signExponent & 0x7FFFu;
  const std::uint64_t exponentB = b.signExponent & 0x7FFFu;
  if (exponentA - 1 >= kMaxExponent - 1 || exponentB - 1 >= kMaxExponent - 1 ||
      (a.significand & b.significand & kIntegerBit) == 0) [[unlikely]] {
    return AddGeneral(a, b, faults);
  }
  // Which operand is larger is as good as random, so each choice is a select,
  // which compiles to a conditional move, not a branch. The distance is chosen
  // between both differences on the sign of one: one step after the subtraction,
  // where an absolute value takes three, and this is the latency of a chain of
  // additions. (Written as a select on bIsLarger, GCC makes it a branch.)
  const bool bIsLarger = exponentB > exponentA;
  const std::uint64_t forward = exponentA - exponentB;
  const std::uint64_t backward = exponentB - exponentA;
  const std::uint64_t distance = static_cast<std::int64_t>(forward) < 0 ? backward : forward;
  const std::uint64_t larger = bIsLarger ? b.significand : a.significand;
  const std::uint64_t smaller = bIsLarger ? a.significand : b.significand;
  const std::uint16_t signExponent = bIsLarger ? b.signExponent : a.signExponent;
  const std::uint64_t differ = a.signExponent ^ b.signExponent;
  const std::uint64_t subtract = (differ >> 15) & 1u;
  if (distance - 1 >= 63) [[unlikely]] {
    return AddNormalRare(larger, signExponent, smaller, distance, subtract != 0, faults);
  }
  // (larger:0) + ((high:low) ^ mask) + subtract: the smaller operand shifted into
  // (high:low) and added, or its two's complement added. Rotating right by the
  // distance puts the bits shifted out on top of the bits that stay, which do not
  // overlap them, so (low ^ mask) is the rotation ^ (high ^ mask).
  const std::uint64_t mask = 0 - subtract;
  const std::uint64_t highAddend = (smaller >> distance) ^ mask;
  std::uint64_t extra = 0;
  const bool carryIn = __builtin_add_overflow(std::rotr(smaller, static_cast<int>(distance)) ^ highAddend, subtract,
                                              &extra);
  const std::uint64_t kept = larger + highAddend + (carryIn ? 1u : 0u);
  // A carry out of bit 63 (the shifted operand is below 2^63, so the wrapped sum is
  // too), a cancelled top bit, or an all-ones sum that rounding could carry out:
  // the kept part is not in [2^63, 2^64 - 2].
  if (static_cast<std::int64_t>(kept) > -2) [[unlikely]] {
    return AddNormalRare(larger, signExponent, smaller, distance, subtract != 0, faults);
  }
  // A carry in leaves no dropped bits, so the kept part rounds the same after it.
  return Real80{kept + RoundingIncrement(kept, extra), signExponent};
}

// a - b is a + (-b), but for a NaN b, which keeps its own sign (also in the choice
// between two NaNs).
Real80 Subtract(Real80 a, Real80 b, FaultSet& faults) {
  if (IsNaN(b)) [[unlikely]] return AddSignedGeneral(a, b, !b.IsNegative(), faults);
  return Add(a, Negate(b), faults);
}

}  // namespace rovnice
