// ParseReal against a plain long double model of the same steps on the machine's
// x87 unit: value bits, position and the overflow fault must agree on random
// tokens of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "DecimalInteger.h"
#include "FaultRecording.h"
#include "ParseRealModel.h"
#include "X87Reference.h"
#include "console/ParseReal.h"
#include "console/PowersOfTen.h"

namespace rovnice {
namespace {

#if ROVNICE_HAVE_X87

// Random tokens biased toward the shapes that matter: long digit runs, exponents
// near the range edges, exponents with many digits, and stray bytes.
class TokenMaker {
 public:
  explicit TokenMaker(std::uint32_t seed) : random_(seed) {}

  std::string Make() {
    std::string t;
    digitStyle_ = static_cast<int>(Below(3));
    if (Chance(2)) t.append(Below(3), ' ');
    if (Chance(30)) t += Chance(50) ? '-' : '+';
    const std::size_t mantissaDigits = Chance(10) ? Below(3) : 1 + Below(64);
    const std::size_t pointAt = Chance(40) ? mantissaDigits + 1 : Below(mantissaDigits + 1);
    for (std::size_t d = 0; d < mantissaDigits; ++d) {
      if (d == pointAt) t += '.';
      t += Digit();
    }
    if (pointAt == mantissaDigits) t += '.';
    if (Chance(70)) AppendExponent(t, mantissaDigits, pointAt);
    if (Chance(8)) t[Below(t.size() + 1) % (t.size() == 0 ? 1 : t.size())] = StrayByte();
    if (Chance(3)) t.insert(Below(t.size() + 1), 1, StrayByte());
    if (t.size() > 64) t.resize(64);
    return t;
  }

 private:
  bool Chance(std::uint32_t percent) { return Below(100) < percent; }
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  char Digit() {
    if (digitStyle_ == 0) return static_cast<char>('0' + Below(10));
    if (digitStyle_ == 1) return Chance(80) ? '9' : static_cast<char>('0' + Below(10));
    return Chance(80) ? '0' : static_cast<char>('0' + Below(10));
  }

  char StrayByte() {
    static constexpr char kPlausible[] = {'e', 'E', '.', '+', '-', ',', 'x', 'D', ' ', '\0'};
    if (Chance(60)) return kPlausible[Below(sizeof kPlausible)];
    return static_cast<char>(Below(256));
  }

  void AppendExponent(std::string& t, std::size_t mantissaDigits, std::size_t pointAt) {
    t += Chance(50) ? 'e' : 'E';
    const std::int64_t integerDigits = static_cast<std::int64_t>(std::min(pointAt, mantissaDigits));
    std::int64_t x = 0;
    switch (Below(5)) {
      case 0: x = static_cast<std::int64_t>(Below(60)) - 30; break;
      case 1: x = 4932 - integerDigits + static_cast<std::int64_t>(Below(5)) - 2; break;       // overflow edge
      case 2: x = -4950 - integerDigits + static_cast<std::int64_t>(Below(40)) - 20; break;    // denormal range
      case 3: x = static_cast<std::int64_t>(Below(10400)) - 5200; break;
      default: x = static_cast<std::int64_t>(Below(5)) + 5115 + static_cast<std::int64_t>(mantissaDigits - pointAt); break;
    }
    if (x < 0 || Chance(10)) t += x < 0 ? '-' : '+';
    if (Chance(10)) t.append(Below(40), '0');
    t += std::to_string(x < 0 ? -x : x);
    if (Chance(3)) t.append(Below(30), '9');  // huge exponents
  }

  std::mt19937_64 random_;
  int digitStyle_ = 0;
};

// Tokens aimed at the paths random text almost never takes (TestFloat's way): digit
// strings within a few units in the last place of a power of two, where the digits'
// rounding carries out into the exponent; exact ties of the digits and of the scaling
// by an exact power of ten, and their neighbours; values within a few units of the
// largest finite value, of the smallest normal and of the smallest denormal; and
// values next to a power of ten. Each is written in every shape the grammar allows.
enum class Aim { PowerOfTwo, DigitTie, ScaleTie, Largest, SmallestNormal, SmallestDenormal, PowerOfTen };
constexpr int kAims = 7;

class AimedTokenMaker {
 public:
  explicit AimedTokenMaker(std::uint32_t seed) : random_(seed) {}

