#pragma once
// What many Real80 tests need: the integer bit, the value one, the zeros, infinity,
// the largest finite number and the default NaN, and a pattern shown as
// "SEXP:SIGNIFICAND" in hexadecimal for a failure message.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Real80.h"

namespace rovnice::testing {

inline constexpr std::uint64_t kIntegerBit = 0x8000000000000000u;
inline constexpr Real80 kOne = MakeReal80(false, Real80::kBias, kIntegerBit);
inline constexpr Real80 kZero = Real80Zero(false);
inline constexpr Real80 kNegativeZero = Real80Zero(true);
inline constexpr Real80 kInfinity = Real80Infinity(false);
inline constexpr Real80 kLargest = MakeReal80(false, Real80::kMaxBiasedExponent - 1, 0xFFFFFFFFFFFFFFFFu);
// The x87 unit's answer to an invalid operation ("real indefinite").
inline constexpr Real80 kDefaultNaN = MakeReal80(true, Real80::kMaxBiasedExponent, 0xC000000000000000u);

inline std::string Hex(Real80 x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(x.signExponent),
                static_cast<unsigned long long>(x.significand));
  return text;
}

}  // namespace rovnice::testing
