#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

// The longest text FormatFixed makes (1 + 37 + 1 + 216: sign, integer digits below
// 10^37, point, decimals).
inline constexpr std::size_t kMaxFixedText = 255;

// Renders value in fixed-point notation with `decimals` decimals (lowered to 216; a
// negative count counts as 0): the number's own text, without the blanks that
// right-align it in a field, which WriteFixed puts in front. Magnitudes of 2^120 and
// above take the exponent form, [sign or blank]d.ddd...E+dddd, whose mantissa keeps
// width - 8 digits, at least 2 and at most 18; that is all `width` decides here.
// Writes into `out` and returns the length, at most kMaxFixedText. Pure; never
// faults, whatever the 80-bit pattern.
std::size_t FormatFixed(Real80 value, std::int32_t width, std::int32_t decimals, char* out);

}  // namespace rovnice
