#pragma once
// The two number forms the messages use: decimal without padding, and upper-case
// hexadecimal with leading zeros up to a minimum of digits. The digit writers fill a
// buffer from its end and allocate nothing, for texts made where memory may be gone.
#include <cstdint>
#include <string>

namespace rovnice {

// Writes the decimal digits of `value` so that they end just before `end`; returns
// where they start.
template <typename Char>
Char* WriteDecimalDigits(std::uint64_t value, Char* end) {
  do {
    *--end = static_cast<Char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// The same in upper-case hexadecimal, with leading zeros up to `minimumDigits`.
template <typename Char>
Char* WriteHexDigits(std::uint64_t value, int minimumDigits, Char* end) {
  int count = 0;
  do {
    *--end = static_cast<Char>("0123456789ABCDEF"[value & 0xF]);
    value >>= 4;
    ++count;
  } while (value != 0);
  for (; count < minimumDigits; ++count) *--end = static_cast<Char>('0');
  return end;
}

// Signed, with a leading "-" for a negative value.
std::u16string DecimalText(std::int64_t value);
std::u16string HexText(std::uint64_t value, int minimumDigits);

}  // namespace rovnice
