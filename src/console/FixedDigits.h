#pragma once
// The two steps behind FormatFixed: bringing a magnitude to s * 10^k with s in
// [1, 16), and turning s into 18 decimal digits plus a carry position.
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

inline constexpr int kSignificantDigits = 18;

// Position 0 is the carry ("0" or "1"), positions 1..18 the digits of
// round(s * 10^17) - carry * 10^18. Positions past 18 stand for "0".
struct DigitString {
  char digit[kSignificantDigits + 1];
};

// 0 <= s < 16, n >= 1. With n < 18 the digits are rounded half up at position n,
// the carry walking left at most into position 0; positions after n are then stale.
DigitString GenerateDigits(Real80 s, std::int32_t n);

}  // namespace rovnice
