#include "console/GenerateDigits.h"

#include "console/PowersOfTen.h"

namespace rovnice {
namespace {

// A nonnegative integral Real80 below 2^64 as an integer.
std::uint64_t IntegerValue(Real80 y) {
  const int shift = 63 - (y.BiasedExponent() - Real80::kBias);
  if (y.BiasedExponent() == 0 || shift > 63) return 0;
  return y.significand >> shift;
}

}  // namespace

DigitString GenerateDigits(Real80 s, std::int32_t n) {
  const Real80 tenTo17 = kUnitPowersOfTen[17];  // exact, as every entry up to 10^27
  // y is s * 10^17 rounded to an integer, ties to even; s < 16 keeps it below
  // 1.6 * 10^18, so nothing faults. Written with 19 digits, y is the carry position
  // and the 18 digits.
  FaultSet faults = 0;
  const std::uint64_t y = IntegerValue(RoundToInteger(Multiply(s, tenTo17, faults), faults));
  // With n of 18 or more nothing is rounded; the positions past 18 are "0".
  if (n >= kSignificantDigits) return DigitString{y, kSignificantDigits};
  // Keep the digits through n + 1, then round half up on digit n + 1. With a "1"
  // in the carry position the first digit is at most 6, so the carry never passes it.
  std::uint64_t kept = DivideByPowerOfTen(y, kSignificantDigits - 1 - n);
  const std::uint64_t next = kept % 10;
  kept /= 10;
  if (next >= 5) ++kept;
  return DigitString{kept, n};
}

}  // namespace rovnice
