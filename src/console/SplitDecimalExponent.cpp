#include "console/SplitDecimalExponent.h"

#include "console/ScaleByPowerOfTen.h"

namespace rovnice {

DecimalSplit SplitDecimalExponent(Real80 magnitude) {
  // 19728 / 65536 lies just below log10(2), so a step never overshoots the decimal
  // exponent and each pass leaves the mantissa at 1 or more.
  constexpr std::int32_t kLog10Of2Times65536 = 19728;
  DecimalSplit split{magnitude, 0};
  for (;;) {
    const std::int32_t binaryExponent = split.mantissa.BiasedExponent() - Real80::kBias;
    const std::int32_t step = (binaryExponent * kLog10Of2Times65536) >> 16;  // floor, also when negative
    if (step == 0) return split;
    split.decimalExponent += step;
    split.mantissa = ScaleByPowerOfTen(split.mantissa, -step);
  }
}

}  // namespace rovnice
