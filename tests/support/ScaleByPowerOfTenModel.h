#pragma once
// ScaleByPowerOfTen on the machine's own x87 unit: the same steps with long double
// arithmetic and the product's own table entries. A reference for tests only.
#include <cstdint>
#include <limits>

#include "X87Reference.h"
#include "console/PowersOfTen.h"
#include "console/ScaleByPowerOfTen.h"

#if ROVNICE_HAVE_X87
namespace rovnice::testing {

inline long double ScaleByPowerOfTenModel(long double value, std::int32_t n) {
  if (n == 0) return value;
  if (n >= kScaleLimit) return std::numeric_limits<long double>::infinity();
  if (n <= -kScaleLimit) return 0.0L;
  const bool divide = n < 0;
  auto q = static_cast<std::uint32_t>(divide ? -n : n);
  const auto apply = [divide](long double x, Real80 factor) {
    const long double f = ToLongDouble(factor);
    return divide ? x / f : x * f;
  };
  value = apply(value, kUnitPowersOfTen[q % 32]);
  q /= 32;
  if (q == 0) return value;
  if (q % 16 != 0) value = apply(value, kStep32PowersOfTen[q % 16 - 1]);
  q /= 16;
  if (q == 0) return value;
  return apply(value, kStep512PowersOfTen[q - 1]);
}

}  // namespace rovnice::testing
#endif
