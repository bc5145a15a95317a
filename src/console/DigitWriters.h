#pragma once
// The program's one pair of digit writers, decimal and upper-case hexadecimal: each
// writes a number with exactly the digits asked for, leading zeros included, and
// allocates nothing, for the numbers FormatFixed renders and for texts made where
// memory may be gone. Their digit counts tell how many a number needs.
#include <cstdint>
#include <cstring>

namespace rovnice {

namespace digits_detail {
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <typename Char>
void PutPair(std::uint32_t pair, Char* at) {
  if constexpr (sizeof(Char) == 1) {
    std::memcpy(at, kDigitPairs + 2 * pair, 2);
  } else {
    at[0] = static_cast<Char>(kDigitPairs[2 * pair]);
    at[1] = static_cast<Char>(kDigitPairs[2 * pair + 1]);
  }
}
}  // namespace digits_detail

// Digits `value` needs in decimal: at least 1.
constexpr int DecimalDigitCount(std::uint64_t value) {
  int count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// Digits `value` needs in hexadecimal: at least 1.
constexpr int HexDigitCount(std::uint64_t value) {
  int count = 1;
  for (; value >= 16; value >>= 4) ++count;
  return count;
}

// `value` in decimal with exactly `length` digits from `out`, leading zeros
// included; value < 10^length. Returns the end. Two digits a step, and in 32 bits
// once the value fits, which is cheaper; the steps depend on the length alone.
template <typename Char>
Char* WriteDecimalDigits(std::uint64_t value, int length, Char* out) {
  Char* p = out + length;
  for (; value > 0xFFFFFFFFu; value /= 100) {
    p -= 2;
    digits_detail::PutPair(static_cast<std::uint32_t>(value % 100), p);
  }
  auto rest = static_cast<std::uint32_t>(value);
  for (; p - out >= 2; rest /= 100) {
    p -= 2;
    digits_detail::PutPair(rest % 100, p);
  }
  if (p != out) *--p = static_cast<Char>('0' + rest);
  return out + length;
}

// `value` in upper-case hexadecimal with exactly `length` digits from `out`, leading
// zeros included; value < 16^length. Returns the end.
template <typename Char>
Char* WriteHexDigits(std::uint64_t value, int length, Char* out) {
  for (Char* p = out + length; p != out; value >>= 4) *--p = static_cast<Char>("0123456789ABCDEF"[value & 0xF]);
  return out + length;
}

}  // namespace rovnice
