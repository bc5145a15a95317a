#include "console/FormatFixed.h"

#include <algorithm>
#include <cstring>

#include "console/DigitWriters.h"
#include "console/GenerateDigits.h"
#include "console/PowersOfTen.h"
#include "console/SplitDecimalExponent.h"

namespace rovnice {
namespace {

constexpr std::int32_t kMaxFixedExponent = 35;  // 10^36 and above, i.e. 2^120 and above, take the exponent form
constexpr std::int32_t kExponentFormExtra = 8;  // sign, point, "E", exponent sign and four exponent digits

// The magnitude is canonical, finite and not negative, so the comparison is exact
// and quiet.
bool BelowTen(Real80 magnitude) {
  FaultSet faults = 0;
  return Compare(magnitude, kUnitPowersOfTen[1], faults) == Ordering::Less;
}

char* Fill(char* out, char c, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) out[i] = c;
  return out + std::max(count, 0);
}

std::size_t FormatNonFinite(Real80 value, char* out) {
  const char* text = "Nan";  // also for the pseudo-infinity
  if (Classify(value) == Real80Class::Infinity) text = value.IsNegative() ? "-Inf" : "+Inf";
  const std::size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return length;
}

// [sign or blank]d.ddd...E+dddd with `mantissaDigits` digits before the "E".
std::size_t FormatExponentForm(DecimalSplit split, bool negative, std::int32_t width, char* out) {
  // width - kExponentFormExtra, at least 2 and at most 18 (clamped first, so that no
  // width overflows).
  const std::int32_t mantissaDigits =
      std::clamp(width, kExponentFormExtra + 2, kExponentFormExtra + kSignificantDigits) - kExponentFormExtra;
  const std::uint64_t carryAndDigits = GenerateDigits(split.mantissa, kSignificantDigits).value;

  // The significant digits begin at the carry position when it holds "1".
  std::int32_t exponent = split.decimalExponent;
  std::int32_t significantDigits = kSignificantDigits;
  if (carryAndDigits >= kUint64PowersOfTen[kSignificantDigits]) {
    ++significantDigits;
    ++exponent;
  }
  // The first mantissaDigits of them, rounded half up on the next one when there is one.
  std::uint64_t mantissa = carryAndDigits;
  if (significantDigits > mantissaDigits) {
    mantissa = DivideByPowerOfTen(carryAndDigits, significantDigits - mantissaDigits - 1);
    const std::uint64_t next = mantissa % 10;
    mantissa /= 10;
    if (next >= 5) ++mantissa;
    if (mantissa == kUint64PowersOfTen[mantissaDigits]) {  // nines became 10...0: one digit fewer
      mantissa = kUint64PowersOfTen[mantissaDigits - 1];
      ++exponent;
    }
  }

  char digits[kSignificantDigits];
  WriteDecimalDigits(mantissa, mantissaDigits, digits);
  char* p = out;
  *p++ = negative ? '-' : ' ';
  *p++ = digits[0];
  *p++ = '.';
  std::memcpy(p, digits + 1, static_cast<std::size_t>(mantissaDigits - 1));
  p += mantissaDigits - 1;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  p = WriteDecimalDigits(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent) % 10000, 4, p);
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t FormatFixed(Real80 value, std::int32_t width, std::int32_t decimals, char* out) {
  // Infinities and NaNs.
  if (value.BiasedExponent() == Real80::kMaxBiasedExponent) return FormatNonFinite(value, out);
  // The sign stays, also for a zero or a value that rounds to zero.
  const bool negative = value.IsNegative();
  // A pattern the x87 unit refuses as an operand is rendered by the number its bits
  // stand for, so the arithmetic below only ever sees canonical operands.
  const Real80 magnitude = Canonical(negative ? Negate(value) : value);
  const std::int32_t decimalCount = std::clamp(decimals, 0, kMaxDecimals);  // a negative count counts as 0

  // Below 10 nothing is scaled; otherwise mantissa * 10^decimalExponent, and past
  // 10^35 the exponent form.
  DecimalSplit split{magnitude, 0};
  if (!BelowTen(magnitude)) {
    split = SplitDecimalExponent(magnitude);
    if (split.decimalExponent > kMaxFixedExponent) return FormatExponentForm(split, negative, width, out);
  }

  // Digits through the last decimal, position decimalExponent + 1 + decimalCount,
  // written out: the carry position and digits 1..last. Positions past `last` are "0".
  const std::int32_t lastIntegerDigit = split.decimalExponent + 1;
  const DigitString digits = GenerateDigits(split.mantissa, lastIntegerDigit + decimalCount);
  char digitText[kSignificantDigits + 1];
  WriteDecimalDigits(digits.value, digits.last + 1, digitText);

  // The integer digits run through position decimalExponent + 1, from the carry
  // position when it holds "1"; the decimals follow.
  const std::int32_t firstIntegerDigit = digitText[0] == '1' ? 0 : 1;
  const std::int32_t heldIntegerDigits = std::min(lastIntegerDigit, digits.last) - firstIntegerDigit + 1;
  const std::int32_t heldDecimals = std::max(digits.last - lastIntegerDigit, 0);

  // Sign, integer digits, point and decimals.
  const std::int32_t integerLength = lastIntegerDigit - firstIntegerDigit + 1;
  char* p = out;
  if (negative) *p++ = '-';
  std::memcpy(p, digitText + firstIntegerDigit, static_cast<std::size_t>(heldIntegerDigits));
  p = Fill(p + heldIntegerDigits, '0', integerLength - heldIntegerDigits);
  if (decimalCount > 0) {
    *p++ = '.';
    // With no decimal held the start would lie past the digit text: not even formed.
    if (heldDecimals > 0) std::memcpy(p, digitText + lastIntegerDigit + 1, static_cast<std::size_t>(heldDecimals));
    p = Fill(p + heldDecimals, '0', decimalCount - heldDecimals);
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace rovnice
