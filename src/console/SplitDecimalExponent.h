#pragma once
// The first step behind FormatFixed: bringing a magnitude to s * 10^k with s in
// [1, 16).
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

struct ScaledMagnitude {
  Real80 s;        // in [1, 16)
  std::int32_t k;  // the value is s * 10^k, up to the roundings of the scaling
};

// m >= 10, finite and normal. Divides by powers of ten estimated from the binary
// exponent until that exponent is at most 3.
ScaledMagnitude NormalizeMagnitude(Real80 m);

}  // namespace rovnice
