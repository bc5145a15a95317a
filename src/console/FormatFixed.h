#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

// More decimals than this are lowered to it.
inline constexpr std::int32_t kMaxDecimals = 216;

// The longest text FormatFixed makes: sign, the integer digits of a number below
// 2^120 (at most 37), point, decimals.
inline constexpr std::size_t kMaxFixedText = 1 + 37 + 1 + static_cast<std::size_t>(kMaxDecimals);

// Renders value in fixed-point notation with `decimals` decimals (lowered to
// kMaxDecimals; a negative count counts as 0): the number's own text, without the
// blanks that right-align it in a field, which WriteFixed puts in front. Magnitudes
// of 2^120 and above take the exponent form, [sign or blank]d.ddd...E+dddd, whose
// mantissa keeps width - 8 digits, at least 2 and at most 18; that is all `width`
// decides here.
// Writes into `out` and returns the length, at most kMaxFixedText. Pure; never
// faults, whatever the 80-bit pattern.
std::size_t FormatFixed(Real80 value, std::int32_t width, std::int32_t decimals, char* out);

}  // namespace rovnice
