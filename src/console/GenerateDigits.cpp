#include "console/GenerateDigits.h"

#include "console/PowersOfTen.h"

namespace rovnice {
namespace {

// A nonnegative integral Real80 below 2^64 as an integer.
std::uint64_t IntegerValue(Real80 integral) {
  const int shift = 63 - (integral.BiasedExponent() - Real80::kBias);
  if (integral.BiasedExponent() == 0 || shift > 63) return 0;
  return integral.significand >> shift;
}

}  // namespace

DigitString GenerateDigits(Real80 mantissa, std::int32_t digitCount) {
  const Real80 tenTo17 = kUnitPowersOfTen[17];  // exact, as every entry up to 10^27
  // mantissa * 10^17 rounded to an integer, ties to even; a mantissa below 16 keeps it
  // below 1.6 * 10^18, so nothing faults. Written with 19 digits, it is the carry
  // position and the 18 digits.
  FaultSet faults = 0;
  const std::uint64_t carryAndDigits = IntegerValue(RoundToInteger(Multiply(mantissa, tenTo17, faults), faults));
  // With 18 digits or more nothing is rounded; the positions past 18 are "0".
  if (digitCount >= kSignificantDigits) return DigitString{carryAndDigits, kSignificantDigits};
  // Keep the digits through digitCount + 1, then round half up on that last one. With
  // a "1" in the carry position the first digit is at most 6, so the carry never
  // passes it.
  std::uint64_t kept = DivideByPowerOfTen(carryAndDigits, kSignificantDigits - 1 - digitCount);
  const std::uint64_t next = kept % 10;
  kept /= 10;
  if (next >= 5) ++kept;
  return DigitString{kept, digitCount};
}

}  // namespace rovnice
