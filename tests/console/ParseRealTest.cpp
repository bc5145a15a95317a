// ParseReal: the grammar, the position of the first bad character, the value of a
// rejected text, and the exact bits of the digit-by-digit conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FaultRecording.h"
#include "console/ParseReal.h"

namespace rovnice {
namespace {

struct Bits {
  bool negative;
  int biasedExponent;
  std::uint64_t significand;
};

constexpr Bits kPlusZero{false, 0, 0};
constexpr Bits kMinusZero{true, 0, 0};
constexpr Bits kPlusInfinity{false, 0x7FFF, 0x8000000000000000u};
constexpr Bits kMinusInfinity{true, 0x7FFF, 0x8000000000000000u};

// value = significand * 2^exponent with the integer bit set
constexpr Bits Normal(std::uint64_t significand, int exponent, bool negative = false) {
  return Bits{negative, exponent + 63 + Real80::kBias, significand};
}
constexpr Bits Integer(std::uint64_t n) {
  int top = 63;
  while ((n >> top) == 0) --top;
  return Normal(n << (63 - top), top - 63);
}

class ParseRealTest : public testing::FaultRecordingTest {
 protected:
  static void ExpectParsed(std::string_view text, Bits expected, std::int32_t rejectedAt) {
    const ParsedReal parsed = ParseReal(text);
    const Real80 want = MakeReal80(expected.negative, expected.biasedExponent, expected.significand);
    EXPECT_EQ(parsed.rejectedAt, rejectedAt) << '"' << text << '"';
    EXPECT_EQ(parsed.value.signExponent, want.signExponent)
        << '"' << text << "\" significand " << std::hex << parsed.value.significand;
    EXPECT_EQ(parsed.value.significand, want.significand) << '"' << text << '"' << std::hex
                                                          << " got " << parsed.value.significand;
  }

};

struct Case {
  std::string text;
  Bits value;
  std::int32_t rejectedAt;
};

TEST_F(ParseRealTest, DigitByDigitConversionGivesTheseExactBits) {
  const Case cases[] = {
      {"0.1", Normal(0xCCCCCCCCCCCCCCCDu, -67), 0},
      {"1e-30", Normal(0xA2425FF75E14FC31u, -163), 0},  // one below the nearest
      {"3.14159265358979323846", Normal(0xC90FDAA22168C234u, -62), 0},
      {"1e300", Normal(0xBF21E44003ACDD2Cu, 933), 0},
      {"1e-4950", Bits{false, 0, 3}, 0},  // 3 * 2^-16445, below the normal range
      {"1e-5000", kPlusZero, 0},
      {"1e-6000", kPlusZero, 0},
      {"-1e-6000", kMinusZero, 0},
      {"1e5120", kPlusInfinity, 0},
      {"-1e5120", kMinusInfinity, 0},
      {"1e10000000000000000000", kPlusInfinity, 0},
      {"1e0000000002", Integer(100), 0},
      {"1e" + std::string(1000, '0') + "3", Integer(1000), 0},
      // the integer digits leave 64 bits at 2^64: exact there, ties to even beyond
      {"18446744073709551615", Integer(0xFFFFFFFFFFFFFFFFu), 0},
      {"18446744073709551616", Normal(0x8000000000000000u, 1), 0},
      {"18446744073709551617", Normal(0x8000000000000000u, 1), 0},
      {"18446744073709551619", Normal(0x8000000000000002u, 1), 0},
      // 2^67 - 3: adding the last digit rounds all ones up, carrying into the exponent
      {"147573952589676412925", Normal(0x8000000000000000u, 4), 0},
      // 2^65 - 1: the last digit's sum is a tie beside an odd significand and rounds
      // up to 2^65, one binade higher
      {"-36893488147419103231", Normal(0x8000000000000000u, 2, true), 0},
  };
  for (const Case& c : cases) ExpectParsed(c.text, c.value, c.rejectedAt);
  EXPECT_EQ(faults, 0);
}

TEST_F(ParseRealTest, GrammarAcceptsTheseForms) {
  const Case cases[] = {
      {"+5", Integer(5), 0},
      {".5", Normal(0x8000000000000000u, -64), 0},
      {"5.", Integer(5), 0},
      {".", kPlusZero, 0},
      {"e5", kPlusZero, 0},
      {"-.", kMinusZero, 0},
      {"-0", kMinusZero, 0},
      {"-5", Bits{true, Integer(5).biasedExponent, Integer(5).significand}, 0},
      {"1E-5", Normal(0xA7C5AC471B478423u, -80), 0},
      {"1e-5", Normal(0xA7C5AC471B478423u, -80), 0},
      {"1e+05", Integer(100000), 0},
      {"   7", Integer(7), 0},
      {"0012.50", Normal(0xC800000000000000u, -60), 0},
      // digits that are all zero give a zero of the token's sign whatever the exponent
      {"e6000", kPlusZero, 0},
      {"-e6000", kMinusZero, 0},
      {"0e99999999999999", kPlusZero, 0},
      {"-0.000e5120", kMinusZero, 0},
  };
  for (const Case& c : cases) ExpectParsed(c.text, c.value, c.rejectedAt);
  EXPECT_EQ(faults, 0);
}

// A rejected text gives the digits before the bad character, unscaled and unsigned.
TEST_F(ParseRealTest, RejectedTextGivesPositionAndLeadingDigits) {
  const Case cases[] = {
      {"", kPlusZero, 1},
      {"+", kPlusZero, 2},
      {"-", kPlusZero, 2},
      {" ", kPlusZero, 2},
      {"1e", Integer(1), 3},
      {"1e+", Integer(1), 4},
      {"1e5x", Integer(1), 4},
      {"12x", Integer(12), 3},
      {"e", kPlusZero, 2},
      {"1D5", Integer(1), 2},
      {"2,3", Integer(2), 2},
      {"0x10", kPlusZero, 2},
      {"$1F", kPlusZero, 1},
      {"12.5x", Integer(125), 5},
      {"-x", kPlusZero, 2},
      {"-12x", Integer(12), 4},
      {"--5", kPlusZero, 2},
      {"1e-+5", Integer(1), 4},
      {"1.2.3", Integer(12), 4},
      {"1e5.0", Integer(1), 4},
      {"5 ", Integer(5), 2},
      {"1\x80", Integer(1), 2},
      {"\xff", kPlusZero, 1},
      {"inf", kPlusZero, 1},
      {"-1e99999x", Integer(1), 9},
  };
  for (const Case& c : cases) ExpectParsed(c.text, c.value, c.rejectedAt);

  // A full token whose exponent letter is its last byte fails at the end.
  const std::string ones(63, '1');
  const ParsedReal cut = ParseReal(ones + "e");
  EXPECT_EQ(cut.rejectedAt, 65);
  EXPECT_TRUE(SameBits(cut.value, ParseReal(ones).value));
  EXPECT_EQ(faults, 0);
}

TEST_F(ParseRealTest, OverflowIsDeliveredOnlyBeyondTheReal80Range) {
  const struct {
    std::string_view text;
    bool overflows;
  } cases[] = {
      {"1e400", false},   {"1.1e4932", false}, {"1.2e4932", true}, {"2e4932", true},
      {"1e5000", true},   {"-1e5000", true},   {"1e5119", true},   {"1e5120", false},
      {"1e-4951", false}, {"1e-5119", false},
  };
  for (const auto& c : cases) {
    faults = 0;
    const ParsedReal parsed = ParseReal(c.text);
    EXPECT_EQ(parsed.rejectedAt, 0) << c.text;
    EXPECT_EQ(faults == kFaultOverflow, c.overflows) << c.text << " faults " << int{faults};
    if (!c.overflows && c.text != "1e5120") {
      EXPECT_LT(parsed.value.BiasedExponent(), 0x7FFF) << c.text;
    }
  }
}

}  // namespace
}  // namespace rovnice
