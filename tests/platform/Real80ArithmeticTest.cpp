// Hand-checked results of the Real80 operations: ties, the special operands, and
// gradual underflow.
#include <gtest/gtest.h>

#include <cstdint>

#include "Real80Values.h"
#include "platform/Real80.h"

namespace rovnice {
namespace {

// Exponents are stored with this bias added, so kBias + n with only the integer bit set stands for
// 2^n.
constexpr int kBias = Real80::kBias;
using testing::kDefaultNaN;
using testing::kInfinity;
using testing::kIntegerBit;
using testing::kLargest;
using testing::kNegativeZero;
using testing::kOne;
using testing::kZero;
constexpr Real80 kTwo = MakeReal80(false, kBias + 1, kIntegerBit);
// The top two significand bits are set, which is 1.5, and the exponent doubles it to 3.
constexpr Real80 kThree = MakeReal80(false, kBias + 1, 0xC000000000000000u);
// Bit 62 marks a NaN as quiet. It is set here above the payload 0x123, and clear in the signalling
// NaN below, whose payload must not be zero or the value would be an infinity.
constexpr Real80 kQuietNaN = MakeReal80(false, 0x7FFF, 0xC000000000000123u);
constexpr Real80 kSignalingNaN = MakeReal80(false, 0x7FFF, 0x8000000000000456u);

// 2^power as a Real80 (normal range).
constexpr Real80 PowerOfTwo(int power) { return MakeReal80(false, kBias + power, kIntegerBit); }

using Operation = Real80 (*)(Real80, Real80, FaultSet&);

// One operation with the exact bits and the exact set of faults it must give; a fault beyond the
// expected ones fails the case too.
struct BinaryCase {
  const char* name;
  Operation operation;
  Real80 a;
  Real80 b;
  Real80 expected;
  FaultSet faults;
};

// Near 1 the spacing is 2^-63, so adding 2^-64 is a tie and goes to the even 1, while 3*2^-64 is
// one and a half steps and goes up to two. Just below 1 the spacing is 2^-64, which makes 1 -
// 2^-64 exact and 1 - 2^-65 a tie. The smallest denormal is 2^-16445, so the product 2^-16400 is
// expected as bit 45 with exponent field 0. Results that are merely rounded or denormal expect no
// fault.
const BinaryCase kBinaryCases[] = {
    // Sums: ties at the last of 64 bits go to the even neighbour.
    {"1 + 2^-64 ties down to 1", Add, kOne, PowerOfTwo(-64), kOne, 0},
    {"1 + 3*2^-64 ties up", Add, kOne, MakeReal80(false, kBias - 63, 0xC000000000000000u),
     MakeReal80(false, kBias, kIntegerBit + 2), 0},
    {"1 + just over half an ulp", Add, kOne, MakeReal80(false, kBias - 64, kIntegerBit + 1),
     MakeReal80(false, kBias, kIntegerBit + 1), 0},
    {"1 - 2^-64 is exact", Subtract, kOne, PowerOfTwo(-64), MakeReal80(false, kBias - 1, 0xFFFFFFFFFFFFFFFFu), 0},
    {"1 - 2^-65 ties up to 1", Subtract, kOne, PowerOfTwo(-65), kOne, 0},
    {"x - x is +0", Subtract, kThree, kThree, kZero, 0},
    {"-0 + -0 is -0", Add, kNegativeZero, kNegativeZero, kNegativeZero, 0},
    {"-0 + +0 is +0", Add, kNegativeZero, kZero, kZero, 0},
    {"largest + largest overflows", Add, kLargest, kLargest, kInfinity, kFaultOverflow},
    {"inf - inf is invalid", Subtract, kInfinity, kInfinity, kDefaultNaN, kFaultInvalidOperation},
    {"denormals add up to the smallest normal", Add, MakeReal80(false, 0, 0x4000000000000000u),
     MakeReal80(false, 0, 0x4000000000000000u), MakeReal80(false, 1, kIntegerBit), 0},
    // Products.
    {"3 * 3", Multiply, kThree, kThree, MakeReal80(false, kBias + 3, 0x9000000000000000u), 0},
    {"(2^64-1) * (2^64-1) rounds up", Multiply, MakeReal80(false, kBias + 63, 0xFFFFFFFFFFFFFFFFu),
     MakeReal80(false, kBias + 63, 0xFFFFFFFFFFFFFFFFu), MakeReal80(false, kBias + 127, 0xFFFFFFFFFFFFFFFEu), 0},
    {"tiny product is denormalised", Multiply, PowerOfTwo(-8000), PowerOfTwo(-8400),
     MakeReal80(false, 0, std::uint64_t{1} << 45), 0},
    {"half the smallest denormal ties to zero", Multiply, PowerOfTwo(-8000), PowerOfTwo(-8446), kZero, 0},
    {"three halves of the smallest denormal ties to two", Multiply,
     MakeReal80(false, kBias - 8000, 0xC000000000000000u), PowerOfTwo(-8445), MakeReal80(false, 0, 2), 0},
    {"just below the smallest normal ties up to it", Multiply, MakeReal80(false, kBias - 1, 0xFFFFFFFFFFFFFFFFu),
     MakeReal80(false, 1, kIntegerBit), MakeReal80(false, 1, kIntegerBit), 0},
    {"product overflows", Multiply, PowerOfTwo(8000), PowerOfTwo(8384), kInfinity, kFaultOverflow},
    {"0 * inf is invalid", Multiply, kZero, kInfinity, kDefaultNaN, kFaultInvalidOperation},
    {"-0 * 3 is -0", Multiply, kNegativeZero, kThree, kNegativeZero, 0},
    // Quotients.
    {"1 / 3", Divide, kOne, kThree, MakeReal80(false, kBias - 2, 0xAAAAAAAAAAAAAAABu), 0},
    {"2 / 3", Divide, kTwo, kThree, MakeReal80(false, kBias - 1, 0xAAAAAAAAAAAAAAABu), 0},
    {"-1 / 3", Divide, Negate(kOne), kThree, MakeReal80(true, kBias - 2, 0xAAAAAAAAAAAAAAABu), 0},
    {"1 / 0 is infinity", Divide, kOne, kZero, kInfinity, kFaultZeroDivide},
    {"-1 / +0 is -infinity", Divide, Negate(kOne), kZero, Negate(kInfinity), kFaultZeroDivide},
    {"0 / 0 is invalid", Divide, kZero, kZero, kDefaultNaN, kFaultInvalidOperation},
    {"inf / inf is invalid", Divide, kInfinity, Negate(kInfinity), kDefaultNaN, kFaultInvalidOperation},
    {"inf / 0 is infinity without a fault", Divide, kInfinity, kZero, kInfinity, 0},
    {"3 / inf is +0", Divide, kThree, kInfinity, kZero, 0},
    {"quotient overflows", Divide, kLargest, MakeReal80(false, kBias - 1, kIntegerBit), kInfinity, kFaultOverflow},
    // NaNs: a signalling one is quieted; the larger significand wins; on a tie the positive one.
    {"quiet NaN passes", Add, kOne, kQuietNaN, kQuietNaN, 0},
    {"signalling NaN is quieted", Multiply, kSignalingNaN, kOne, MakeReal80(false, 0x7FFF, 0xC000000000000456u),
     kFaultInvalidOperation},
    {"quiet beats signalling", Divide, kSignalingNaN, kQuietNaN, kQuietNaN, kFaultInvalidOperation},
    {"equal payloads: positive wins", Add, Negate(kQuietNaN), kQuietNaN, kQuietNaN, 0},
    {"larger payload wins", Subtract, MakeReal80(true, 0x7FFF, 0xC000000000000124u), kQuietNaN,
     MakeReal80(true, 0x7FFF, 0xC000000000000124u), 0},
};

TEST(Real80Arithmetic, HandCheckedResults) {
  for (const BinaryCase& c : kBinaryCases) {
    // Starts empty for each case, so a fault from an earlier one cannot reach this comparison.
    FaultSet faults = 0;
    const Real80 result = c.operation(c.a, c.b, faults);
    // Compared by bits, because a numeric comparison would find a NaN unequal to itself and could
    // not tell -0 from +0.
    EXPECT_TRUE(SameBits(result, c.expected)) << c.name << ": got " << testing::Hex(result);
    EXPECT_EQ(faults, c.faults) << c.name;
  }
}

TEST(Real80RoundToInteger, TiesGoToEven) {
  // A tie goes to the even integer, so 1.5 and 2.5 both give 2 and -3.5 gives -4; -0.5 becomes
  // zero but keeps its sign. For 2^63 - 0.5 the neighbours are 2^63 - 1, which is odd, and 2^63,
  // so the carry runs through the whole significand into the exponent. With exponent 63 the lowest
  // bit is worth 1, so the value is already an integer and stays as it is.
  const struct {
    Real80 x;
    Real80 expected;
  } cases[] = {
      {MakeReal80(false, kBias - 1, kIntegerBit), kZero},                                 // 0.5
      {MakeReal80(true, kBias - 1, kIntegerBit), kNegativeZero},                          // -0.5
      {MakeReal80(false, kBias - 1, kIntegerBit + 1), kOne},                              // just over 0.5
      {MakeReal80(false, kBias, 0xC000000000000000u), kTwo},                       // 1.5
      {MakeReal80(false, kBias + 1, 0xA000000000000000u), kTwo},                   // 2.5
      {MakeReal80(true, kBias + 1, 0xE000000000000000u), Negate(MakeReal80(false, kBias + 2, kIntegerBit))},  // -3.5
      {MakeReal80(false, kBias + 62, 0xFFFFFFFFFFFFFFFFu), MakeReal80(false, kBias + 63, kIntegerBit)},     // 2^63 - 0.5
      {MakeReal80(false, kBias + 63, 0xFFFFFFFFFFFFFFFFu), MakeReal80(false, kBias + 63, 0xFFFFFFFFFFFFFFFFu)},
      {MakeReal80(false, 0, 1), kZero},
      {kInfinity, kInfinity},
  };
  for (const auto& c : cases) {
    FaultSet faults = 0;
    const Real80 result = RoundToInteger(c.x, faults);
    EXPECT_TRUE(SameBits(result, c.expected)) << testing::Hex(c.x);
    // Dropping a fraction is not reported, even where the result differs from the operand.
    EXPECT_EQ(faults, 0);
  }
}

TEST(Real80Compare, ZerosNaNsAndSigns) {
  // Zeros are equal whatever their sign, and between negative numbers the larger magnitude is the
  // lesser, so -1 is greater than -3. The largest denormal and the smallest normal are adjacent
  // values with different exponent fields, which checks the order across that boundary. A quiet
  // NaN is unordered even against itself and raises nothing; a signalling one gives the same
  // answer and also reports an invalid operation.
  const struct {
    Real80 a;
    Real80 b;
    Ordering expected;
    FaultSet faults;
  } cases[] = {
      {kZero, kNegativeZero, Ordering::Equal, 0},
      {kOne, kThree, Ordering::Less, 0},
      {Negate(kOne), Negate(kThree), Ordering::Greater, 0},
      {Negate(kOne), kZero, Ordering::Less, 0},
      {MakeReal80(false, 0, 0x7FFFFFFFFFFFFFFFu), MakeReal80(false, 1, kIntegerBit), Ordering::Less, 0},
      {kLargest, kInfinity, Ordering::Less, 0},
      {kQuietNaN, kQuietNaN, Ordering::Unordered, 0},
      {kOne, kQuietNaN, Ordering::Unordered, 0},
      {kSignalingNaN, kOne, Ordering::Unordered, kFaultInvalidOperation},
  };
  for (const auto& c : cases) {
    FaultSet faults = 0;
    EXPECT_EQ(Compare(c.a, c.b, faults), c.expected) << testing::Hex(c.a) << " " << testing::Hex(c.b);
    // Checked apart from the ordering, since the quiet and signalling NaN cases differ in nothing
    // else.
    EXPECT_EQ(faults, c.faults);
  }
}

}  // namespace
}  // namespace rovnice
