#pragma once
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

// 10 * 512: the exponents the tables reach lie strictly between -kScaleLimit and
// kScaleLimit.
inline constexpr std::int32_t kScaleLimit = 5120;

// value * 10^power through the three tables of powers of ten, smallest factor
// first, each product or quotient rounded. Beyond the tables' reach the answer does
// not depend on the value: power >= kScaleLimit gives +infinity, power <= -kScaleLimit
// gives +0.
Real80 ScaleByPowerOfTen(Real80 value, std::int32_t power);

}  // namespace rovnice
