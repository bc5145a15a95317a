// Every table entry must be the Real80 nearest to the exact power of ten, ties to
// even; recomputed here with exact integer arithmetic.
#include <gtest/gtest.h>

#include <cstdint>

#include "BigInteger.h"
#include "console/PowersOfTen.h"

namespace rovnice {
namespace {

using testing::BigInteger;

Real80 NearestReal80(int power) {
  const BigInteger::Rounded r = BigInteger::PowerOfTen(power).RoundTo64Bits();
  return MakeReal80(false, r.exponent + 63 + Real80::kBias, r.significand);
}

void ExpectEntry(Real80 entry, int power) {
  const Real80 expected = NearestReal80(power);
  EXPECT_EQ(entry.significand, expected.significand) << "10^" << power;
  EXPECT_EQ(entry.signExponent, expected.signExponent) << "10^" << power;
}

TEST(PowersOfTenTest, EveryUnitPowerIsTheNearestReal80) {
  for (int i = 0; i < kUnitPowerCount; ++i) ExpectEntry(kUnitPowersOfTen[i], i);
}

TEST(PowersOfTenTest, Every32StepPowerIsTheNearestReal80) {
  for (int j = 1; j <= kStep32PowerCount; ++j) ExpectEntry(kStep32PowersOfTen[j - 1], 32 * j);
}

TEST(PowersOfTenTest, Every512StepPowerIsTheNearestReal80) {
  for (int k = 1; k <= kStep512PowerCount; ++k) ExpectEntry(kStep512PowersOfTen[k - 1], 512 * k);
}

// Anchors independent of the derivation: significand times 2^exponent.
TEST(PowersOfTenTest, KnownRows) {
  struct Row {
    Real80 entry;
    std::uint64_t significand;
    int exponent;
  };
  const Row rows[] = {
      {kUnitPowersOfTen[0], 0x8000000000000000u, -63},
      {kUnitPowersOfTen[27], 0xCECB8F27F4200F3Au, 26},  // the last exact entry
      {kUnitPowersOfTen[28], 0x813F3978F8940984u, 30},  // the first inexact one
      {kStep512PowersOfTen[8], 0xAE3511626ED559F0u, 15244},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.entry.significand, row.significand);
    EXPECT_EQ(row.entry.BiasedExponent() - Real80::kBias - 63, row.exponent);
    EXPECT_FALSE(row.entry.IsNegative());
  }
}

// The derivation rounds half to even and carries out of 64 bits.
TEST(PowersOfTenTest, DerivationRoundsTiesToEven) {
  struct Case {
    int powerOfTwo;        // value = 2^powerOfTwo + addend
    std::uint32_t addend;
    std::uint64_t significand;
    int exponent;
  };
  const Case cases[] = {
      {64, 1, 0x8000000000000000u, 1},  // tie, even stays
      {64, 3, 0x8000000000000002u, 1},  // tie, odd rounds up
      {65, 1, 0x8000000000000000u, 2},  // below half
      {65, 3, 0x8000000000000001u, 2},  // above half
      {63, 5, 0x8000000000000005u, 0},  // fits: exact
  };
  for (const Case& c : cases) {
    BigInteger value(1);
    for (int i = 0; i < c.powerOfTwo; ++i) value.MultiplyBy(2);
    value.Add(c.addend);
    const BigInteger::Rounded r = value.RoundTo64Bits();
    EXPECT_EQ(r.significand, c.significand) << "2^" << c.powerOfTwo << " + " << c.addend;
    EXPECT_EQ(r.exponent, c.exponent) << "2^" << c.powerOfTwo << " + " << c.addend;
  }
  // 2^66 - 1 rounds up and carries into a new top bit.
  BigInteger nearlyFull(0xFFFFFFFFu);
  nearlyFull.MultiplyBy(0x10000u);
  nearlyFull.MultiplyBy(0x10000u);
  nearlyFull.Add(0xFFFFFFFFu);  // 2^64 - 1, 64 bits: exact
  EXPECT_EQ(nearlyFull.RoundTo64Bits().significand, 0xFFFFFFFFFFFFFFFFu);
  nearlyFull.MultiplyBy(4);
  nearlyFull.Add(3);  // 2^66 - 1
  const BigInteger::Rounded r = nearlyFull.RoundTo64Bits();
  EXPECT_EQ(r.significand, 0x8000000000000000u);
  EXPECT_EQ(r.exponent, 3);
}

}  // namespace
}  // namespace rovnice
