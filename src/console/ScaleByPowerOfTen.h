#pragma once
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

// value * 10^n through the three tables of powers of ten, smallest factor first,
// each product or quotient rounded. n >= 5120 gives +infinity, n <= -5120 gives +0.
Real80 ScaleByPowerOfTen(Real80 value, std::int32_t n);

}  // namespace rovnice
