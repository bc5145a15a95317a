#include "console/ScaleByPowerOfTen.h"

#include "console/PowersOfTen.h"

namespace rovnice {

Real80 ScaleByPowerOfTen(Real80 value, std::int32_t power) {
  if (power == 0) return value;
  if (power >= kScaleLimit) return Real80Infinity(false);
  if (power <= -kScaleLimit) return Real80Zero(false);

  // |power| taken apart into the three tables, smallest factor first: the unit power
  // 10^(|power| % 32), applied even when it is 1, then the 32-step and the 512-step
  // power, each skipped when it is 1. A negative power divides by them instead.
  // Every product or quotient is rounded on its own.
  const bool divide = power < 0;
  // What is left of |power|, counted in steps of the next table.
  auto remaining = static_cast<std::uint32_t>(divide ? -power : power);
  const auto apply = [divide](Real80 x, Real80 factor) { return divide ? x / factor : x * factor; };

  value = apply(value, kUnitPowersOfTen[remaining % 32]);
  remaining /= 32;
  if (remaining == 0) return value;
  if (remaining % 16 != 0) value = apply(value, kStep32PowersOfTen[remaining % 16 - 1]);
  remaining /= 16;
  if (remaining == 0) return value;
  return apply(value, kStep512PowersOfTen[remaining - 1]);
}

}  // namespace rovnice
