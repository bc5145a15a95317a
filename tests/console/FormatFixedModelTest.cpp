// FormatFixed against the same steps done on the machine's x87 unit, on random
// values under a fixed seed: every exponent range, both signs, values next to the
// ties of the decimals, next to powers of ten (the carry), and around 2^120.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "FormatFixedModel.h"
#include "Real80Values.h"
#include "X87Reference.h"
#include "console/FormatFixed.h"

namespace rovnice {
namespace {

#if ROVNICE_HAVE_X87

using testing::FormatFixedModel;
using testing::FromLongDouble;
using testing::ToLongDouble;

using testing::Hex;
using testing::kIntegerBit;

class ValueSource {
 public:
  explicit ValueSource(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  std::int32_t Between(std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random_);
  }
  bool Coin() { return (random_() & 1) != 0; }

  // Moves x by a few units in its last place (staying finite and canonical).
  Real80 Nudge(Real80 x) {
    const std::int32_t steps = Between(-3, 3);
    long double v = ToLongDouble(x);
    for (std::int32_t i = 0; i < std::abs(steps); ++i) v = std::nextafter(v, steps < 0 ? 0.0L : HUGE_VALL);
    return FromLongDouble(v);
  }

  Real80 WithSign(Real80 x) { return Coin() ? Negate(x) : x; }

  Real80 AnyExponent() {
    const std::int32_t exponent = Between(0, Real80::kMaxBiasedExponent - 1);
    std::uint64_t significand = Bits();
    significand = exponent == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
    if (Between(0, 7) == 0) significand &= ~std::uint64_t{0} << Between(0, 63);  // short significands
    return MakeReal80(false, exponent, significand);
  }

  // The range where fixed notation is used and digits are shown.
  Real80 FixedRange() {
    return MakeReal80(false, Real80::kBias + Between(-70, 121), Bits() | kIntegerBit);
  }

  // (2j + 1) / (2 * 10^places): a tie when rounded to `places` decimals.
  Real80 NearTie(std::int32_t places, std::int32_t magnitudeDigits) {
    const long double j = static_cast<long double>(Bits() % static_cast<std::uint64_t>(std::pow(10.0L, magnitudeDigits)));
    return Nudge(FromLongDouble((2 * j + 1) / (2 * std::pow(10.0L, places))));
  }

  Real80 NearPowerOfTen() { return Nudge(FromLongDouble(std::pow(10.0L, Between(-8, 40)))); }

  Real80 NearTwoTo120() {
    if (Coin()) return MakeReal80(false, Real80::kBias + 119, ~std::uint64_t{0} - (Bits() & 0x3FF));
    return MakeReal80(false, Real80::kBias + 120, kIntegerBit + (Bits() & 0x3FF));
  }

  Real80 NearTenOrSixteen() {
    return Nudge(FromLongDouble(Coin() ? 10.0L : 16.0L));
  }

 private:
  std::mt19937_64 random_;
};

TEST(FormatFixedModelTest, AgreesWithTheX87UnitOnRandomValues) {
  constexpr int kValues = 240000;
  constexpr int kErrorCap = 10;
  ValueSource source(0x5EED0F1C5ED0ull);
  int errors = 0;
  for (int i = 0; i < kValues && errors < kErrorCap; ++i) {
    std::int32_t width = source.Between(0, 40);
    std::int32_t decimals = source.Between(0, 30);
    Real80 value;
    switch (i % 8) {
      case 0: value = source.AnyExponent(); break;
      case 1:
      case 2: value = source.FixedRange(); break;
      case 3:
        decimals = 3;
        value = source.NearTie(3, source.Between(1, 12));
        break;
      case 4:
        decimals = source.Between(0, 20);
        value = source.NearTie(decimals, source.Between(1, 17));
        break;
      case 5: value = source.NearPowerOfTen(); break;
      case 6: value = source.NearTwoTo120(); break;
      default: value = source.NearTenOrSixteen(); break;
    }
    value = source.WithSign(value);
    char text[kMaxFixedText];
    const std::string product(text, FormatFixed(value, width, decimals, text));
    const std::string model = FormatFixedModel(ToLongDouble(value), width, decimals);
    if (product != model) {
      ++errors;
      ADD_FAILURE() << Hex(value) << " width " << width << " decimals " << decimals << "\n  product [" << product
                    << "]\n  model   [" << model << "]";
    }
  }
}

#else

TEST(FormatFixedModelTest, AgreesWithTheX87UnitOnRandomValues) {
  GTEST_SKIP() << "no x87 unit on this machine to compare with";
}

#endif

}  // namespace
}  // namespace rovnice
