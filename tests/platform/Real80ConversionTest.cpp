// Widening from and narrowing to double at the edges of the double range.
#include <gtest/gtest.h>

#include <cstdint>

#include "Real80Values.h"
#include "SignallingDouble.h"
#include "platform/Real80.h"
#include "platform/internal/BitCast.h"

namespace rovnice {
namespace {

// Checks NarrowToDouble, WidenToReal80 and Real80FromUint64 against expected bit patterns and
// fault sets. Each direction between Real80 and double has a table of inputs that one test walks,
// with a fresh fault set for each row. Results are compared as bits, since a comparison by value
// would take the two zeros for equal and no NaN for equal to itself. Expected Real80 values are
// built from sign, biased exponent and a 64-bit significand whose top bit is the integer bit.
constexpr int kBias = Real80::kBias;
using testing::kIntegerBit;

struct NarrowCase {
  const char* name;
  Real80 value;
  std::uint64_t doubleBits;
  // Overflow and invalid operation are reported, a rounded result is not: the ties and the
  // underflows to zero below expect 0.
  FaultSet faults;
};

// A normal result keeps 53 of the 64 significand bits, so the low 11 are rounded off and 0x400 in
// them is a tie. 0x8000000000000400 has an even last kept bit and goes down to 1.0;
// 0x8000000000000C00 has an odd one and goes up, to a double ending in 2. At the overflow
// threshold the kept bits are all ones, so the tie carries into 2^1024, which is infinity.
const NarrowCase kNarrowCases[] = {
    // 2^1024 - 2^970 = 1.7976931348623158079e308: the tie above the largest double.
    {"overflow threshold", MakeReal80(false, kBias + 1023, 0xFFFFFFFFFFFFFC00u), 0x7FF0000000000000u,
     kFaultOverflow},
    {"just below the threshold", MakeReal80(false, kBias + 1023, 0xFFFFFFFFFFFFFBFFu), 0x7FEFFFFFFFFFFFFFu, 0},
    {"negative threshold", MakeReal80(true, kBias + 1023, 0xFFFFFFFFFFFFFC00u), 0xFFF0000000000000u,
     kFaultOverflow},
    {"largest double", MakeReal80(false, kBias + 1023, 0xFFFFFFFFFFFFF800u), 0x7FEFFFFFFFFFFFFFu, 0},
    {"2^1024", MakeReal80(false, kBias + 1024, kIntegerBit), 0x7FF0000000000000u, kFaultOverflow},
    {"largest Real80", MakeReal80(false, 0x7FFE, 0xFFFFFFFFFFFFFFFFu), 0x7FF0000000000000u, kFaultOverflow},
    {"tie to even, down", MakeReal80(false, kBias, 0x8000000000000400u), 0x3FF0000000000000u, 0},
    {"tie to even, up", MakeReal80(false, kBias, 0x8000000000000C00u), 0x3FF0000000000002u, 0},
    {"just above a tie", MakeReal80(false, kBias, 0x8000000000000401u), 0x3FF0000000000001u, 0},
    {"half the smallest denormal", MakeReal80(false, kBias - 1075, kIntegerBit), 0, 0},
    {"just above half the smallest denormal", MakeReal80(false, kBias - 1075, kIntegerBit + 1), 1, 0},
    {"negative, half the smallest denormal", MakeReal80(true, kBias - 1075, kIntegerBit), 0x8000000000000000u, 0},
    {"three halves of the smallest denormal", MakeReal80(false, kBias - 1074, 0xC000000000000000u), 2, 0},
    {"smallest Real80 denormal", MakeReal80(false, 0, 1), 0, 0},
    {"rounds up to the smallest normal", MakeReal80(false, kBias - 1023, 0xFFFFFFFFFFFFFFFFu),
     0x0010000000000000u, 0},
    {"negative zero", testing::kNegativeZero, 0x8000000000000000u, 0},
    {"infinity", testing::kInfinity, 0x7FF0000000000000u, 0},
    {"negative infinity", Negate(testing::kInfinity), 0xFFF0000000000000u, 0},
    {"quiet NaN keeps its top fraction bits", MakeReal80(true, 0x7FFF, 0xC000000000000FFFu), 0xFFF8000000000001u,
     0},
    {"signalling NaN is quieted", MakeReal80(false, 0x7FFF, 0x8000000000000800u), 0x7FF8000000000001u,
     kFaultInvalidOperation},
    {"signalling NaN whose payload is cut off", MakeReal80(false, 0x7FFF, 0x8000000000000001u),
     0x7FF8000000000000u, kFaultInvalidOperation},
    {"unnormal", MakeReal80(false, kBias, 0x4000000000000000u), 0xFFF8000000000000u, kFaultInvalidOperation},
};

TEST(NarrowToDouble, EdgesOfTheDoubleRange) {
  for (const NarrowCase& c : kNarrowCases) {
    FaultSet faults = 0;
    const double result = NarrowToDouble(c.value, faults);
    EXPECT_EQ(platform::internal::bit_cast<std::uint64_t>(result), c.doubleBits) << c.name;
    EXPECT_EQ(faults, c.faults) << c.name;
  }
}

struct WidenCase {
  const char* name;
  std::uint64_t doubleBits;
  Real80 value;
  FaultSet faults;
};

// Each double has an exact Real80, so nothing here rounds. A denormal must be shifted until its
// leading one is the integer bit: 5 * 2^-1074 is 1.25 * 2^-1072, hence exponent kBias - 1072 and
// significand 0xA000000000000000.
const WidenCase kWidenCases[] = {
    {"one", 0x3FF0000000000000u, MakeReal80(false, kBias, kIntegerBit), 0},
    {"largest double", 0x7FEFFFFFFFFFFFFFu, MakeReal80(false, kBias + 1023, 0xFFFFFFFFFFFFF800u), 0},
    {"smallest normal", 0x0010000000000000u, MakeReal80(false, kBias - 1022, kIntegerBit), 0},
    {"smallest denormal", 0x0000000000000001u, MakeReal80(false, kBias - 1074, kIntegerBit), 0},
    {"largest denormal", 0x800FFFFFFFFFFFFFu, MakeReal80(true, kBias - 1023, 0xFFFFFFFFFFFFF000u), 0},
    {"a denormal with a gap", 0x0000000000000005u, MakeReal80(false, kBias - 1072, 0xA000000000000000u), 0},
    {"negative zero", 0x8000000000000000u, testing::kNegativeZero, 0},
    {"infinity", 0xFFF0000000000000u, Negate(testing::kInfinity), 0},
    {"quiet NaN", 0x7FF8000000000001u, MakeReal80(false, 0x7FFF, 0xC000000000000800u), 0},
};

// Shared by the table and the signalling NaN test; the input is made from its bits because a
// literal cannot spell out a NaN payload.
void ExpectWidened(const WidenCase& c) {
  FaultSet faults = 0;
  const Real80 result = WidenToReal80(platform::internal::bit_cast<double>(c.doubleBits), faults);
  EXPECT_TRUE(SameBits(result, c.value)) << c.name << ": " << testing::Hex(result);
  EXPECT_EQ(faults, c.faults) << c.name;
}

TEST(WidenToReal80, ExactIncludingDenormals) {
  for (const WidenCase& c : kWidenCases) ExpectWidened(c);
}

// This input stays out of kWidenCases, so the macro around the test name touches no other case.
// The fraction 1 moves up 11 bits to 0x800, and the quiet bit is set beside the integer bit,
// giving 0xC000000000000800.
TEST(WidenToReal80, ROVNICE_HANDS_OVER_A_SIGNALLING_NAN(SignallingNaNIsQuietedWithAFault)) {
  ExpectWidened({"signalling NaN", 0xFFF0000000000001u, MakeReal80(true, 0x7FFF, 0xC000000000000800u),
                 kFaultInvalidOperation});
}

// A 64-bit significand holds any uint64 without rounding. 10 is binary 1010 with its leading one
// at bit 3: the exponent is kBias + 3 and the significand 10 << 60. Zero has no leading one and
// must give the zero pattern.
TEST(Real80FromUint64, IsExact) {
  EXPECT_TRUE(SameBits(Real80FromUint64(0), testing::kZero));
  EXPECT_TRUE(SameBits(Real80FromUint64(1), MakeReal80(false, kBias, kIntegerBit)));
  EXPECT_TRUE(SameBits(Real80FromUint64(10), MakeReal80(false, kBias + 3, 0xA000000000000000u)));
  EXPECT_TRUE(SameBits(Real80FromUint64(~std::uint64_t{0}), MakeReal80(false, kBias + 63, ~std::uint64_t{0})));
}

}  // namespace
}  // namespace rovnice
