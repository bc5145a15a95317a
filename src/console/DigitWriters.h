#pragma once
// The program's one pair of digit writers: decimal and upper-case hexadecimal, with
// leading zeros up to a minimum count. They fill a buffer from its end and allocate
// nothing, for the numbers FormatFixed renders and for texts made where memory may
// be gone.
#include <cstdint>

namespace rovnice {

namespace digits_detail {
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <typename Char>
Char* PutPair(std::uint32_t pair, Char* end) {
  *--end = static_cast<Char>(kDigitPairs[2 * pair + 1]);
  *--end = static_cast<Char>(kDigitPairs[2 * pair]);
  return end;
}
}  // namespace digits_detail

// Writes `value` in decimal, with leading zeros up to `minimumDigits`, so that the
// digits end just before `end`; returns where they start. Two digits a step, and in
// 32 bits once the value fits, which is cheaper.
template <typename Char>
Char* WriteDecimalDigits(std::uint64_t value, int minimumDigits, Char* end) {
  Char* start = end;
  for (; value > 0xFFFFFFFFu; value /= 100) {
    start = digits_detail::PutPair(static_cast<std::uint32_t>(value % 100), start);
  }
  auto rest = static_cast<std::uint32_t>(value);
  for (; rest >= 10; rest /= 100) start = digits_detail::PutPair(rest % 100, start);
  if (rest != 0 || start == end) *--start = static_cast<Char>('0' + rest);
  while (end - start < minimumDigits) *--start = static_cast<Char>('0');
  return start;
}

// The same in upper-case hexadecimal.
template <typename Char>
Char* WriteHexDigits(std::uint64_t value, int minimumDigits, Char* end) {
  Char* start = end;
  do {
    *--start = static_cast<Char>("0123456789ABCDEF"[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  while (end - start < minimumDigits) *--start = static_cast<Char>('0');
  return start;
}

}  // namespace rovnice
