#include "console/DigitWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rovnice {
namespace {

// A value and its text in each base, at the length of that text.
struct DigitsCase {
  std::uint64_t value;
  const char* decimal;
  const char* hex;
};

// Zero, leading zeros, and values on both sides of the 32-bit step and of each pair.
constexpr DigitsCase kDigitsCases[] = {
    {0, "0", "0"},
    {0, "0000", "0000"},
    {7, "7", "7"},
    {10, "10", "A"},
    {100, "100", "64"},
    {999, "00999", "003E7"},
    {0xFFFFFFFFu, "4294967295", "FFFFFFFF"},
    {0x100000000u, "4294967296", "100000000"},
    {100000000000u, "0100000000000", "0000174876E800"},
    {UINT64_MAX, "18446744073709551615", "FFFFFFFFFFFFFFFF"},
};

template <typename Char>
std::basic_string<Char> Written(Char* (*write)(std::uint64_t, int, Char*), std::uint64_t value, const char* text) {
  const auto length = static_cast<int>(std::char_traits<char>::length(text));
  std::basic_string<Char> written(static_cast<std::size_t>(length) + 1, Char{'#'});  // '#' marks the byte after
  EXPECT_EQ(write(value, length, written.data()), written.data() + length) << text;
  EXPECT_EQ(written.back(), Char{'#'}) << text;
  written.pop_back();
  return written;
}

std::u16string Widened(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

TEST(DigitWriters, WriteExactlyTheDigitsAskedForWithLeadingZeros) {
  for (const DigitsCase& c : kDigitsCases) {
    EXPECT_EQ(Written<char>(&WriteDecimalDigits<char>, c.value, c.decimal), c.decimal);
    EXPECT_EQ(Written<char>(&WriteHexDigits<char>, c.value, c.hex), c.hex);
    // The messages write the same digits as UTF-16.
    EXPECT_EQ(Written<char16_t>(&WriteDecimalDigits<char16_t>, c.value, c.decimal), Widened(c.decimal));
    EXPECT_EQ(Written<char16_t>(&WriteHexDigits<char16_t>, c.value, c.hex), Widened(c.hex));
  }
}

TEST(DigitWriters, CountTheDigitsANumberNeeds) {
  const struct {
    std::uint64_t value;
    int decimal;
    int hex;
  } cases[] = {
      {0, 1, 1}, {9, 1, 1}, {10, 2, 1}, {15, 2, 1}, {16, 2, 2}, {99, 2, 2}, {100, 3, 2}, {255, 3, 2}, {256, 3, 3},
      {0xFFFFFFFFu, 10, 8}, {UINT64_MAX, 20, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalDigitCount(c.value), c.decimal) << c.value;
    EXPECT_EQ(HexDigitCount(c.value), c.hex) << c.value;
  }
}

}  // namespace
}  // namespace rovnice
