#pragma once
// The first step behind FormatFixed: splitting a magnitude into a mantissa in [1, 16)
// and a power of ten.
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

// The value is mantissa * 10^decimalExponent, up to the roundings of the scaling.
struct DecimalSplit {
  Real80 mantissa;  // in [1, 16)
  std::int32_t decimalExponent;
};

// magnitude >= 10, finite and normal. Divides by powers of ten estimated from the
// binary exponent until that exponent is at most 3.
DecimalSplit SplitDecimalExponent(Real80 magnitude);

}  // namespace rovnice
