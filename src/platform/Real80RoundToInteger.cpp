// RoundToInteger: FRNDINT, to nearest with ties to even.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;
using platform::RoundingIncrement;

// Splits the significand at the binary point, rounds the integer part by the dropped bits and
// normalises it again. Rounding a fraction away raises no fault.
Real80 RoundToInteger(Real80 x, FaultSet& faults) {
  if (IsRejected(x)) {
    faults |= kFaultInvalidOperation;
    return kDefaultNaN;
  }
  if (IsNaN(x)) return PropagateNaN(x, faults);
  if (IsInfinity(x) || IsZero(x)) return x;

  const Normalised n = Normalise(x);
  const int unbiased = n.exponent - Real80::kBias;
  if (unbiased >= 63) return x;  // no fraction bits left
  if (unbiased < -1) return Real80Zero(x.IsNegative());  // below one half

  // 2.5 has unbiased exponent 1, so a shift by 62 leaves 2 and exactly one half; the tie stays at
  // even 2, while 3.5 goes to 4.
  const Uint128 split = ShiftRightJam(n.significand, 0, 63 - unbiased);
  const std::uint64_t integer = split.high + RoundingIncrement(split.high, split.low);
  if (integer == 0) return Real80Zero(x.IsNegative());
  const int shift = LeadingZeros(integer);
  return MakeReal80(x.IsNegative(), Real80::kBias + 63 - shift, integer << shift);
}

}  // namespace rovnice
