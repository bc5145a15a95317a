// Compare: FUCOM, a quiet comparison.
#include <utility>

#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

// Settles invalid and NaN operands first, then zeros, then signs, and only then magnitudes. A
// quiet NaN gives Unordered without a fault.
Ordering Compare(Real80 a, Real80 b, FaultSet& faults) {
  if (IsRejected(a) || IsRejected(b) || IsSignalingNaN(a) || IsSignalingNaN(b)) {
    faults |= kFaultInvalidOperation;
    return Ordering::Unordered;
  }
  if (IsNaN(a) || IsNaN(b)) return Ordering::Unordered;
  // Must precede the sign test, or -0 would come out less than +0.
  if (IsZero(a) && IsZero(b)) return Ordering::Equal;
  if (a.IsNegative() != b.IsNegative()) return a.IsNegative() ? Ordering::Less : Ordering::Greater;

  // Same sign: magnitudes order as (exponent, significand), denormals at exponent 1.
  const auto magnitudeA = std::make_pair(EffectiveExponent(a), a.significand);
  const auto magnitudeB = std::make_pair(EffectiveExponent(b), b.significand);
  if (magnitudeA == magnitudeB) return Ordering::Equal;
  const bool smallerMagnitude = magnitudeA < magnitudeB;
  // Negative operands reverse the order: for -3 and -2 the magnitude is not smaller, yet the
  // answer is Less.
  return smallerMagnitude != a.IsNegative() ? Ordering::Less : Ordering::Greater;
}

}  // namespace rovnice
