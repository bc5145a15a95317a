// Real80 against this machine's x87 unit, bit for bit and fault for fault, on a
// million operand pairs per operation under a fixed seed.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

#include "Real80OperandGenerator.h"
#include "Real80Values.h"
#include "X87Operations.h"
#include "platform/Real80.h"

namespace rovnice::testing {
namespace {

using rovnice::testing::Hex;

class Real80Differential : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests on this fixture need no check
  // of their own.
  void SetUp() override {
#if !ROVNICE_HAVE_X87
    GTEST_SKIP() << "no x87 long double on this machine: Real80 has no hardware reference here";
#endif
  }
};

#if ROVNICE_HAVE_X87

constexpr int kCasesPerOperation = 1'000'000;
constexpr int kPatternCasesPerOperation = 200'000;
constexpr int kFailureCap = 20;

// This overload and the one for Ordering join the Hex named in the using-declaration above;
// without that declaration they would hide it from unqualified calls in this namespace. The bits
// are printed rather than the value, so the sign of a zero and the payload of a NaN stay visible.
std::string Hex(double d) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, std::bit_cast<std::uint64_t>(d));
  return text;
}

// The enumerator's value is the index, so the names must stand in the order in which Ordering
// declares them.
std::string Hex(Ordering ordering) {
  static const char* const kNames[] = {"less", "equal", "greater", "unordered"};
  return kNames[static_cast<int>(ordering)];
}

// Each name brings its own leading blank, so the text can follow the word "faults" directly:
// invalid and overflow together give " invalid overflow".
std::string FaultText(FaultSet faults) {
  std::string text;
  if ((faults & kFaultInvalidOperation) != 0) text += " invalid";
  if ((faults & kFaultZeroDivide) != 0) text += " zero-divide";
  if ((faults & kFaultOverflow) != 0) text += " overflow";
  return text.empty() ? " none" : text;
}

