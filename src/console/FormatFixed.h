#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

inline constexpr std::size_t kMaxFixedText = 255;

// Renders value in fixed-point notation, right-aligned in a field of `width`
// (lowered to 255) with `decimals` decimals (lowered to 216); magnitudes of 2^120
// and above take the exponent form. Writes into `out` and returns the length, which
// never exceeds 255. Pure; never faults, whatever the 80-bit pattern. A negative width
// or count of decimals counts as 0.
std::size_t FormatFixed(Real80 value, std::int32_t width, std::int32_t decimals, char* out);

}  // namespace rovnice
