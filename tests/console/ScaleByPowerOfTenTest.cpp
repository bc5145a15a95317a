// ScaleByPowerOfTen: the limits, the factors taken smallest first, and the
// overflow fault of the last product.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <random>

#include "FaultRecording.h"
#include "Real80Values.h"
#include "ScaleByPowerOfTenModel.h"
#include "X87Reference.h"
#include "console/PowersOfTen.h"
#include "console/ScaleByPowerOfTen.h"

namespace rovnice {
namespace {

using testing::kOne;
constexpr Real80 kMinusOne{0x8000000000000000u, 0xBFFF};
constexpr Real80 kPlusInfinity{0x8000000000000000u, 0x7FFF};
constexpr Real80 kPlusZero{0, 0};
constexpr Real80 kMinusZero{0, 0x8000};
constexpr Real80 kQuietNaN{0xC000000000000000u, 0xFFFF};
// The exponent is nonzero but the integer bit is clear, a pattern the x87 unit rejects as an
// operand.
constexpr Real80 kUnnormal{0x1234, 0x4000};

class ScaleByPowerOfTenTest : public testing::FaultRecordingTest {};

// Here n alone decides: 0 returns the value bit for bit, 5120 and above gives plus infinity even
// for -1 or a zero, and -5120 and below gives plus zero even for infinity. The infinity from the
// limit comes without an overflow fault, unlike one from a product.
TEST_F(ScaleByPowerOfTenTest, LimitsDoNotLookAtTheValue) {
  const struct {
    Real80 value;
    std::int32_t n;
    Real80 expected;
  } cases[] = {
      {kQuietNaN, 0, kQuietNaN},       {kUnnormal, 0, kUnnormal},        {kMinusZero, 0, kMinusZero},
      {kMinusOne, 5120, kPlusInfinity}, {kPlusZero, 5120, kPlusInfinity}, {kQuietNaN, 99999, kPlusInfinity},
      {kMinusOne, -5120, kPlusZero},   {kPlusInfinity, -70000, kPlusZero}, {kMinusZero, 5120, kPlusInfinity},
  };
  for (const auto& c : cases) {
    const Real80 got = ScaleByPowerOfTen(c.value, c.n);
    EXPECT_TRUE(SameBits(got, c.expected)) << "n " << c.n << std::hex << " got " << got.signExponent << ':'
                                           << got.significand;
  }
  EXPECT_EQ(faults, 0);
}

// Scaling 1 by a power that one table holds gives that entry itself: the other
// factors are exactly 1.
TEST_F(ScaleByPowerOfTenTest, SingleFactorsAreTheTableEntries) {
  for (int i = 0; i < kUnitPowerCount; ++i) EXPECT_TRUE(SameBits(ScaleByPowerOfTen(kOne, i), kUnitPowersOfTen[i])) << i;
  // This table starts at 10^32, not at 10^0, so entry j - 1 holds 10^(32 * j): n = 32 must give
  // entry 0.
  for (int j = 1; j <= kStep32PowerCount; ++j) {
    EXPECT_TRUE(SameBits(ScaleByPowerOfTen(kOne, 32 * j), kStep32PowersOfTen[j - 1])) << 32 * j;
  }
  for (int k = 1; k <= kStep512PowerCount; ++k) {
    EXPECT_TRUE(SameBits(ScaleByPowerOfTen(kOne, 512 * k), kStep512PowersOfTen[k - 1])) << 512 * k;
  }
  EXPECT_EQ(faults, 0);
}

TEST_F(ScaleByPowerOfTenTest, OverflowComesFromTheLastProductOnly) {
  // 4932 = 9 * 512 + 10 * 32 + 4, and 4933 differs only in its unit factor. 10^4932 still fits,
  // the largest Real80 being about 1.19 * 10^4932. For 4933 the smaller factors make 10^325, and
  // the product with 10^4608 is the one that overflows.
  const Real80 justBelow = ScaleByPowerOfTen(kOne, 4932);
  EXPECT_EQ(faults, 0);
  EXPECT_LT(justBelow.BiasedExponent(), 0x7FFF);
  const Real80 beyond = ScaleByPowerOfTen(kOne, 4933);
  EXPECT_EQ(faults, kFaultOverflow);
  EXPECT_TRUE(SameBits(beyond, kPlusInfinity));  // the masked response when the hook returns
  faults = 0;
  // -5119 lies just inside the lower limit, so the factors are really applied. A biased exponent
  // of 0 admits a denormal as well as a zero.
  const Real80 tiny = ScaleByPowerOfTen(kOne, -5119);  // underflow is silent
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(tiny.BiasedExponent(), 0);
}

#if ROVNICE_HAVE_X87

Real80 RandomValue(std::mt19937_64& random) {
  std::uint64_t significand = random();
  const auto pick = std::uniform_int_distribution<int>(0, 9)(random);
  int exponent = std::uniform_int_distribution<int>(Real80::kBias - 400, Real80::kBias + 400)(random);
  if (pick == 0) exponent = std::uniform_int_distribution<int>(1, 0x7FFE)(random);
  // A shift of at least one clears the integer bit, as a true denormal with exponent 0 requires; a
  // long shift can leave zero.
  if (pick == 1) significand >>= std::uniform_int_distribution<int>(1, 63)(random);  // denormal
  if (pick == 1) exponent = 0;
  if (pick == 2) significand = 0xFFFFFFFFFFFFFFFFu;
  // A nonzero exponent without the integer bit would make an unnormal, so only the denormal case
  // keeps it clear.
  if (pick != 1) significand |= 0x8000000000000000u;
  return MakeReal80((random() & 1) != 0, exponent, significand);
}

TEST_F(ScaleByPowerOfTenTest, AgreesWithTheX87UnitStepByStep) {
  std::mt19937_64 random(0x5ca1e10);
  int mismatches = 0;
  for (int t = 0; t < 200000 && mismatches < 20; ++t) {
    const Real80 value = RandomValue(random);
    const auto n = std::uniform_int_distribution<std::int32_t>(-5200, 5200)(random);
    faults = 0;
    const Real80 got = ScaleByPowerOfTen(value, n);
    // The flags are cleared after ScaleByPowerOfTen has run and read right after the model, so
    // FE_OVERFLOW reports the model's arithmetic alone.
    std::feclearexcept(FE_ALL_EXCEPT);
    const Real80 want = testing::FromLongDouble(testing::ScaleByPowerOfTenModel(testing::ToLongDouble(value), n));
    const bool overflow = std::fetestexcept(FE_OVERFLOW) != 0;
    if (!SameBits(got, want) || ((faults & kFaultOverflow) != 0) != overflow || (faults & ~kFaultOverflow) != 0) {
      ++mismatches;
      ADD_FAILURE() << std::hex << value.signExponent << ':' << value.significand << std::dec << " n " << n
                    << std::hex << "\n  got  " << got.signExponent << ':' << got.significand << " faults "
                    << int{faults} << "\n  want " << want.signExponent << ':' << want.significand
                    << " overflow " << overflow;
    }
  }
}

#else

TEST_F(ScaleByPowerOfTenTest, AgreesWithTheX87UnitStepByStep) {
  GTEST_SKIP() << "no x87 unit on this machine to compare with";
}

#endif

}  // namespace
}  // namespace rovnice
