// FormatFixed and the field WriteFixed puts it in, on fixed cases: the result line's
// format (width 8, 3 decimals), other widths and decimals, the solver's quotients, and
// 80-bit patterns the x87 unit refuses as operands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "FakeDevice.h"
#include "Real80Values.h"
#include "console/ConsoleOutput.h"
#include "console/FormatFixed.h"

namespace rovnice {
namespace {

using testing::Hex;
using testing::kIntegerBit;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The field as WriteFixed writes it: FormatFixed's text with its blanks in front.
std::string Format(Real80 value, std::int32_t width, std::int32_t decimals) {
  testing::FakeDevice device;
  WriteFixed(value, width, decimals);
  DrainOutput();
  return device.Written();
}

// WriteFixed is bypassed, so this is the number's text without the field's blanks. The string is
// built from the returned length, so the buffer needs no terminating zero.
std::string TextOnly(Real80 value, std::int32_t width, std::int32_t decimals) {
  char text[kMaxFixedText];
  return std::string(text, FormatFixed(value, width, decimals, text));
}

// Widening is exact, so a case tests the binary double and not the decimal it is spelled with. Its
// faults go to a local that is not checked, unlike those of Quotient.
Real80 Widen(double d) {
  FaultSet faults = 0;
  return WidenToReal80(d, faults);
}

// Divides once and expects an empty fault set. 1/3 has no exact Real80 value and still must leave
// faults at 0, so an operand pair that raises a fault fails the calling test even when its text is
// right.
Real80 Quotient(Real80 dividend, Real80 divisor) {
  FaultSet faults = 0;
  const Real80 q = Divide(dividend, divisor, faults);
  EXPECT_EQ(faults, 0) << Hex(dividend) << " / " << Hex(divisor);
  return q;
}

// Takes unsigned values; callers wrap it in Negate for negative numbers, which also gives them -0.
Real80 Integer(std::uint64_t n) { return Real80FromUint64(n); }

struct RenderCase {
  const char* what;
  Real80 value;
  const char* text;
};

// Exact ties round away from zero: 0.0625 gives 0.063 and -0.0625 gives -0.063. Decimals that look
// like ties follow their double: the one nearest 0.9995 lies just above it and gives 1.000, the
// one nearest 9.9995 just below and gives 9.999. The sign survives rounding to zero, as in -0.000.
TEST(FormatFixedTableTest, ResultLineFormat) {
  // A number longer than the width is written whole, as the 11 characters of 1234567.891 in a
  // field of 8. The two rows at 2^120 are adjacent Real80 values: the largest one below it is
  // still in fixed form, and 2^120 itself starts the exponent form.
  const std::vector<RenderCase> cases = {
      {"0", Integer(0), "   0.000"},
      {"-0", Negate(Integer(0)), "  -0.000"},
      {"1", Integer(1), "   1.000"},
      {"-2", Negate(Integer(2)), "  -2.000"},
      {"2.5", Widen(2.5), "   2.500"},
      {"1/3", Quotient(Integer(1), Integer(3)), "   0.333"},
      {"-1/3", Quotient(Negate(Integer(1)), Integer(3)), "  -0.333"},
      {"2/3", Quotient(Integer(2), Integer(3)), "   0.667"},
      {"0.0625", Widen(0.0625), "   0.063"},
      {"-0.0625", Widen(-0.0625), "  -0.063"},
      {"0.0005", Widen(0.0005), "   0.001"},
      {"-0.0005", Widen(-0.0005), "  -0.001"},
      {"-0.0001", Widen(-0.0001), "  -0.000"},
      {"0.0004", Widen(0.0004), "   0.000"},
      {"1e-300", Widen(1e-300), "   0.000"},
      {"0.9995", Widen(0.9995), "   1.000"},
      {"9.9995", Widen(9.9995), "   9.999"},
      {"9.9996", Widen(9.9996), "  10.000"},
      {"-9.9999", Widen(-9.9999), " -10.000"},
      {"12.3456", Widen(12.3456), "  12.346"},
      {"1234.5678", Widen(1234.5678), "1234.568"},
      {"1234567.891", Widen(1234567.891), "1234567.891"},
      {"10^7", Integer(10000000), "10000000.000"},
      {"123456789012.345", Widen(123456789012.345), "123456789012.345"},
      {"10^17", Integer(100000000000000000u), "100000000000000000.000"},
      {"10^18", Integer(1000000000000000000u), "1000000000000000000.000"},
      {"10^19", Integer(10000000000000000000u), "10000000000000000000.000"},
      {"123456789012345678", Widen(123456789012345678.0), "123456789012345680.000"},
      {"1e36", Widen(1e36), "1000000000000000042000000000000000000.000"},
      {"2^120 - 2^56", MakeReal80(false, Real80::kBias + 119, ~std::uint64_t{0}),
       "1329227995784915873000000000000000000.000"},
      {"2^120", MakeReal80(false, Real80::kBias + 120, kIntegerBit), " 1.3E+0036"},
      {"1.06e37", Widen(1.06e37), " 1.1E+0037"},
      {"1e40", Widen(1e40), " 1.0E+0040"},
      {"-2.5e100", Widen(-2.5e100), "-2.5E+0100"},
      {"1e300", Widen(1e300), " 1.0E+0300"},
      {"+inf", Widen(kInfinity), "    +Inf"},
      {"-inf", Widen(-kInfinity), "    -Inf"},
      {"NaN", MakeReal80(true, Real80::kMaxBiasedExponent, 0xC000000000000000u), "     Nan"},
      {"0.5", Widen(0.5), "   0.500"},
      {"largest finite", MakeReal80(false, Real80::kMaxBiasedExponent - 1, ~std::uint64_t{0}), " 1.2E+4932"},
      {"smallest denormal", MakeReal80(true, 0, 1), "  -0.000"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the bits from Hex tell apart values
  // whose texts look alike.
  for (const RenderCase& c : cases) EXPECT_EQ(Format(c.value, 8, 3), c.text) << c.what << " " << Hex(c.value);
}

struct WidthCase {
  const char* what;
  Real80 value;
  std::int32_t width;
  std::int32_t decimals;
  const char* text;
};

// In the exponent form the width, not the decimals, sets the mantissa: width less 9 decimals, at
// least 1 and at most 17. Width 12 gives 3 of them; width 0 still gives 1, in ten characters;
// width 30 stops at 17, which makes 26 characters, and the field adds 4 blanks in front. In fixed
// form, 0 decimals leave out the point too.
TEST(FormatFixedTableTest, OtherWidthsAndDecimals) {
  const std::vector<WidthCase> cases = {
      {"2.5 to whole", Widen(2.5), 8, 0, "       3"},
      {"3.5 to whole", Widen(3.5), 8, 0, "       4"},
      {"-0.5 to whole", Widen(-0.5), 8, 0, "      -1"},
      {"0.4 to whole", Widen(0.4), 3, 0, "  0"},
      {"bare 2.5", Widen(2.5), 0, 3, "2.500"},
      {"bare -2.5", Widen(-2.5), 0, 1, "-2.5"},
      {"bare -0", Negate(Integer(0)), 0, 0, "-0"},
      {"1e40 width 12", Widen(1e40), 12, 3, " 1.000E+0040"},
      {"1e40 width 30", Widen(1e40), 30, 3, "     1.00000000000000003E+0040"},
      {"1e40 width 0", Widen(1e40), 0, 3, " 1.0E+0040"},
      {"-1e40 width 26: 18 digits", Widen(-1e40), 26, 0, "-1.00000000000000003E+0040"},
      {"past the 18th digit is fill", Widen(1234567890123456.75), 8, 3, "1234567890123456.750"},
      {"10^15 carries", Widen(1e15), 8, 3, "1000000000000000.000"},
      {"small value, many decimals", Widen(0.0625), 0, 25, "0.0625000000000000000000000"},
      {"+inf width 0", Widen(kInfinity), 0, 3, "+Inf"},
      {"NaN width 2", MakeReal80(false, Real80::kMaxBiasedExponent, 0xC000000000000001u), 2, 0, "Nan"},
  };
  for (const WidthCase& c : cases) {
    EXPECT_EQ(Format(c.value, c.width, c.decimals), c.text) << c.what << " width " << c.width << " decimals " << c.decimals;
  }
}

// The cap applies to decimals alone. A width of 1000 is filled completely: 995 blanks before the 5
// characters of 0.333, or 974 before the 26 of the longest exponent form.
TEST(FormatFixedTableTest, DecimalsAbove216AreCappedAndWideFieldsFilled) {
  const Real80 third = Quotient(Integer(1), Integer(3));
  const std::string capped = Format(third, 0, 216);
  // "0." and 216 decimals make 218 characters.
  EXPECT_EQ(capped.size(), 218u);
  EXPECT_EQ(capped.substr(0, 19), "0.33333333333333333");  // 17 digits of y after its leading 0
  // The search starts after the 19 characters compared above, so the other 199 decimals must be
  // zeros.
  EXPECT_EQ(capped.find_first_not_of('0', 19), std::string::npos);
  // One decimal past the cap gives the same text, and so does the largest int32, where adding to
  // the count without capping it first would overflow.
  EXPECT_EQ(Format(third, 0, 217), capped);
  EXPECT_EQ(Format(third, 0, std::numeric_limits<std::int32_t>::max()), capped);
  EXPECT_EQ(Format(third, 1000, 3), std::string(995, ' ') + "0.333");
  EXPECT_EQ(Format(Widen(1e40), 1000, 3), std::string(974, ' ') + " 1.00000000000000003E+0040");
}

// The field is WriteFixed's: FormatFixed makes the number's text alone, and the
// width only sets the exponent form's mantissa digits.
TEST(FormatFixedTableTest, TheTextCarriesNoFieldBlanks) {
  EXPECT_EQ(TextOnly(Widen(0.5), 8, 3), "0.500");
  EXPECT_EQ(TextOnly(Widen(-2.0), 255, 3), "-2.000");
  EXPECT_EQ(TextOnly(Widen(kInfinity), 8, 3), "+Inf");
  EXPECT_EQ(TextOnly(MakeReal80(false, Real80::kMaxBiasedExponent, 0xC000000000000000u), 8, 3), "Nan");
  // The leading blank here stands in the place of the minus sign and belongs to the number's text;
  // it is not field fill.
  EXPECT_EQ(TextOnly(Widen(1e40), 8, 3), " 1.0E+0040");
  EXPECT_EQ(TextOnly(Widen(1e40), 12, 3), " 1.000E+0040");
  // The most negative width still yields one mantissa decimal, and the largest one below stops at
  // 17, so subtracting from the width must not wrap around.
  EXPECT_EQ(TextOnly(Widen(1e40), std::numeric_limits<std::int32_t>::min(), 3), " 1.0E+0040");
  EXPECT_EQ(TextOnly(Widen(-1e40), std::numeric_limits<std::int32_t>::max(), 3), "-1.00000000000000003E+0040");
}

// The solver writes (-b)/a of the exactly widened doubles; the quotient is one
// Real80 division.
struct SolverCase {
  double a;
  double b;
  const char* line;
};

TEST(FormatFixedTableTest, SolverQuotients) {
  const std::vector<SolverCase> cases = {
      {2, 4, "  -2.000"},
      {3, 1, "  -0.333"},
      {-3, 1, "   0.333"},
      {3, -2, "   0.667"},
      {7, 22, "  -3.143"},
      {0.1, 0.3, "  -3.000"},
      {3, -10, "   3.333"},
      {16, -1, "   0.063"},
      {-16, -1, "  -0.063"},
      {3, 0.001, "  -0.000"},
      {1, 0, "  -0.000"},
      {-1, 0, "   0.000"},
      {1, -0.0, "   0.000"},
      {-1, -0.0, "  -0.000"},
      {1, -1234.5678, "1234.568"},
      {1, -1e7, "10000000.000"},
      {3, -1e15, "333333333333333.333"},
      {7, -1e13, "1428571428571.429"},
      {3, -1e16, "3333333333333333.330"},
      {1, 1e300, "-1.0E+0300"},
      {5e-324, -1, " 2.0E+0323"},
      {1, kInfinity, "    -Inf"},
      {-1, kInfinity, "    +Inf"},
      {kInfinity, 5, "  -0.000"},
      {kInfinity, -5, "   0.000"},
  };
  for (const SolverCase& c : cases) {
    // The sign of b is flipped before the division. Computing 0 - b instead would turn b = 0 into
    // +0 and lose the minus that the table expects.
    const Real80 root = Quotient(Negate(Widen(c.b)), Widen(c.a));
    EXPECT_EQ(Format(root, 8, 3), c.line) << "a=" << c.a << " b=" << c.b;
  }
}

// A refused pattern renders as the number its bits stand for; exponent all ones
// with anything but the infinity's significand is "Nan".
struct PatternCase {
  const char* what;
  Real80 pattern;
  // The same number in its ordinary encoding: the significand is shifted left and the exponent
  // lowered by as much. 0x4000000000000000 at exponent 2 is half of 2^2, so 2. The shift ends at
  // the denormal range: biased exponent 3 with significand 1 becomes a denormal with significand
  // 4, since biased exponents 0 and 1 share one scale.
  Real80 sameValue;
};

TEST(FormatFixedTableTest, RefusedPatternsRenderByTheirValue) {
  const std::vector<PatternCase> cases = {
      {"unnormal 2", MakeReal80(false, Real80::kBias + 2, 0x4000000000000000u), Integer(2)},
      {"unnormal large", MakeReal80(true, Real80::kBias + 200, 0x0000F00000000001u),
       MakeReal80(true, Real80::kBias + 184, 0xF000000000010000u)},
      {"unnormal past 2^120", MakeReal80(false, Real80::kBias + 130, 0x00FF000000000000u),
       MakeReal80(false, Real80::kBias + 122, 0xFF00000000000000u)},
      {"unnormal becoming denormal", MakeReal80(false, 3, 0x0000000000000001u), MakeReal80(false, 0, 4)},
      {"pseudo-zero", MakeReal80(true, Real80::kBias + 5, 0), Negate(Integer(0))},
      {"pseudo-denormal", MakeReal80(false, 0, 0x8000000000000001u), MakeReal80(false, 1, 0x8000000000000001u)},
  };
  for (const PatternCase& c : cases) {
    // The three formats are the result line's, the most decimals allowed, and a width that gives
    // large values the longest mantissa.
    for (const auto& [width, decimals] : {std::pair{8, 3}, std::pair{0, 216}, std::pair{30, 0}}) {
      EXPECT_EQ(Format(c.pattern, width, decimals), Format(c.sameValue, width, decimals)) << c.what;
    }
  }
  EXPECT_EQ(Format(MakeReal80(false, Real80::kMaxBiasedExponent, 0), 8, 3), "     Nan");  // pseudo-infinity
  EXPECT_EQ(Format(MakeReal80(true, Real80::kMaxBiasedExponent, 0x4000000000000000u), 8, 3), "     Nan");  // pseudo-NaN
  // One bit away from negative infinity, and already "Nan". The sign bit is set here and in the
  // line above, yet no minus is printed.
  EXPECT_EQ(Format(MakeReal80(true, Real80::kMaxBiasedExponent, 0x8000000000000001u), 8, 3), "     Nan");
}

// Every class of pattern, at the extremes of width and decimals, stays within 255
// characters and never writes past them.
TEST(FormatFixedTableTest, AnyPatternFitsIn255Characters) {
  const std::vector<Real80> patterns = {
      MakeReal80(false, 0, 0), MakeReal80(true, 0, 1), MakeReal80(false, 0, kIntegerBit),
      MakeReal80(false, 0, ~std::uint64_t{0}), MakeReal80(true, 1, 0), MakeReal80(false, 1, kIntegerBit),
      MakeReal80(false, Real80::kBias + 3, 0x9FFFFFFFFFFFFFFFu), MakeReal80(true, Real80::kBias + 119, ~std::uint64_t{0}),
      MakeReal80(true, Real80::kBias + 119, 0x7FFFFFFFFFFFFFFFu), MakeReal80(false, Real80::kMaxBiasedExponent - 1, 1),
      MakeReal80(true, Real80::kMaxBiasedExponent - 1, ~std::uint64_t{0}), MakeReal80(false, Real80::kMaxBiasedExponent, 0),
      MakeReal80(true, Real80::kMaxBiasedExponent, kIntegerBit), MakeReal80(false, Real80::kMaxBiasedExponent, 1),
  };
  // Negative, zero and extreme values, with 216 at the cap on decimals and 255 and 256 on both
  // sides of the length limit. Width and decimals both run through this list, so a pattern is
  // tried with 81 pairs.
  const std::int32_t limits[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 8, 40, 216, 255, 256,
                                 std::numeric_limits<std::int32_t>::max()};
  for (const Real80& pattern : patterns) {
    for (const std::int32_t width : limits) {
      for (const std::int32_t decimals : limits) {
        // The 16 extra characters are a guard zone behind the space FormatFixed may use.
        char text[kMaxFixedText + 16];
        // '#' occurs in no rendering, so one that remains marks a place that was not written.
        std::fill(std::begin(text), std::end(text), '#');
        const std::size_t length = FormatFixed(pattern, width, decimals, text);
        // ASSERT ends the test here, because the string built below reads length characters from
        // the buffer and must not run past its end.
        ASSERT_LE(length, kMaxFixedText) << Hex(pattern) << " " << width << " " << decimals;
        EXPECT_EQ(std::string(text + kMaxFixedText, 16), std::string(16, '#'));
        // A '#' within the returned length would mean that FormatFixed counted a character it did
        // not write.
        EXPECT_EQ(std::string(text, length).find('#'), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace rovnice