  std::string Make(Aim aim) {
    switch (aim) {
      case Aim::PowerOfTwo: return NearPowerOfTwo();
      case Aim::DigitTie: return DigitTie();
      case Aim::ScaleTie: return ScaleTie();
      case Aim::Largest:  // 1.18973149535723176502e4932: each step of the 21st digit is 0.155 ulp
        return Beside("118973149535723176", Between(440, 565), 4932 - 20);
      case Aim::SmallestNormal:  // 2^-16382 = 3.36210314311209350626e-4932, an ulp is 36.5 steps
        return Beside("336210314311209350", Between(470, 790), -4932 - 20);
      case Aim::SmallestDenormal:  // 2^-16445 = 3.6451995318824746025e-4951; half of it rounds to even
        if (Chance(50)) return Shape(std::to_string(Between(100, 1300)), -4953);
        return Shape("18225997659412373" + std::to_string(Between(100, 999)), -4951 - 19);
      case Aim::PowerOfTen: return NearPowerOfTen();
    }
    return {};
  }

 private:
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }
  bool Chance(int percent) { return Between(0, 99) < percent; }

  // The leading digits of a threshold and three digits that step around it, times
  // 10^exponent, with up to 20 random digits more: each count of digits takes the
  // scaling through other powers of ten, and so to other rounded results on either
  // side of the threshold.
  std::string Beside(const char* leading, std::int64_t step, std::int64_t exponent) {
    std::string digits = leading + std::to_string(step);
    const std::int64_t more = Between(0, 20);
    for (std::int64_t i = 0; i < more; ++i) digits += static_cast<char>('0' + Between(0, 9));
    return Shape(digits, exponent - more);
  }

  // 2^k less or more a few units in the last place. The digits carry out only in an
  // addition of a digit, where the unit is 2 to 16: k from 65 to 68 (no product by
  // ten lands within half a unit below a power of two). Beyond, the digits round next
  // to a power of two without reaching it.
  std::string NearPowerOfTwo() {
    const int k = static_cast<int>(Chance(80) ? Between(65, 68) : Between(69, 196));
    testing::DecimalInteger value = testing::DecimalInteger::PowerOfTwo(k);
    if (k <= 68) {
      const std::int64_t ulp = std::int64_t{1} << (k - 64);
      value.AddSigned(Between(-ulp, 1));
      return Shape(value.Text(), 0);
    }
    const std::int64_t ulps = Between(-3, 3);
    testing::DecimalInteger step(static_cast<std::uint64_t>(ulps < 0 ? -ulps : ulps));
    step.Double(k - 64);
    ulps < 0 ? value.Subtract(step) : value.Add(step);
    value.AddSigned(Between(-1000, 1000));
    return Shape(value.Text(), 0);
  }

  // (2m + 1) 2^(s-1): exactly half way between two 64-bit significands, or one off.
  std::string DigitTie() {
    const std::uint64_t m = random_() | (std::uint64_t{1} << 63);
    const int s = static_cast<int>(Between(1, 3));
    testing::DecimalInteger value(m);
    value.Double(s).Add(testing::DecimalInteger::PowerOfTwo(s - 1)).AddSigned(Between(-1, 1));
    return Shape(value.Text(), 0);
  }

  // q 2^z 10^n with q 5^n an odd number of 65 bits: the product by the exact power
  // 10^n is a tie; one unit more or less is a near tie.
  std::string ScaleTie() {
    const int n = static_cast<int>(Between(1, 27));
    std::uint64_t power = 1;
    for (int i = 0; i < n; ++i) power *= 5;
    const std::uint64_t low = std::numeric_limits<std::uint64_t>::max() / power + 1;  // q 5^n >= 2^64
    std::uint64_t q = static_cast<std::uint64_t>(Between(0, static_cast<std::int64_t>(low - 2))) + low;
    q |= 1;
    if (q > 2 * low - 2) q -= 2;                                                   // q 5^n < 2^65
    const int room = std::countl_zero(q);
    testing::DecimalInteger value(q << Between(0, room));
    value.AddSigned(Chance(60) ? 0 : Between(-1, 1));
    return Shape(value.Text(), n);
  }

  // 10^k itself, a few units beside it, or eighteen and more nines.
  std::string NearPowerOfTen() {
    const std::int64_t exponent = Between(-4950, 4910);
    const int zeros = static_cast<int>(Between(17, 24));
    if (Chance(50)) {
      return Shape(std::string(static_cast<std::size_t>(zeros + 1), '9') + std::to_string(Between(0, 9)), exponent);
    }
    testing::DecimalInteger value(1);
    for (int i = 0; i < zeros; ++i) value.TimesTen();
    value.AddSigned(Between(-5, 5));
    return Shape(value.Text(), exponent);
  }

