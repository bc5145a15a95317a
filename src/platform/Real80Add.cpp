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

Real80 AddSigned(Real80 a, Real80 b, bool negativeB, FaultSet& faults) {
  if (IsRejected(a) || IsRejected(b)) {
    faults |= kFaultInvalidOperation;
    return kDefaultNaN;
  }
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b, faults);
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

}  // namespace

Real80 Add(Real80 a, Real80 b, FaultSet& faults) { return AddSigned(a, b, b.IsNegative(), faults); }

Real80 Subtract(Real80 a, Real80 b, FaultSet& faults) { return AddSigned(a, b, !b.IsNegative(), faults); }

}  // namespace rovnice
