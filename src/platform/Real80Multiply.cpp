// Multiply: FMUL.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

Real80 Multiply(Real80 a, Real80 b, FaultSet& faults) {
  if (IsRejected(a) || IsRejected(b)) {
    faults |= kFaultInvalidOperation;
    return kDefaultNaN;
  }
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b, faults);
  const bool negative = a.IsNegative() != b.IsNegative();
  if (IsInfinity(a) || IsInfinity(b)) {
    if (IsZero(a) || IsZero(b)) {
      faults |= kFaultInvalidOperation;
      return kDefaultNaN;
    }
    return Infinity(negative);
  }
  if (IsZero(a) || IsZero(b)) return Zero(negative);

  const Normalised x = Normalise(a);
  const Normalised y = Normalise(b);
  // The 128-bit product has its top bit at 127 or 126; the exponent assumes 127.
  const Uint128 product = MultiplyWide(x.significand, y.significand);
  return NormaliseRoundPack(negative, x.exponent + y.exponent - Real80::kBias + 1, product.high,
                            product.low, faults);
}

}  // namespace rovnice
