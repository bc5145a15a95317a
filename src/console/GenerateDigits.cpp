#include <bit>
#include <cstring>

#include "console/FixedDigits.h"

namespace rovnice {
namespace {

constexpr std::uint64_t kTenTo9 = 1000000000u;
constexpr std::uint64_t kTenTo18 = kTenTo9 * kTenTo9;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The nine digits of n < 10^9, leading zeros included.
void WriteNineDigits(std::uint32_t n, char* out) {
  out[8] = static_cast<char>('0' + n % 10);
  n /= 10;
  for (int i = 6; i >= 0; i -= 2) {
    std::memcpy(out + i, kDigitPairs + 2 * (n % 100), 2);
    n /= 100;
  }
}

// n > 0 as a Real80, exactly.
constexpr Real80 ExactReal80(std::uint64_t n) {
  const int shift = std::countl_zero(n);
  return MakeReal80(false, Real80::kBias + 63 - shift, n << shift);
}

// A nonnegative integral Real80 below 2^64 as an integer.
std::uint64_t IntegerValue(Real80 y) {
  const int shift = 63 - (y.BiasedExponent() - Real80::kBias);
  if (y.BiasedExponent() == 0 || shift > 63) return 0;
  return y.significand >> shift;
}

}  // namespace

DigitString GenerateDigits(Real80 s, std::int32_t n) {
  static constexpr Real80 kTenTo17 = ExactReal80(kTenTo9 * kTenTo9 / 10);
  // 1. y := round(s * 10^17), ties to even. s < 16 keeps y below 2^61: no fault.
  FaultSet faults = 0;
  std::uint64_t y = IntegerValue(RoundToInteger(Multiply(s, kTenTo17, faults), faults));

  // 2.-3. The carry position, then the 18 digits of y with leading zeros.
  DigitString result;
  result.digit[0] = '0';
  if (y >= kTenTo18) {
    result.digit[0] = '1';
    y -= kTenTo18;
  }
  WriteNineDigits(static_cast<std::uint32_t>(y / kTenTo9), result.digit + 1);
  WriteNineDigits(static_cast<std::uint32_t>(y % kTenTo9), result.digit + 10);

  // 4.-5. Round half up at position n, judged on the single next digit.
  if (n < kSignificantDigits && result.digit[n + 1] >= '5') {
    for (int i = n; i >= 0; --i) {
      if (result.digit[i] != '9') {
        ++result.digit[i];
        break;
      }
      result.digit[i] = '0';
    }
  }
  return result;
}

}  // namespace rovnice
