#include "console/ScaleByPowerOfTen.h"

#include "console/PowersOfTen.h"

namespace rovnice {

Real80 ScaleByPowerOfTen(Real80 value, std::int32_t n) {
  if (n == 0) return value;
  if (n >= kScaleLimit) return Real80Infinity(false);
  if (n <= -kScaleLimit) return Real80Zero(false);

  // q = |n| taken apart into the three tables, smallest factor first: the unit power
  // 10^(q % 32), applied even when it is 1, then the 32-step and the 512-step power,
  // each skipped when it is 1. A negative n divides by them instead. Every product or
  // quotient is rounded on its own.
  const bool divide = n < 0;
  auto q = static_cast<std::uint32_t>(divide ? -n : n);
  const auto apply = [divide](Real80 x, Real80 factor) { return divide ? x / factor : x * factor; };

  value = apply(value, kUnitPowersOfTen[q % 32]);
  q /= 32;
  if (q == 0) return value;
  if (q % 16 != 0) value = apply(value, kStep32PowersOfTen[q % 16 - 1]);
  q /= 16;
  if (q == 0) return value;
  return apply(value, kStep512PowersOfTen[q - 1]);
}

}  // namespace rovnice
