#include "console/SplitDecimalExponent.h"

#include "console/ScaleByPowerOfTen.h"

namespace rovnice {

DecimalSplit SplitDecimalExponent(Real80 magnitude) {
  // 19728 / 65536 lies just below log10(2), so a step never overshoots the decimal
  // exponent and each pass leaves the mantissa at 1 or more.
  constexpr std::int32_t kLog10Of2Times65536 = 19728;
  Real80 mantissa = magnitude;
  std::int32_t decimalExponent = 0;
  for (;;) {
    const std::int32_t binaryExponent = mantissa.BiasedExponent() - Real80::kBias;
    const std::int32_t step = (binaryExponent * kLog10Of2Times65536) >> 16;  // floor, also when negative
    if (step == 0) return DecimalSplit{mantissa, decimalExponent};
    decimalExponent += step;
    mantissa = ScaleByPowerOfTen(mantissa, -step);
  }
}

}  // namespace rovnice
