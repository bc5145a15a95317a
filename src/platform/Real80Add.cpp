// Add and Subtract: FADD and FSUB.
#include <utility>

#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

namespace {

using namespace platform::internal;

Real80 AddMagnitudes(Real80 a, Real80 b, bool negative, FaultSet& faults) {
  int exponent = EffectiveExponent(a);
  int exponentB = EffectiveExponent(b);
  std::uint64_t significandA = a.significand;
  std::uint64_t significandB = b.significand;
  if (exponent < exponentB) {
    std::swap(exponent, exponentB);
    std::swap(significandA, significandB);
  }
  const Uint128 aligned = ShiftRightJam(significandB, 0, exponent - exponentB);
  std::uint64_t sum = significandA + aligned.high;
  std::uint64_t extra = aligned.low;
  if (sum < significandA) {
    // Carry out of bit 63: one place to the right.
    const Uint128 carried = ShiftRightJam(sum, extra, 1);
    sum = carried.high | kIntegerBit;
    extra = carried.low;
    ++exponent;
  }
  return NormaliseRoundPack(negative, exponent, sum, extra, faults);
}

Real80 SubtractMagnitudes(Real80 a, Real80 b, bool negative, FaultSet& faults) {
  int exponent = EffectiveExponent(a);
  int exponentB = EffectiveExponent(b);
  std::uint64_t significandA = a.significand;
  std::uint64_t significandB = b.significand;
  if (exponent == exponentB && significandA == significandB) return Zero(false);
  if (exponent < exponentB || (exponent == exponentB && significandA < significandB)) {
    std::swap(exponent, exponentB);
    std::swap(significandA, significandB);
    negative = !negative;
  }
  // (significandA:0) - aligned, as one 128-bit subtraction.
  const Uint128 aligned = ShiftRightJam(significandB, 0, exponent - exponentB);
  const std::uint64_t extra = 0 - aligned.low;
  const std::uint64_t difference = significandA - aligned.high - (aligned.low != 0 ? 1u : 0u);
  return NormaliseRoundPack(negative, exponent, difference, extra, faults);
}

// Special operands and the cases the fast path below leaves; kept out of line so
// that the fast path needs no saved registers.
[[gnu::noinline]] Real80 AddSignedGeneral(Real80 a, Real80 b, bool negativeB, FaultSet& faults) {
  if (IsNaNOrRejected(a) || IsNaNOrRejected(b)) return NaNResult(a, b, faults);
  const bool negativeA = a.IsNegative();
  if (IsInfinity(a)) {
    if (IsInfinity(b) && negativeA != negativeB) {
      faults |= kFaultInvalidOperation;
      return kDefaultNaN;
    }
    return Infinity(negativeA);
  }
  if (IsInfinity(b)) return Infinity(negativeB);
  if (IsZero(a) && IsZero(b)) return Zero(negativeA && negativeB);
  if (negativeA == negativeB) return AddMagnitudes(a, b, negativeA, faults);
  return SubtractMagnitudes(a, b, negativeA, faults);
}

// The fast path for two normal operands whose exponents differ by less than 64 (by at
// least 2 when the signs differ): the aligned smaller significand loses nothing
// beyond `extra`, and the result needs at most a one-place shift before rounding.
// Everything else goes to the general path.
Real80 AddSigned(Real80 a, Real80 b, bool negativeB, FaultSet& faults) {
  if (!BothNormal(a, b)) return AddSignedGeneral(a, b, negativeB, faults);
  int exponent = a.BiasedExponent();
  int exponentB = b.BiasedExponent();
  std::uint64_t significandA = a.significand;
  std::uint64_t significandB = b.significand;
  bool negative = a.IsNegative();
  if (exponent < exponentB) {
    std::swap(exponent, exponentB);
    std::swap(significandA, significandB);
    negative = negativeB;
  }
  const auto distance = static_cast<unsigned>(exponent - exponentB);
  if (distance >= 64) return AddSignedGeneral(a, b, negativeB, faults);
  const std::uint64_t alignedHigh = significandB >> distance;
  const std::uint64_t alignedLow = distance == 0 ? 0 : significandB << (64 - distance);

  if (a.IsNegative() == negativeB) {
    const std::uint64_t sum = significandA + alignedHigh;
    const std::uint64_t carry = sum < significandA ? 1u : 0u;
    // On a carry out of bit 63 everything moves one place right; the bit that leaves
    // extra stays as sticky.
    const std::uint64_t significand = (sum >> carry) | (carry << 63);
    const std::uint64_t extra = carry != 0 ? (sum << 63) | (alignedLow >> 1) | (alignedLow & 1u) : alignedLow;
    exponent += static_cast<int>(carry);
    if (!InNormalRange(exponent)) return AddSignedGeneral(a, b, negativeB, faults);
    return RoundPackNormal(negative, exponent, significand, extra);
  }

  // Cancellation may need a long shift.
  if (distance < 2) return AddSignedGeneral(a, b, negativeB, faults);
  // (significandA:0) - aligned: at least 2^63 - 2^62, so the top bit is 63 or 62.
  const std::uint64_t extra = 0 - alignedLow;
  const std::uint64_t difference = significandA - alignedHigh - (alignedLow != 0 ? 1u : 0u);
  const std::uint64_t shift = 1u - (difference >> 63);
  exponent -= static_cast<int>(shift);
  if (!InNormalRange(exponent)) return AddSignedGeneral(a, b, negativeB, faults);
  return RoundPackNormal(negative, exponent, (difference << shift) | ((extra >> 63) & shift), extra << shift);
}

}  // namespace

Real80 Add(Real80 a, Real80 b, FaultSet& faults) { return AddSigned(a, b, b.IsNegative(), faults); }

Real80 Subtract(Real80 a, Real80 b, FaultSet& faults) { return AddSigned(a, b, !b.IsNegative(), faults); }

}  // namespace rovnice
