// Classification of every kind of 80-bit pattern, and how the operations treat the
// kinds the x87 unit rejects.
#include <gtest/gtest.h>

#include "Real80Values.h"
#include "platform/Real80.h"

namespace rovnice {
namespace {

using testing::kDefaultNaN;

// Checks how Real80 bit patterns are classified, how arithmetic and comparison treat the odd ones,
// and how Canonical rewrites them. The kPatterns table serves two tests: one compares Classify
// with the listed kind, the other uses that kind to pick the patterns Canonical must leave alone.
// A wrong kind in the table therefore affects both. The tests between them build their own
// operands.
struct PatternCase {
  const char* name;
  Real80 value;
  Real80Class kind;
};

// The exponent field picks the group, then the top significand bits decide. With the field 0x7FFF,
// a clear bit 63 makes a pseudo-infinity or pseudo-NaN. With bit 63 set, no other bits mean
// infinity, bit 62 set a quiet NaN (0xC000000000000001), and bit 62 clear with a lower bit set a
// signalling NaN (0x8000000000000001).
const PatternCase kPatterns[] = {
    {"positive zero", testing::kZero, Real80Class::Zero},
    {"negative zero", testing::kNegativeZero, Real80Class::Zero},
    {"smallest denormal", MakeReal80(false, 0, 1), Real80Class::Denormal},
    {"largest denormal", MakeReal80(true, 0, 0x7FFFFFFFFFFFFFFFu), Real80Class::Denormal},
    {"pseudo-denormal", MakeReal80(false, 0, 0x8000000000000000u), Real80Class::PseudoDenormal},
    {"smallest normal", MakeReal80(false, 1, 0x8000000000000000u), Real80Class::Normal},
    {"one", MakeReal80(false, 0x3FFF, 0x8000000000000000u), Real80Class::Normal},
    {"largest finite", Negate(testing::kLargest), Real80Class::Normal},
    {"unnormal", MakeReal80(false, 0x3FFF, 0x4000000000000000u), Real80Class::Unnormal},
    {"unnormal zero", MakeReal80(false, 0x3FFF, 0), Real80Class::Unnormal},
    {"infinity", testing::kInfinity, Real80Class::Infinity},
    {"negative infinity", Negate(testing::kInfinity), Real80Class::Infinity},
    {"pseudo-infinity", MakeReal80(false, 0x7FFF, 0), Real80Class::PseudoInfinity},
    {"pseudo-NaN", MakeReal80(false, 0x7FFF, 0x4000000000000001u), Real80Class::PseudoNaN},
    {"default NaN", kDefaultNaN, Real80Class::QuietNaN},
    {"quiet NaN", MakeReal80(false, 0x7FFF, 0xC000000000000001u), Real80Class::QuietNaN},
    {"signalling NaN", MakeReal80(false, 0x7FFF, 0x8000000000000001u), Real80Class::SignalingNaN},
    {"signalling NaN, high payload", MakeReal80(true, 0x7FFF, 0xBFFFFFFFFFFFFFFFu), Real80Class::SignalingNaN},
};

TEST(Real80Classify, EveryPatternKind) {
  for (const PatternCase& c : kPatterns) {
    EXPECT_EQ(Classify(c.value), c.kind) << c.name;
  }
}

// An unnormal, a pseudo-infinity and a pseudo-NaN. Even beside a quiet NaN the result must be the
// default NaN with an invalid operation, not the other operand's NaN passed on.
TEST(Real80RejectedPatterns, AreInvalidAndGiveTheDefaultNaN) {
  const Real80 one = MakeReal80(false, 0x3FFF, 0x8000000000000000u);
  const Real80 quietNaN = MakeReal80(false, 0x7FFF, 0xC000000000000001u);
  const Real80 rejected[] = {MakeReal80(false, 0x3FFF, 0x4000000000000000u), MakeReal80(false, 0x7FFF, 0),
                             MakeReal80(false, 0x7FFF, 0x4000000000000001u)};
  for (const Real80 bad : rejected) {
    for (const Real80 other : {one, quietNaN}) {
      FaultSet faults = 0;
      EXPECT_TRUE(SameBits(Add(bad, other, faults), kDefaultNaN));
      // The rejected pattern is the right operand here and the left one in the other two, so both
      // positions are covered.
      EXPECT_TRUE(SameBits(Multiply(other, bad, faults), kDefaultNaN));
      EXPECT_TRUE(SameBits(Divide(bad, other, faults), kDefaultNaN));
      EXPECT_EQ(faults, kFaultInvalidOperation);
    }
    FaultSet faults = 0;
    // Compared with one only: a quiet NaN is unordered with any number, so that answer would say
    // nothing about the rejected pattern.
    EXPECT_EQ(Compare(bad, one, faults), Ordering::Unordered);
    EXPECT_EQ(faults, kFaultInvalidOperation);
  }
}

TEST(Real80RejectedPatterns, PseudoDenormalReadsAsTheDenormalItStandsFor) {
  // Exponent field 0 with the integer bit set is worth the same as exponent 1.
  const Real80 pseudo = MakeReal80(false, 0, 0x8000000000000001u);
  const Real80 normal = MakeReal80(false, 1, 0x8000000000000001u);
  FaultSet faults = 0;
  // Adding zero changes no value, so the sum shows the re-encoding alone: exponent field 0 becomes
  // 1 and the significand stays.
  EXPECT_TRUE(SameBits(Add(pseudo, testing::kZero, faults), normal));
  EXPECT_EQ(Compare(pseudo, normal, faults), Ordering::Equal);
  EXPECT_EQ(faults, 0);
}

struct CanonicalCase {
  const char* name;
  Real80 pattern;
  Real80 canonical;
};

TEST(Real80Canonical, GivesTheUsualPatternOfTheNumberTheBitsStandFor) {
  // An unnormal is shifted left until bit 63 is set, and the exponent drops by one for each place:
  // 0x0000F00000000001 moves 16 places and 0x4100 becomes 0x40F0. The shift stops at exponent 1.
  // From exponent 3 a significand of 1 can move only two places, to 4, and with bit 63 still clear
  // the field is written as 0. A zero significand has no bit to bring up and gives zero with its
  // sign kept.
  const CanonicalCase cases[] = {
      {"pseudo-denormal", MakeReal80(true, 0, 0x8000000000000001u), MakeReal80(true, 1, 0x8000000000000001u)},
      {"unnormal with room", MakeReal80(false, 0x4001, 0x4000000000000000u), MakeReal80(false, 0x4000, 0x8000000000000000u)},
      {"unnormal, far shift", MakeReal80(true, 0x4100, 0x0000F00000000001u), MakeReal80(true, 0x40F0, 0xF000000000010000u)},
      {"unnormal just normal", MakeReal80(false, 2, 0x4000000000000000u), MakeReal80(false, 1, 0x8000000000000000u)},
      {"unnormal becoming denormal", MakeReal80(false, 3, 0x0000000000000001u), MakeReal80(false, 0, 4)},
      {"unnormal at exponent 1", MakeReal80(true, 1, 0x7FFFFFFFFFFFFFFFu), MakeReal80(true, 0, 0x7FFFFFFFFFFFFFFFu)},
      {"pseudo-zero", MakeReal80(true, 0x3FFF, 0), testing::kNegativeZero},
  };
  for (const CanonicalCase& c : cases) {
    EXPECT_TRUE(SameBits(Canonical(c.pattern), c.canonical)) << c.name;
  }
  // Canonical patterns, and all with the exponent field all ones, stay as they are.
  for (const PatternCase& c : kPatterns) {
    // The pseudo-infinity and pseudo-NaN pass this filter too: they stand for no number and must
    // come back unchanged.
    if (c.kind != Real80Class::Unnormal && c.kind != Real80Class::PseudoDenormal) {
      EXPECT_TRUE(SameBits(Canonical(c.value), c.value)) << c.name;
    }
  }
}

}  // namespace
}  // namespace rovnice
