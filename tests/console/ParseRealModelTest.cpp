// ParseReal against a plain long double model of the same steps on the machine's
// x87 unit: value bits, position and the overflow fault must agree on random
// tokens of every shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "FaultRecording.h"
#include "ParseRealModel.h"
#include "X87Reference.h"
#include "console/ParseReal.h"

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

class ParseRealModelTest : public testing::FaultRecordingTest {};

TEST_F(ParseRealModelTest, AgreesWithTheX87UnitOnRandomTokens) {
  TokenMaker maker(0x5eed2024u);
  int mismatches = 0;
  int rejected = 0;
  int overflows = 0;
  constexpr int kTokens = 250000;
  for (int n = 0; n < kTokens && mismatches < 20; ++n) {
    const std::string token = maker.Make();
    faults = 0;
    const ParsedReal got = ParseReal(token);
    const testing::ParseRealModelResult want = testing::ParseRealModel(token);
    const Real80 wantBits = testing::FromLongDouble(want.value);
    const bool overflowed = (faults & kFaultOverflow) != 0;
    rejected += got.rejectedAt != 0 ? 1 : 0;
    overflows += overflowed ? 1 : 0;
    if (!SameBits(got.value, wantBits) || got.rejectedAt != want.rejectedAt || overflowed != want.overflow ||
        (faults & ~kFaultOverflow) != 0) {
      ++mismatches;
      ADD_FAILURE() << '"' << token << "\"\n  got  " << std::hex << got.value.signExponent << ':'
                    << got.value.significand << " rejected at " << std::dec << got.rejectedAt << " faults "
                    << int{faults} << "\n  want " << std::hex << wantBits.signExponent << ':'
                    << wantBits.significand << " rejected at " << std::dec << want.rejectedAt << " overflow "
                    << want.overflow;
    }
  }
  SetFaultHook(nullptr);
  // The generator must really reach both sides of every branch.
  EXPECT_GT(rejected, kTokens / 20);
  EXPECT_LT(rejected, kTokens / 2);
  EXPECT_GT(overflows, kTokens / 100);
}

#else

TEST(ParseRealModelTest, AgreesWithTheX87UnitOnRandomTokens) {
  GTEST_SKIP() << "no x87 unit on this machine to compare with";
}

#endif

}  // namespace
}  // namespace rovnice
