#pragma once
// 64x64->128 products and 128/64 quotients for the Real80 cores. The compiler's
// 128-bit integer is used where it exists; 32-bit targets (mingw-w64 i686) take the
// portable forms on 32-bit halves (the build option ROVNICE_PORTABLE_WIDE forces them). Neither
// loops over bits.
#include <bit>
#include <cstdint>

namespace rovnice::platform::internal {

struct Uint128 {
  std::uint64_t high;
  std::uint64_t low;
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 NativeUint128;
#endif

struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// The portable forms, on 32-bit halves; always compiled so that tests can hold
// them against the native ones.
inline Uint128 MultiplyWidePortable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t highHigh = aHigh * bHigh;
  // The middle column cannot overflow: at most 3 * (2^32 - 1) summed into 64 bits.
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
  return Uint128{highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                 (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

// (high:low) / divisor for a divisor with bit 63 set and high < divisor, so the
// quotient fits in 64 bits. Two schoolbook steps in base 2^32; each estimated
// digit is at most two too large.
inline QuotientRemainder DivideWidePortable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  const std::uint64_t divisorHigh = divisor >> 32;
  const std::uint64_t divisorLow = divisor & 0xFFFFFFFFu;
  const std::uint64_t lowHigh = low >> 32;
  const std::uint64_t lowLow = low & 0xFFFFFFFFu;

  std::uint64_t digit1 = high / divisorHigh;
  std::uint64_t rest = high - digit1 * divisorHigh;
  while (digit1 >> 32 != 0 || digit1 * divisorLow > ((rest << 32) | lowHigh)) {
    --digit1;
    rest += divisorHigh;
    if (rest >> 32 != 0) break;
  }
  const std::uint64_t partial = (high << 32) + lowHigh - digit1 * divisor;

  std::uint64_t digit0 = partial / divisorHigh;
  rest = partial - digit0 * divisorHigh;
  while (digit0 >> 32 != 0 || digit0 * divisorLow > ((rest << 32) | lowLow)) {
    --digit0;
    rest += divisorHigh;
    if (rest >> 32 != 0) break;
  }
  const std::uint64_t remainder = (partial << 32) + lowLow - digit0 * divisor;
  return QuotientRemainder{(digit1 << 32) | digit0, remainder};
}

inline Uint128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(ROVNICE_PORTABLE_WIDE)
  const NativeUint128 product = static_cast<NativeUint128>(a) * b;
  return Uint128{static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return MultiplyWidePortable(a, b);
#endif
}

inline QuotientRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__SIZEOF_INT128__) && !defined(ROVNICE_PORTABLE_WIDE)
  const NativeUint128 dividend = (static_cast<NativeUint128>(high) << 64) | low;
  const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
  return QuotientRemainder{quotient, low - quotient * divisor};
#else
  return DivideWidePortable(high, low, divisor);
#endif
}

inline int LeadingZeros(std::uint64_t x) { return std::countl_zero(x); }

}  // namespace rovnice::platform::internal
