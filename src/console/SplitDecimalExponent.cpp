#include "console/NormalizeMagnitude.h"

#include "console/ScaleByPowerOfTen.h"

namespace rovnice {

ScaledMagnitude NormalizeMagnitude(Real80 m) {
  // 19728 / 65536 lies just below log10(2), so t never overshoots the decimal
  // exponent and each pass leaves m at 1 or more.
  constexpr std::int32_t kLog10Of2Times65536 = 19728;
  std::int32_t k = 0;
  for (;;) {
    const std::int32_t e = m.BiasedExponent() - Real80::kBias;
    const std::int32_t t = (e * kLog10Of2Times65536) >> 16;  // floor, also for negative e
    if (t == 0) return ScaledMagnitude{m, k};
    k += t;
    m = ScaleByPowerOfTen(m, -t);
  }
}

}  // namespace rovnice
