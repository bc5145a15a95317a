#pragma once
// The second step behind FormatFixed: turning the mantissa of SplitDecimalExponent
// into a carry position and 18 decimal digits, held as one integer; and the integer
// powers of ten that cut such digits.
#include <cstdint>

#include "platform/Real80.h"

namespace rovnice {

inline constexpr std::int32_t kSignificantDigits = 18;

// The digit string, held as one integer: written with last + 1 digits (leading zeros
// included) it reads as the carry position ("0" or "1") followed by digits 1..last.
// Positions after `last` stand for "0".
struct DigitString {
  std::uint64_t value;
  std::int32_t last;
};

// 0 <= mantissa < 16, digitCount >= 1. mantissa * 10^17, rounded to an integer with
// ties to even, gives the carry position and 18 digits; with digitCount < 18 they are
// cut after that digit, rounded half up on the next one (the carry walks left, at
// most into the carry position).
DigitString GenerateDigits(Real80 mantissa, std::int32_t digitCount);

// 10^i for i = 0..19 as integers, exact (the Real80 tables are in PowersOfTen.h).
inline constexpr std::uint64_t kUint64PowersOfTen[20] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u,
    10000000u, 100000000u, 1000000000u, 10000000000u, 100000000000u,
    1000000000000u, 10000000000000u, 100000000000000u, 1000000000000000u,
    10000000000000000u, 100000000000000000u, 1000000000000000000u,
    10000000000000000000u};

// n / 10^p for p = 0..19. Each case divides by a constant, which compilers turn into a
// multiplication: the digits of every text go through here, so it saves a divide.
inline std::uint64_t DivideByPowerOfTen(std::uint64_t n, std::int32_t p) {
  switch (p) {
    case 0: return n;
    case 1: return n / kUint64PowersOfTen[1];
    case 2: return n / kUint64PowersOfTen[2];
    case 3: return n / kUint64PowersOfTen[3];
    case 4: return n / kUint64PowersOfTen[4];
    case 5: return n / kUint64PowersOfTen[5];
    case 6: return n / kUint64PowersOfTen[6];
    case 7: return n / kUint64PowersOfTen[7];
    case 8: return n / kUint64PowersOfTen[8];
    case 9: return n / kUint64PowersOfTen[9];
    case 10: return n / kUint64PowersOfTen[10];
    case 11: return n / kUint64PowersOfTen[11];
    case 12: return n / kUint64PowersOfTen[12];
    case 13: return n / kUint64PowersOfTen[13];
    case 14: return n / kUint64PowersOfTen[14];
    case 15: return n / kUint64PowersOfTen[15];
    case 16: return n / kUint64PowersOfTen[16];
    case 17: return n / kUint64PowersOfTen[17];
    case 18: return n / kUint64PowersOfTen[18];
    default: return n / kUint64PowersOfTen[19];
  }
}

}  // namespace rovnice
