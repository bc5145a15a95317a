// FormatFixed against the same steps done on the machine's x87 unit, on random
// values under a fixed seed: every exponent range, both signs, values next to the
// ties of the decimals, next to powers of ten (the carry), and around 2^120.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Values aimed at the paths random values seldom take (TestFloat's way): renderings
// whose digits are all nines up to the last one shown, so that rounding carries
// through every digit into a new leading 1; eighteen nines exactly, where the carry
// comes from the product by 10^17 itself; exact ties at the eighteenth digit (odd
// multiples of 2^-18 below ten); and values next to 10^36 and 2^120, where the
// exponent form begins.
enum class Aim { NinesToTheLastShownDigit, EighteenNines, TieAtTheEighteenthDigit, ExponentFormThreshold };
constexpr int kAims = 4;

struct AimedValue {
  long double value;
  std::int32_t width;
  std::int32_t decimals;
};

class AimedValueSource {
 public:
  explicit AimedValueSource(std::uint64_t seed) : random_(seed) {}

  AimedValue Make(Aim aim) {
    const std::int32_t width = Between(0, 40);
    switch (aim) {
      case Aim::NinesToTheLastShownDigit: {
        // 10^j less a part of the last shown decimal's unit: below half of it the
        // nines carry into 10^j, above it they stay.
        const std::int32_t decimals = Between(0, 8);
        const std::int32_t j = Between(-2, 17 - decimals);
        const long double part = static_cast<long double>(Between(1, 999)) / 1000.0L;
        return {std::pow(10.0L, j) - part * std::pow(10.0L, -decimals), width, decimals};
      }
      case Aim::EighteenNines: {
        // (10^18 - 1 + u) 10^(k-17) with u in sixteenths: eighteen nines and the
        // rounding of the product by 10^17 beside them; fixed and exponent form.
        const long double u = static_cast<long double>(Between(0, 15)) / 16.0L;
        const std::int32_t k = Between(-5, 60);
        return {(999999999999999999.0L + u) * std::pow(10.0L, k - 17), width, Between(0, 20)};
      }
      case Aim::TieAtTheEighteenthDigit: {
        const long double odd = static_cast<long double>(2 * Between(0, 5 * (1 << 18) - 1) + 1);
        return {std::ldexp(odd, -18), width, Between(10, 20)};
      }
      case Aim::ExponentFormThreshold: {
        long double v = Between(0, 1) == 0 ? 1e36L : std::ldexp(1.0L, 120);
        for (std::int32_t steps = Between(-4, 4); steps != 0; steps += steps < 0 ? 1 : -1) {
          v = std::nextafter(v, steps < 0 ? 0.0L : HUGE_VALL);
        }
        return {v, width, Between(0, 5)};
      }
    }
    return {};
  }

 private:
  std::int32_t Between(std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random_);
  }
  std::mt19937_64 random_;
};

// The significant digits of a rendering, without sign, point, leading zeros and the
// exponent.
std::string SignificantDigits(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('E'))) {
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
  }
  return digits;
}

// Which rare paths the renderings took.
struct RarePaths {
  int eighteenNines = 0;        // digits 1 to 18 all nines, shown in full
  int carriedIntoALeadingOne = 0;  // nines rounded up to a power of ten
  int tiesAtTheEighteenthDigit = 0;
  int exponentForms = 0;
  int fixedFormsBesideThem = 0;

  void Count(Aim aim, long double value, const std::string& text) {
    const std::string digits = SignificantDigits(text);
    if (digits.compare(0, 18, std::string(18, '9')) == 0) ++eighteenNines;
    if (!digits.empty() && digits.find_first_not_of('0', 1) == std::string::npos && digits[0] == '1' &&
        std::fabs(value) < std::strtold(text.c_str(), nullptr)) {
      ++carriedIntoALeadingOne;
    }
    if (aim == Aim::TieAtTheEighteenthDigit) {
      const long double v = std::fabs(value);
      const long double product = v * 1e17L;
      const long double error = std::fmal(v, 1e17L, -product);  // exact: v * 10^17 = product + error
      if (product - std::floor(product) - 0.5L == -error) ++tiesAtTheEighteenthDigit;
    }
    if (aim == Aim::ExponentFormThreshold) ++(text.find('E') != std::string::npos ? exponentForms : fixedFormsBesideThem);
  }

  std::string Text() const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "%d with eighteen nines, %d carried into a leading 1, %d ties at the 18th digit, %d exponent forms and "
                  "%d fixed forms beside 10^36 and 2^120",
                  eighteenNines, carriedIntoALeadingOne, tiesAtTheEighteenthDigit, exponentForms, fixedFormsBesideThem);
    return text;
  }
};

TEST(FormatFixedModelTest, AgreesWithTheX87UnitOnValuesAimedAtRarePaths) {
  constexpr int kValuesPerAim = 20000;
  constexpr int kErrorCap = 10;
  AimedValueSource source(0xA1BED0F1C5ull);
  RarePaths reached;
  int errors = 0;
  for (int i = 0; i < kValuesPerAim * kAims && errors < kErrorCap; ++i) {
    const auto aim = static_cast<Aim>(i % kAims);
    AimedValue aimed = source.Make(aim);
    if (i % 2 == 0) aimed.value = -aimed.value;
    const Real80 value = FromLongDouble(aimed.value);
    char text[kMaxFixedText];
    const std::string product(text, FormatFixed(value, aimed.width, aimed.decimals, text));
    const std::string model = FormatFixedModel(aimed.value, aimed.width, aimed.decimals);
    reached.Count(aim, aimed.value, model);
    if (product != model) {
      ++errors;
      ADD_FAILURE() << Hex(value) << " width " << aimed.width << " decimals " << aimed.decimals
                    << "\n  product [" << product << "]\n  model   [" << model << "]";
    }
  }
  if (errors > 0) return;  // the counts of a run cut short say nothing
  std::printf("rare paths reached: %s\n", reached.Text().c_str());
  EXPECT_GE(reached.eighteenNines, 2000) << reached.Text();
  EXPECT_GE(reached.carriedIntoALeadingOne, 5000) << reached.Text();
  EXPECT_GE(reached.tiesAtTheEighteenthDigit, 2000) << reached.Text();
  EXPECT_GE(reached.exponentForms, 2000) << reached.Text();
  EXPECT_GE(reached.fixedFormsBesideThem, 2000) << reached.Text();
}

#else

TEST(FormatFixedModelTest, AgreesWithTheX87UnitOnRandomValues) {
  GTEST_SKIP() << "no x87 unit on this machine to compare with";
}

TEST(FormatFixedModelTest, AgreesWithTheX87UnitOnValuesAimedAtRarePaths) {
  GTEST_SKIP() << "no x87 unit on this machine to compare with";
}

#endif

}  // namespace
}  // namespace rovnice
