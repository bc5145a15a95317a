#include "console/ParseReal.h"

#include <cstddef>
#include <limits>

#include "console/ScaleByPowerOfTen.h"

namespace rovnice {
namespace {

constexpr Real80 kPlusZero{0, 0};
constexpr Real80 kTen{0xA000000000000000u, 0x4002};

// Exponent digits beyond this no longer change the result (|X - F| >= 5120 either
// way, since F <= 64), so the exponent stops growing here and can never overflow.
constexpr std::int32_t kExponentCap = 1000000;
constexpr std::int32_t kScaleLimit = 5120;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr std::uint32_t DigitValue(char c) { return static_cast<std::uint32_t>(c - '0'); }

// R of the digit loop: R := R * 10, then R := R + d, each a rounded Real80
// operation. While R * 10 + d stays below 2^64 both steps are exact, so the digits
// gather in an integer and become a Real80 only when the next step would not be.
class DigitAccumulator {
 public:
  void Append(std::uint32_t digit) {
    if (!wide_) {
      if (small_ <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
        small_ = small_ * 10 + digit;
        return;
      }
      wide_ = true;
      value_ = Real80FromUint64(small_);
    }
    value_ = value_ * kTen;
    value_ = value_ + Real80FromUint64(digit);
  }

  bool IsZero() const { return !wide_ && small_ == 0; }
  Real80 Value() const { return wide_ ? value_ : Real80FromUint64(small_); }

 private:
  std::uint64_t small_ = 0;
  bool wide_ = false;
  Real80 value_;
};

ParsedReal Rejected(const DigitAccumulator& digits, std::size_t index) {
  return ParsedReal{digits.Value(), static_cast<std::int32_t>(index + 1)};
}

}  // namespace

ParsedReal ParseReal(std::string_view text) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  DigitAccumulator digits;

  // 1. Leading spaces (only byte 32).
  while (i < length && text[i] == ' ') ++i;

  // 2. Optional sign; the text may not end right after it (or be empty).
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == length) return Rejected(digits, length);

  // 3. Integer digits.
  for (; i < length && IsDigit(text[i]); ++i) digits.Append(DigitValue(text[i]));

  // 4. Point and fraction digits.
  std::int32_t fractionDigits = 0;
  if (i < length && text[i] == '.') {
    for (++i; i < length && IsDigit(text[i]); ++i) {
      digits.Append(DigitValue(text[i]));
      ++fractionDigits;
    }
  }

  // 5. Exponent: a letter, an optional sign, then at least one digit.
  std::int32_t exponent = 0;
  if (i < length && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
      exponentNegative = text[i] == '-';
      ++i;
    }
    if (i == length || !IsDigit(text[i])) return Rejected(digits, i);
    for (; i < length && IsDigit(text[i]); ++i) {
      if (exponent < kExponentCap) exponent = exponent * 10 + static_cast<std::int32_t>(DigitValue(text[i]));
    }
    if (exponentNegative) exponent = -exponent;
  }

  // 6. Nothing may follow.
  if (i != length) return Rejected(digits, i);

  // Value: R scaled by 10^(X - F), then the sign. Zero digits give a zero of the
  // token's sign for every exponent, also where the scaling alone would give
  // infinity (0 * 10^n is 0); for other exponents the scaling keeps +0 anyway.
  Real80 value = kPlusZero;
  if (!digits.IsZero()) {
    std::int32_t total = exponent - fractionDigits;
    if (total > kScaleLimit) total = kScaleLimit;
    if (total < -kScaleLimit) total = -kScaleLimit;
    value = ScaleByPowerOfTen(digits.Value(), total);
  }
  return ParsedReal{negative ? Negate(value) : value, 0};
}

}  // namespace rovnice
