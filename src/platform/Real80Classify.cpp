// Classify: which kind of 80-bit pattern a value is.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

// Sorts a pattern by its exponent field first, then by the integer bit and the 63 bits below it,
// so each pattern gets one class. The sign plays no part.
Real80Class Classify(Real80 x) {
  const bool integerBit = (x.significand & kIntegerBit) != 0;
  const bool fraction = (x.significand & kFractionMask) != 0;
  switch (x.BiasedExponent()) {
    case 0:
      if (x.significand == 0) return Real80Class::Zero;
      return integerBit ? Real80Class::PseudoDenormal : Real80Class::Denormal;
    case kMaxExponent:
      // The integer bit is tested first: without it even an all-zero significand is a
      // PseudoInfinity, not an Infinity.
      if (!integerBit) return fraction ? Real80Class::PseudoNaN : Real80Class::PseudoInfinity;
      if (!fraction) return Real80Class::Infinity;
      return (x.significand & kQuietBit) != 0 ? Real80Class::QuietNaN : Real80Class::SignalingNaN;
    default:
      return integerBit ? Real80Class::Normal : Real80Class::Unnormal;
  }
}

}  // namespace rovnice