bool SameResult(Real80 a, Real80 b) { return SameBits(a, b); }
// Comparing with == would accept +0 for -0 and fail a NaN against the identical NaN; the bit
// patterns avoid both.
bool SameResult(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
bool SameResult(Ordering a, Ordering b) { return a == b; }

// Counts the cases and failures of one operation, reports each failure with its
// operands in hex, and says when to stop.
class Tally {
 public:
  explicit Tally(const char* operation)
      : operation_(operation), start_(std::chrono::steady_clock::now()) {}
  // The summary is printed on destruction, so it appears whether the loop ran to its end or
  // stopped at the failure cap.
  ~Tally() {
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::printf("[ cases    ] %s: %d cases, %d failures, %.2f s\n", operation_, cases_, failures_, elapsed);
  }
  // A copy would print a second summary line for the same operation when it is destroyed.
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

  bool Running() const { return failures_ < kFailureCap; }

  template <typename Result>
  void Check(const std::string& operands, Result ours, FaultSet ourFaults, Result expected,
             FaultSet expectedFaults) {
    // A case fails if either the result or the fault set differs, so a correct value with a
    // missing or extra fault is still reported. ADD_FAILURE does not end the test; the loops stop
    // by asking Running before each round.
    ++cases_;
    if (SameResult(ours, expected) && ourFaults == expectedFaults) return;
    ++failures_;
    ADD_FAILURE() << operation_ << " " << operands << "\n  result   " << Hex(ours) << " faults"
                  << FaultText(ourFaults) << "\n  expected " << Hex(expected) << " faults"
                  << FaultText(expectedFaults);
  }

 private:
  // Only the pointer is kept, so the name must outlive the Tally; the callers pass string
  // literals.
  const char* operation_;
  std::chrono::steady_clock::time_point start_;
  int cases_ = 0;
  int failures_ = 0;
};

// The operands of a case, each in hex, separated by blanks.
template <typename... Operand>
std::string OperandText(const std::tuple<Operand...>& operands) {
  std::string text;
  // The fold visits the operands from left to right and puts a blank after each one; pop_back then
  // drops the last blank. The tuple must hold at least one operand, since pop_back on an empty
  // string is undefined.
  std::apply([&text](const auto&... operand) { ((text += Hex(operand), text += ' '), ...); }, operands);
  text.pop_back();
  return text;
}

// Runs up to `count` cases of one operation: `draw(generator, i)` gives the operands
// of case i as a tuple, `ours` takes them and a fault set, `reference` takes them
// alone and gives the x87 unit's result and faults.
template <typename Draw, typename Ours, typename Reference>
void CompareWithX87(const char* name, std::uint64_t seed, int count, Draw draw, Ours ours, Reference reference) {
  Real80OperandGenerator generator(seed);
  Tally tally(name);
  for (int i = 0; i < count && tally.Running(); ++i) {
    const auto operands = draw(generator, i);
    // A fresh set for each case keeps a fault of one case from counting in the next. The lambda
    // below appends it as the last argument, which lets one loop serve operations of one or two
    // operands.
    FaultSet faults = 0;
    const auto result = std::apply([&](auto... operand) { return ours(operand..., faults); }, operands);
    const auto expected = std::apply(reference, operands);
    tally.Check(OperandText(operands), result, faults, expected.value, expected.faults);
  }
}

using Operation = Real80 (*)(Real80, Real80, FaultSet&);
using Reference = X87Result (*)(Real80, Real80);

void CompareBinary(const char* name, Operation operation, Reference reference, PairShape shape,
                   std::uint64_t seed) {
  const auto draw = [shape](Real80OperandGenerator& generator, int) {
    // The first operand is drawn on its own because its partner is built from it.
    const Real80 a = generator.Next();
    return std::tuple{a, generator.NextPartner(a, shape)};
  };
  CompareWithX87(name, seed, kCasesPerOperation, draw, operation, reference);
}

// Any 80-bit pattern, rejected ones included, against the hardware.
void CompareBinaryPatterns(const char* name, Operation operation, Reference reference, std::uint64_t seed) {
  const auto draw = [](Real80OperandGenerator& generator, int) {
    const Real80 a = generator.NextAnyPattern();
    return std::tuple{a, generator.NextAnyPattern()};
  };
  CompareWithX87(name, seed, kPatternCasesPerOperation, draw, operation, reference);
}

// The pairs the add's fast path and its hand-offs live on, through Add and Subtract
// alike: cancellation in true subtractions, and the exponent gaps around the
// significand's width with both signs.
struct SumCase {
  const char* name;
  Operation operation;
  Reference reference;
  SumPair kind;
  // Handed to the generator as the signs of the operands themselves, before Subtract negates b.
  bool oppositeSigns;
  std::uint64_t seed;
};

// Shown in the test's description instead of the case's bytes.
void PrintTo(const SumCase& c, std::ostream* out) { *out << c.name; }

class Real80SumDifferential : public Real80Differential, public ::testing::WithParamInterface<SumCase> {};

TEST_P(Real80SumDifferential, MatchesTheX87Unit) {
  const SumCase& c = GetParam();
  const auto draw = [&c](Real80OperandGenerator& generator, int) {
    const OperandPair pair = generator.NextSumPair(c.kind, c.oppositeSigns);
    return std::tuple{pair.a, pair.b};
  };
  CompareWithX87(c.name, c.seed, kCasesPerOperation, draw, c.operation, c.reference);
}

// The cancelling rows give Add opposite signs and Subtract equal signs: either way the magnitudes
// are subtracted, which is what lets leading bits cancel. The rows across gaps run both operations
// with both sign choices, and each row has its own seed.
const SumCase kSumCases[] = {
    {"add, cancelling", Add, X87Add, SumPair::Cancelling, true, 0x5EED0021},
    {"subtract, cancelling", Subtract, X87Subtract, SumPair::Cancelling, false, 0x5EED0022},
    {"add across gaps, same signs", Add, X87Add, SumPair::AcrossGaps, false, 0x5EED0023},
    {"add across gaps, opposite signs", Add, X87Add, SumPair::AcrossGaps, true, 0x5EED0024},
    {"subtract across gaps, same signs", Subtract, X87Subtract, SumPair::AcrossGaps, false, 0x5EED0025},
    {"subtract across gaps, opposite signs", Subtract, X87Subtract, SumPair::AcrossGaps, true, 0x5EED0026},
};

// GoogleTest allows no blanks or commas in a parameter name, so they are dropped and the letter
// after them is raised: "add, cancelling" becomes "AddCancelling". Two rows whose names differ
// only in blanks, commas or such capitals would collide, and the names must be unique.
std::string SumCaseName(const ::testing::TestParamInfo<SumCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    if (*p == ' ' || *p == ',') {
      upper = true;
    } else {
      name += upper ? static_cast<char>(*p - ('a' <= *p && *p <= 'z' ? 'a' - 'A' : 0)) : *p;
      upper = false;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(FastPathPairs, Real80SumDifferential, ::testing::ValuesIn(kSumCases), SumCaseName);

TEST_F(Real80Differential, Add) { CompareBinary("add", Add, X87Add, PairShape::Sum, 0x5EED0001); }

TEST_F(Real80Differential, Subtract) {
  CompareBinary("subtract", Subtract, X87Subtract, PairShape::Sum, 0x5EED0002);
}

TEST_F(Real80Differential, Multiply) {
  CompareBinary("multiply", Multiply, X87Multiply, PairShape::Product, 0x5EED0003);
}

TEST_F(Real80Differential, Divide) {
  CompareBinary("divide", Divide, X87Divide, PairShape::Quotient, 0x5EED0004);
}

TEST_F(Real80Differential, RoundToInteger) {
  const auto draw = [](Real80OperandGenerator& generator, int i) {
    // Half the operands around 1 to 2^64, where the fraction bits sit.
    Real80 x = generator.Next();
    // Zeros, denormals, infinities and NaNs keep their exponent: a new one would turn a zero, for
    // instance, into an unnormal.
    if (i % 2 == 0 && x.BiasedExponent() != 0x7FFF && x.BiasedExponent() != 0) {
      // i is even here, so i % 70 takes the even values 0 to 68 and the unbiased exponent runs -3,
      // -1, 1 up to 65. That covers values below one half, values with some fraction bits, and
      // those from 2^63 on, which have none.
      x = MakeReal80(x.IsNegative(), Real80::kBias - 3 + i % 70, x.significand);
    }
    return std::tuple{x};
  };
  CompareWithX87("round-to-integer", 0x5EED0005, kCasesPerOperation, draw, RoundToInteger, X87RoundToInteger);
}

TEST_F(Real80Differential, Compare) {
  const auto draw = [](Real80OperandGenerator& generator, int) {
    const Real80 a = generator.Next();
    return std::tuple{a, generator.NextPartner(a, PairShape::Sum)};
  };
  CompareWithX87("compare", 0x5EED0006, kCasesPerOperation, draw, Compare, X87Compare);
}

TEST_F(Real80Differential, FromDouble) {
  // A double's 53 significand bits fit into the 64 of a Real80 and its exponent range is smaller,
  // so no finite operand needs rounding here.
  const auto draw = [](Real80OperandGenerator& generator, int) { return std::tuple{generator.NextDouble()}; };
  CompareWithX87("from-double", 0x5EED0007, kCasesPerOperation, draw, WidenToReal80, X87FromDouble);
}

TEST_F(Real80Differential, ToDouble) {
  // Narrowing cuts 64 significand bits to 53, so these operands exercise rounding as well as the
  // ends of the double range.
  const auto draw = [](Real80OperandGenerator& generator, int) { return std::tuple{generator.NextAroundDoubleRange()}; };
  CompareWithX87("to-double", 0x5EED0008, kCasesPerOperation, draw, NarrowToDouble, X87ToDouble);
}

TEST_F(Real80Differential, AddAnyPattern) { CompareBinaryPatterns("add (any pattern)", Add, X87Add, 0x5EED0011); }

// Subtract negates b on its way into Add, except a NaN b, which keeps its sign.
TEST_F(Real80Differential, SubtractAnyPattern) {
  CompareBinaryPatterns("subtract (any pattern)", Subtract, X87Subtract, 0x5EED0012);
}

TEST_F(Real80Differential, MultiplyAnyPattern) {
  CompareBinaryPatterns("multiply (any pattern)", Multiply, X87Multiply, 0x5EED0013);
}

TEST_F(Real80Differential, DivideAnyPattern) {
  CompareBinaryPatterns("divide (any pattern)", Divide, X87Divide, 0x5EED0014);
}

TEST_F(Real80Differential, UnaryAnyPattern) {
  Real80OperandGenerator generator(0x5EED0015);
  Tally tally("round, compare, to-double (any pattern)");
  // Each round makes three checks but asks Running once, so the count can pass the cap: from 19
  // failures, one more round can end at 22. A full run counts 600,000 cases.
  for (int i = 0; i < kPatternCasesPerOperation && tally.Running(); ++i) {
    const Real80 x = generator.NextAnyPattern();
    const Real80 y = generator.NextAnyPattern();
    FaultSet faults = 0;
    const Real80 rounded = RoundToInteger(x, faults);
    const X87Result expectedRounded = X87RoundToInteger(x);
    tally.Check("round " + Hex(x), rounded, faults, expectedRounded.value, expectedRounded.faults);
    // The set is emptied before each operation, so that a fault from rounding x is not charged to
    // the comparison, nor one from the comparison to the narrowing.
    faults = 0;
    const Ordering ordering = Compare(x, y, faults);
    const X87Ordering expectedOrdering = X87Compare(x, y);
    tally.Check("compare " + Hex(x) + " " + Hex(y), ordering, faults, expectedOrdering.value,
                expectedOrdering.faults);
    faults = 0;
    const double narrowed = NarrowToDouble(x, faults);
    const X87DoubleResult expectedNarrowed = X87ToDouble(x);
    tally.Check("to-double " + Hex(x), narrowed, faults, expectedNarrowed.value, expectedNarrowed.faults);
  }
}

#else

// The body is empty because SetUp skips first; a build without x87 thus shows a skipped test with
// its reason instead of no test at all.
TEST_F(Real80Differential, NeedsX87) {}

#endif

}  // namespace
}  // namespace rovnice::testing
