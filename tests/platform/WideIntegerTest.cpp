// The portable 128-bit product and quotient, which only 32-bit builds use, held
// against exact results on this host.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/internal/WideInteger.h"

namespace rovnice::platform::internal {
namespace {

// Checks MultiplyWidePortable and DivideWidePortable on hand-worked edges, then on random
// operands. The random test divides, multiplies back and adds the remainder, which must give the
// dividend again. Throughout, the divisor has its top bit set and the high word is below it, so
// the quotient fits in 64 bits.
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

TEST(WideInteger, ProductEdges) {
  const Uint128 largest = MultiplyWidePortable(kAllOnes, kAllOnes);
  EXPECT_EQ(largest.high, kAllOnes - 1);
  EXPECT_EQ(largest.low, 1u);
  // For a = 0xFFFFFFFF00000001, a * (2^64 - 1) is a * 2^64 - a: high is a - 1 and low is 2^64 - a.
  const Uint128 carries = MultiplyWidePortable(0xFFFFFFFF00000001u, 0xFFFFFFFFFFFFFFFFu);
  EXPECT_EQ(carries.high, 0xFFFFFFFF00000000u);
  EXPECT_EQ(carries.low, 0x00000000FFFFFFFFu);
}

TEST(WideInteger, QuotientEdges) {
  // The largest quotient: (divisor - 1) * 2^64 + (2^64 - 1) over divisor.
  const QuotientRemainder top = DivideWidePortable(0x8000000000000000u, kAllOnes, 0x8000000000000001u);
  EXPECT_EQ(top.quotient, kAllOnes);
  EXPECT_EQ(top.remainder, 0x8000000000000000u);
  const QuotientRemainder exact = DivideWidePortable(0x4000000000000000u, 0, 0x8000000000000000u);
  EXPECT_EQ(exact.quotient, 0x8000000000000000u);
  EXPECT_EQ(exact.remainder, 0u);
}

// Whatever the host, the product and quotient must reproduce the dividend.
TEST(WideInteger, QuotientTimesDivisorPlusRemainderIsTheDividend) {
  // The fixed seed repeats the same operands on each run, so a failure can be reproduced.
  std::mt19937_64 random(0x5EED);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t divisor = random() | 0x8000000000000000u;
    // The random shift clears upper bits, which gives many divisors close to 2^63.
    if (i % 4 == 0) divisor = 0x8000000000000000u | (random() >> (random() % 64));
    std::uint64_t high = random() % divisor;
    // One to three below the divisor, where quotients come close to 2^64. The divisor is at least
    // 2^63, so this cannot wrap.
    if (i % 4 == 1) high = divisor - 1 - (random() % 3 <= high ? random() % 3 : 0);
    const std::uint64_t low = i % 8 == 2 ? kAllOnes : random();
    const QuotientRemainder division = DivideWidePortable(high, low, divisor);
    ASSERT_LT(division.remainder, divisor);
    const Uint128 product = MultiplyWidePortable(division.quotient, divisor);
    const std::uint64_t sumLow = product.low + division.remainder;
    // An unsigned sum smaller than one of its addends has wrapped, which is the carry into the
    // high word.
    const std::uint64_t sumHigh = product.high + (sumLow < product.low ? 1u : 0u);
    ASSERT_EQ(sumHigh, high) << std::hex << high << ":" << low << " / " << divisor;
    ASSERT_EQ(sumLow, low) << std::hex << high << ":" << low << " / " << divisor;
#if defined(__SIZEOF_INT128__)
    // The cast comes before the multiplication; otherwise only the low 64 bits would remain.
    const NativeUint128 exact = static_cast<NativeUint128>(division.quotient) * divisor;
    ASSERT_EQ(static_cast<std::uint64_t>(exact >> 64), product.high);
    ASSERT_EQ(static_cast<std::uint64_t>(exact), product.low);
#endif
  }
}

}  // namespace
}  // namespace rovnice::platform::internal
