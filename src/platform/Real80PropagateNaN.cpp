// The NaN rules shared by the Real80 operations.
#include "platform/internal/Real80Pack.h"

namespace rovnice::platform::internal {

namespace {

Real80 Quieted(Real80 x) { return Real80{x.significand | kQuietBit, x.signExponent}; }

}  // namespace

Real80 PropagateNaN(Real80 a, FaultSet& faults) {
  if (IsSignalingNaN(a)) faults |= kFaultInvalidOperation;
  return Quieted(a);
}

Real80 PropagateNaN(Real80 a, Real80 b, FaultSet& faults) {
  if (IsSignalingNaN(a) || IsSignalingNaN(b)) faults |= kFaultInvalidOperation;
  if (!IsNaN(b)) return Quieted(a);
  if (!IsNaN(a)) return Quieted(b);
  // Two NaNs: the larger significand, as it stands (so a quiet NaN beats a
  // signalling one); on equal significands the positive one.
  if (a.significand != b.significand) return Quieted(a.significand > b.significand ? a : b);
  return Quieted(a.signExponent < b.signExponent ? a : b);
}

}  // namespace rovnice::platform::internal
