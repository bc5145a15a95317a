#include "console/DigitWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rovnice {
namespace {

struct DigitsCase {
  std::uint64_t value;
  int minimumDigits;
  const char* decimal;
  const char* hex;
};

// Zero, the padding, and values on both sides of the 32-bit step and of each pair.
constexpr DigitsCase kDigitsCases[] = {
    {0, 0, "0", "0"},
    {0, 4, "0000", "0000"},
    {7, 1, "7", "7"},
    {10, 1, "10", "A"},
    {100, 1, "100", "64"},
    {999, 5, "00999", "003E7"},
    {0xFFFFFFFFu, 1, "4294967295", "FFFFFFFF"},
    {0x100000000u, 1, "4294967296", "100000000"},
    {100000000000u, 12, "100000000000", "00174876E800"},
    {UINT64_MAX, 20, "18446744073709551615", "0000FFFFFFFFFFFFFFFF"},
};

template <typename Char>
std::basic_string<Char> Written(Char* (*write)(std::uint64_t, int, Char*), const DigitsCase& c) {
  Char buffer[24];
  Char* const end = buffer + 24;
  return std::basic_string<Char>(write(c.value, c.minimumDigits, end), end);
}

std::u16string Widened(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

TEST(DigitWriters, WriteEveryDigitEndingAtTheEndWithLeadingZerosToTheMinimum) {
  for (const DigitsCase& c : kDigitsCases) {
    EXPECT_EQ(Written<char>(&WriteDecimalDigits<char>, c), c.decimal) << c.value;
    EXPECT_EQ(Written<char>(&WriteHexDigits<char>, c), c.hex) << c.value;
    // The messages write the same digits as UTF-16.
    EXPECT_EQ(Written<char16_t>(&WriteDecimalDigits<char16_t>, c), Widened(c.decimal)) << c.value;
    EXPECT_EQ(Written<char16_t>(&WriteHexDigits<char16_t>, c), Widened(c.hex)) << c.value;
  }
}

}  // namespace
}  // namespace rovnice