  // digits * 10^exponent, as plain digits, with a point inside, after "0." and zeros,
  // or with trailing zeros (which add steps to the digits' rounding); signed or not.
  std::string Shape(std::string digits, std::int64_t exponent) {
    char sign = '\0';
    if (Chance(30)) sign = Chance(50) ? '-' : '+';
    switch (Between(0, 3)) {
      case 0: break;
      case 1: {
        const auto at = static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(digits.size())));
        exponent += static_cast<std::int64_t>(digits.size() - at);
        digits.insert(at, 1, '.');
        break;
      }
      case 2: {
        const auto zeros = static_cast<std::size_t>(Between(0, 8));
        exponent += static_cast<std::int64_t>(digits.size() + zeros);
        digits.insert(0, zeros, '0').insert(0, "0.");
        break;
      }
      default: {
        const auto zeros = static_cast<std::size_t>(Between(1, 6));
        exponent -= static_cast<std::int64_t>(zeros);
        digits.append(zeros, '0');
        break;
      }
    }
    std::string token = sign == '\0' ? digits : std::string(1, sign) + digits;
    if (exponent != 0 || Chance(20)) token.append(Chance(50) ? "e" : "E").append(std::to_string(exponent));
    return token.size() <= 64 ? token : token.substr(0, 64);
  }

  std::mt19937_64 random_;
};

// Which rare paths the model's own steps took: a rounding of the digits that carried
// out to the next power of two, a digit step or a scaling by an exact power of ten
// that was an exact tie, and results next to the range's thresholds.
struct RarePaths {
  int carriesOut = 0;
  int digitTies = 0;
  int scaleTies = 0;
  int nearLargest = 0;
  int overflowsNearLargest = 0;
  int nearSmallestNormal = 0;
  int smallestDenormalOrZero = 0;
  int nearPowerOfTen = 0;

  void Count(Aim aim, const std::string& token, const testing::ParseRealModelResult& result) {
    if (result.rejectedAt != 0) return;
    long double r = 0.0L;
    std::int32_t fractionDigits = 0;
    bool afterPoint = false;
    std::size_t i = token.find_first_not_of(" +-");
    for (; i < token.size() && (IsDigit(token[i]) || token[i] == '.'); ++i) {
      if (token[i] == '.') {
        afterPoint = true;
        continue;
      }
      fractionDigits += afterPoint ? 1 : 0;
      const long double product = r * 10.0L;
      Step(product, std::fmal(r, 10.0L, -product));
      const long double digit = token[i] - '0';
      const long double sum = product + digit;
      const long double back = sum - product;
      Step(sum, (product - (sum - back)) + (digit - back));  // the sum's exact error
      r = sum;
    }
    const std::int64_t n = (i < token.size() ? std::stoll(token.substr(i + 1)) : 0) - fractionDigits;
    if (n >= 1 && n <= 27 && r != 0.0L) {
      const long double power = testing::ToLongDouble(kUnitPowersOfTen[n]);
      const long double product = r * power;
      if (IsTie(product, std::fmal(r, power, -product))) ++scaleTies;
    }
    const long double v = std::fabs(result.value);
    const long double largest = std::numeric_limits<long double>::max();
    const long double smallest = std::numeric_limits<long double>::min();
    if (std::isfinite(v) && v >= largest - 4 * Ulp(largest)) ++nearLargest;
    if (aim == Aim::Largest && result.overflow) ++overflowsNearLargest;
    if (std::fabs(v - smallest) <= 4 * Ulp(smallest)) ++nearSmallestNormal;
    if (aim == Aim::SmallestDenormal && v <= std::numeric_limits<long double>::denorm_min()) ++smallestDenormalOrZero;
    if (aim == Aim::PowerOfTen && v != 0.0L && std::isfinite(v)) {
      const long double k = std::nearbyint(std::log10(v));
      if (std::fabs(v / std::pow(10.0L, k) - 1.0L) < 1e-17L) ++nearPowerOfTen;
    }
  }

