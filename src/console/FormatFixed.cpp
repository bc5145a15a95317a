#include "console/FormatFixed.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "console/FixedDigits.h"

namespace rovnice {
namespace {

constexpr std::int32_t kMaxWidth = 255;
constexpr std::int32_t kMaxDecimals = 216;
constexpr std::int32_t kMaxFixedExponent = 35;  // 10^36 and above, i.e. 2^120 and above, take the exponent form
constexpr std::int32_t kExponentFormExtra = 8;  // sign, point, "E", exponent sign and four exponent digits
constexpr std::uint64_t kIntegerBit = 0x8000000000000000u;

// Patterns the x87 unit refuses as operands are rendered by the number their bits
// stand for, the way the unit itself reads a pseudo-denormal: an unnormal is
// shifted until its integer bit is set (down to a denormal, or zero for a pseudo-zero)
// and a pseudo-denormal counts at exponent 1. That keeps the text a faithful reading
// of the bits, and the arithmetic below only ever sees canonical operands.
// (Exponent all ones is settled before: every significand but the infinity's is "Nan".)
Real80 CanonicalMagnitude(Real80 value) {
  int exponent = value.BiasedExponent();
  std::uint64_t significand = value.significand;
  if (exponent == 0) {
    if ((significand & kIntegerBit) != 0) exponent = 1;  // pseudo-denormal
  } else if ((significand & kIntegerBit) == 0) {         // unnormal
    if (significand == 0) {
      exponent = 0;
    } else {
      const int shift = std::countl_zero(significand);
      if (exponent - shift >= 1) {
        exponent -= shift;
        significand <<= shift;
      } else {
        significand <<= exponent - 1;
        exponent = 0;
      }
    }
  }
  return MakeReal80(false, exponent, significand);
}

bool BelowTen(Real80 m) {
  constexpr int kExponentOfTen = Real80::kBias + 3;
  constexpr std::uint64_t kSignificandOfTen = 0xA000000000000000u;
  return m.BiasedExponent() < kExponentOfTen ||
         (m.BiasedExponent() == kExponentOfTen && m.significand < kSignificandOfTen);
}

std::size_t PadLeft(char* out, std::int32_t width, std::size_t length) {
  const std::size_t field = std::max(static_cast<std::size_t>(width), length);
  std::memset(out, ' ', field - length);
  return field;
}

std::size_t FormatNonFinite(Real80 value, std::int32_t width, char* out) {
  const char* text = "Nan";
  if (value.significand == kIntegerBit) text = value.IsNegative() ? "-Inf" : "+Inf";
  const std::size_t length = std::strlen(text);
  const std::size_t blanks = PadLeft(out, width, length) - length;
  std::memcpy(out + blanks, text, length);
  return blanks + length;
}

// [blanks][sign or blank]d.ddd...E+dddd with N mantissa digits.
std::size_t FormatExponentForm(ScaledMagnitude scaled, bool negative, std::int32_t width, char* out) {
  const std::int32_t mantissaDigits = std::clamp(width - kExponentFormExtra, 2, kSignificantDigits);
  DigitString digits = GenerateDigits(scaled.s, kSignificantDigits);

  // The significant digits begin at the carry position when it holds "1".
  std::int32_t exponent = scaled.k;
  std::int32_t first = 1;
  if (digits.digit[0] == '1') {
    first = 0;
    ++exponent;
  }
  char mantissa[kSignificantDigits];
  std::memcpy(mantissa, digits.digit + first, static_cast<std::size_t>(mantissaDigits));
  const std::int32_t next = first + mantissaDigits;  // the first digit left out
  if (next <= kSignificantDigits && digits.digit[next] >= '5') {
    std::int32_t i = mantissaDigits - 1;
    for (; i >= 0 && mantissa[i] == '9'; --i) mantissa[i] = '0';
    if (i >= 0) {
      ++mantissa[i];
    } else {  // all nines became 10...0: one digit fewer, one more in the exponent
      mantissa[0] = '1';
      ++exponent;
    }
  }

  const std::size_t length = static_cast<std::size_t>(mantissaDigits + kExponentFormExtra);
  char* p = out + (PadLeft(out, width, length) - length);
  *p++ = negative ? '-' : ' ';
  *p++ = mantissa[0];
  *p++ = '.';
  std::memcpy(p, mantissa + 1, static_cast<std::size_t>(mantissaDigits - 1));
  p += mantissaDigits - 1;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  const std::uint32_t magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  p[0] = static_cast<char>('0' + magnitude / 1000 % 10);
  p[1] = static_cast<char>('0' + magnitude / 100 % 10);
  p[2] = static_cast<char>('0' + magnitude / 10 % 10);
  p[3] = static_cast<char>('0' + magnitude % 10);
  return static_cast<std::size_t>(p + 4 - out);
}

// Copies digit positions [from, to] of the digit string to out; positions past 18 are "0".
char* CopyDigits(const DigitString& digits, std::int32_t from, std::int32_t to, char* out) {
  const std::int32_t stored = std::max(0, std::min(to, kSignificantDigits) - from + 1);
  if (stored > 0) std::memcpy(out, digits.digit + from, static_cast<std::size_t>(stored));
  const std::int32_t fill = to - from + 1 - stored;
  std::memset(out + stored, '0', static_cast<std::size_t>(fill));
  return out + stored + fill;
}

}  // namespace

std::size_t FormatFixed(Real80 value, std::int32_t width, std::int32_t decimals, char* out) {
  // 1. The field; a negative width or count of decimals counts as 0.
  const std::int32_t fieldWidth = std::clamp(width, 0, kMaxWidth);
  // 2. Infinities and NaNs.
  if (value.BiasedExponent() == Real80::kMaxBiasedExponent) return FormatNonFinite(value, fieldWidth, out);
  // 3.-4. The sign stays, also for a zero or a value that rounds to zero.
  const bool negative = value.IsNegative();
  const Real80 m = CanonicalMagnitude(value);
  const std::int32_t decimalCount = std::clamp(decimals, 0, kMaxDecimals);

  // 5. Below 10 nothing is scaled; otherwise s * 10^k, and past 10^35 the exponent form.
  ScaledMagnitude scaled{m, 0};
  if (!BelowTen(m)) {
    scaled = NormalizeMagnitude(m);
    if (scaled.k > kMaxFixedExponent) return FormatExponentForm(scaled, negative, fieldWidth, out);
  }

  // 6.-7. Digits through position k + 1 + D; the integer part ends at position k + 1.
  const std::int32_t lastIntegerDigit = scaled.k + 1;
  const DigitString digits = GenerateDigits(scaled.s, lastIntegerDigit + decimalCount);
  const std::int32_t firstIntegerDigit = digits.digit[0] == '1' ? 0 : 1;

  // 8.-9. Blanks, sign, integer digits, point and decimals.
  const std::size_t length = static_cast<std::size_t>(lastIntegerDigit - firstIntegerDigit + 1 + (negative ? 1 : 0) +
                                                      (decimalCount > 0 ? decimalCount + 1 : 0));
  char* p = out + (PadLeft(out, fieldWidth, length) - length);
  if (negative) *p++ = '-';
  p = CopyDigits(digits, firstIntegerDigit, lastIntegerDigit, p);
  if (decimalCount > 0) {
    *p++ = '.';
    p = CopyDigits(digits, lastIntegerDigit + 1, lastIntegerDigit + decimalCount, p);
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace rovnice
