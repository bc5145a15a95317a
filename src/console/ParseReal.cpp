#include "console/ParseReal.h"

#include <bit>
#include <cstddef>
#include <limits>

#include "console/ScaleByPowerOfTen.h"
#include "platform/RoundToNearestEven.h"

namespace rovnice {
namespace {

using platform::RoundWithCarry;

// Exponent digits beyond this no longer change the result: with fewer than 4932
// digits before the exponent, exponent - fractionDigits lies beyond kScaleLimit on
// the same side either way. So the exponent stops growing here and never overflows.
constexpr std::int32_t kExponentCap = 1000000;
static_assert(kExponentCap - 4932 > kScaleLimit);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr std::uint32_t DigitValue(char c) { return static_cast<std::uint32_t>(c - '0'); }

// The value of the digits so far: for each digit d, value * 10, then that + d, each
// a rounded Real80 operation. While value * 10 + d stays below 2^64 both steps are
// exact, so the digits gather in an integer. Beyond that the value is kept as
// significand * 2^exponent and each step is rounded here by Real80's own rule
// (RoundWithCarry), exactly as the Real80 multiply and add round it: the value
// lies between 2^60 and 10^4931, so neither step can leave the normal range, and
// each result is the exact one rounded once.
class DigitAccumulator {
 public:
  void Append(std::uint32_t digit) {
    if (!wide_) {
      if (small_ <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
        small_ = small_ * 10 + digit;
        return;
      }
      wide_ = true;
      const int shift = std::countl_zero(small_);  // at most 3: small_ > 2^60 here
      significand_ = small_ << shift;
      exponent_ = -shift;
    }
    // value * 10 = significand * 10 * 2^exponent; the product has 67 or 68 bits.
    const std::uint64_t low8 = significand_ << 3;
    const std::uint64_t low2 = significand_ << 1;
    const std::uint64_t low = low8 + low2;
    const std::uint64_t high = (significand_ >> 61) + (significand_ >> 63) + (low < low8 ? 1u : 0u);
    RoundToSignificand(high, low);
    // value + d: d is below half a unit in the last place once the unit exceeds 2^4.
    if (digit == 0 || exponent_ > 4) return;
    const int e = exponent_;
    exponent_ = 0;
    const std::uint64_t shiftedLow = significand_ << e;
    const std::uint64_t sumLow = shiftedLow + digit;
    const std::uint64_t sumHigh = (e == 0 ? 0 : significand_ >> (64 - e)) + (sumLow < shiftedLow ? 1u : 0u);
    RoundToSignificand(sumHigh, sumLow);
  }

  bool IsZero() const { return !wide_ && small_ == 0; }
  Real80 Value() const {
    return wide_ ? MakeReal80(false, exponent_ + 63 + Real80::kBias, significand_) : Real80FromUint64(small_);
  }

 private:
  // (high:low) * 2^exponent_ rounded to a 64-bit significand with bit 63 set;
  // high < 2^8 and (high:low) >= 2^63.
  void RoundToSignificand(std::uint64_t high, std::uint64_t low) {
    const int dropped = high == 0 ? 0 : 64 - std::countl_zero(high);
    if (dropped == 0) {
      significand_ = low;
      return;
    }
    const std::uint64_t kept = (high << (64 - dropped)) | (low >> dropped);
    // The dropped bits brought to the top of a word, as the rule takes them.
    const platform::Normalised rounded = RoundWithCarry(exponent_ + dropped, kept, low << (64 - dropped));
    exponent_ = rounded.exponent;
    significand_ = rounded.significand;
  }

  std::uint64_t small_ = 0;
  bool wide_ = false;
  std::uint64_t significand_ = 0;  // with bit 63 set once wide
  int exponent_ = 0;
};

ParsedReal Rejected(const DigitAccumulator& digits, std::size_t index) {
  return ParsedReal{digits.Value(), static_cast<std::int32_t>(index + 1)};
}

}  // namespace

ParsedReal ParseReal(std::string_view text) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  DigitAccumulator digits;

  // Leading spaces (only byte 32).
  while (i < length && text[i] == ' ') ++i;

  // An optional sign; the text may not end right after it (or be empty).
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == length) return Rejected(digits, length);

  // Integer digits.
  for (; i < length && IsDigit(text[i]); ++i) digits.Append(DigitValue(text[i]));

  // A point and fraction digits.
  std::int32_t fractionDigits = 0;
  if (i < length && text[i] == '.') {
    for (++i; i < length && IsDigit(text[i]); ++i) {
      digits.Append(DigitValue(text[i]));
      ++fractionDigits;
    }
  }

  // Exponent: a letter, an optional sign, then at least one digit.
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

  // Nothing may follow.
  if (i != length) return Rejected(digits, i);

  // The value: the digits scaled by 10^(exponent - fractionDigits), then the sign.
  // Zero digits give a zero of the token's sign for every exponent, also where the
  // scaling alone would give infinity (0 * 10^n is 0); for other exponents the
  // scaling keeps +0 anyway.
  Real80 value = Real80Zero(false);
  if (!digits.IsZero()) value = ScaleByPowerOfTen(digits.Value(), exponent - fractionDigits);
  return ParsedReal{negative ? Negate(value) : value, 0};
}

}  // namespace rovnice