  std::string Text() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%d carries out, %d digit ties, %d scaling ties, %d near the largest finite, %d overflows there, "
                  "%d near the smallest normal, %d at the smallest denormal or zero, %d next to 10^k",
                  carriesOut, digitTies, scaleTies, nearLargest, overflowsNearLargest, nearSmallestNormal,
                  smallestDenormalOrZero, nearPowerOfTen);
    return text;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsPowerOfTwo(long double x) {
    int exponent = 0;
    return std::frexp(x, &exponent) == 0.5L;
  }
  static long double Ulp(long double x) { return std::ldexp(1.0L, std::ilogb(x) - 63); }

  // A rounded step and its exact error (exact value - rounded): a tie when the error
  // is half a unit in the last place of the exact value's binade.
  static bool IsTie(long double rounded, long double error) {
    if (error == 0.0L) return false;
    const bool roundedUpToPower = IsPowerOfTwo(rounded) && error < 0;
    const int binade = std::ilogb(rounded) - (roundedUpToPower ? 1 : 0);
    return std::fabs(error) == std::ldexp(1.0L, binade - 64);
  }
  void Step(long double rounded, long double error) {
    if (error < 0 && IsPowerOfTwo(rounded)) ++carriesOut;
    if (IsTie(rounded, error)) ++digitTies;
  }
};

class ParseRealModelTest : public testing::FaultRecordingTest {
 protected:
  // ParseReal against the model on one token; false (and a failure) when they differ.
  bool Agrees(const std::string& token, testing::ParseRealModelResult& want) {
    faults = 0;
    const ParsedReal got = ParseReal(token);
    want = testing::ParseRealModel(token);
    const Real80 wantBits = testing::FromLongDouble(want.value);
    const bool overflowed = (faults & kFaultOverflow) != 0;
    if (SameBits(got.value, wantBits) && got.rejectedAt == want.rejectedAt && overflowed == want.overflow &&
        (faults & ~kFaultOverflow) == 0) {
      return true;
    }
    ADD_FAILURE() << '"' << token << "\"\n  got  " << std::hex << got.value.signExponent << ':'
                  << got.value.significand << " rejected at " << std::dec << got.rejectedAt << " faults "
                  << int{faults} << "\n  want " << std::hex << wantBits.signExponent << ':' << wantBits.significand
                  << " rejected at " << std::dec << want.rejectedAt << " overflow " << want.overflow;
    return false;
  }
};

TEST_F(ParseRealModelTest, AgreesWithTheX87UnitOnRandomTokens) {
  TokenMaker maker(0x5eed2024u);
  int mismatches = 0;
  int rejected = 0;
  int overflows = 0;
  constexpr int kTokens = 250000;
  for (int n = 0; n < kTokens && mismatches < 20; ++n) {
    testing::ParseRealModelResult want;
    if (!Agrees(maker.Make(), want)) ++mismatches;
    rejected += want.rejectedAt != 0 ? 1 : 0;
    overflows += want.overflow ? 1 : 0;
  }
  SetFaultHook(nullptr);
  // The generator must really reach both sides of every branch.
  EXPECT_GT(rejected, kTokens / 20);
  EXPECT_LT(rejected, kTokens / 2);
  EXPECT_GT(overflows, kTokens / 100);
}

TEST_F(ParseRealModelTest, AgreesWithTheX87UnitOnTokensAimedAtRarePaths) {
  AimedTokenMaker maker(0xA1Bu);
  RarePaths reached;
  int mismatches = 0;
  constexpr int kTokensPerAim = 10000;
  for (int n = 0; n < kTokensPerAim * kAims && mismatches < 20; ++n) {
    const auto aim = static_cast<Aim>(n % kAims);
    const std::string token = maker.Make(aim);
    testing::ParseRealModelResult want;
    if (!Agrees(token, want)) ++mismatches;
    reached.Count(aim, token, want);
  }
  SetFaultHook(nullptr);
  if (mismatches > 0) return;  // the counts of a run cut short say nothing
  // Every run reaches each rare path many times over, by aim and not by luck.
  std::printf("rare paths reached: %s\n", reached.Text().c_str());
  EXPECT_GE(reached.carriesOut, 1000) << reached.Text();
  EXPECT_GE(reached.digitTies, 1000) << reached.Text();
  EXPECT_GE(reached.scaleTies, 500) << reached.Text();
  EXPECT_GE(reached.nearLargest, 500) << reached.Text();
  EXPECT_GE(reached.overflowsNearLargest, 500) << reached.Text();
  EXPECT_GE(reached.nearSmallestNormal, 500) << reached.Text();
  EXPECT_GE(reached.smallestDenormalOrZero, 500) << reached.Text();
  EXPECT_GE(reached.nearPowerOfTen, 1000) << reached.Text();
}

#else

TEST(ParseRealModelTest, AgreesWithTheX87UnitOnRandomTokens) {
  GTEST_SKIP() << "no x87 unit on this machine to compare with";
}

TEST(ParseRealModelTest, AgreesWithTheX87UnitOnTokensAimedAtRarePaths) {
  GTEST_SKIP() << "no x87 unit on this machine to compare with";
}

#endif

}  // namespace
}  // namespace rovnice
