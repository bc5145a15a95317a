// The checked operators hand their faults, with the caller's code address, to the
// fault hook; without a hook they give the masked response.
#include <gtest/gtest.h>

#include <cstdint>

#include "Real80Values.h"
#include "SignallingDouble.h"
#include "platform/Real80.h"
#include "platform/internal/BitCast.h"

namespace rovnice {
namespace {

using testing::kDefaultNaN;
using testing::kInfinity;
using testing::kLargest;
using testing::kOne;
using testing::kZero;
// Runs the checked Real80 operators and conversions and looks at what reaches the fault hook. The
// fixture clears the global gDelivery and installs RecordFault, which writes each delivery there;
// a test then runs an operation and reads the record. The hook is global state too, so it is
// removed after each fixture test, and the test without a hook clears it for itself.
constexpr Real80 kSignalingNaN = MakeReal80(false, 0x7FFF, 0x8000000000000001u);

struct Delivery {
  int calls = 0;
  FaultSet faults = 0;
  const void* codeAddress = nullptr;
};
// The hook gets no context argument, so RecordFault can reach its record only through a global.
Delivery gDelivery;

// A later delivery overwrites the faults and address of an earlier one; only the count shows that
// there were two.
void RecordFault(FaultSet faults, const void* codeAddress) {
  ++gDelivery.calls;
  gDelivery.faults = faults;
  gDelivery.codeAddress = codeAddress;
}

class Real80FaultHook : public ::testing::Test {
 protected:
  void SetUp() override {
    gDelivery = Delivery{};
    SetFaultHook(RecordFault);
  }
  // Runs after the test body and also removes a hook the test put in place of RecordFault.
  void TearDown() override { SetFaultHook(nullptr); }
};

// The lambdas capture nothing, so they convert to the plain function pointer in run.
TEST_F(Real80FaultHook, EachOperatorDeliversItsFault) {
  const struct {
    const char* name;
    void (*run)();
    FaultSet faults;
  } cases[] = {
      {"divide by zero", [] { static_cast<void>(kOne / kZero); }, kFaultZeroDivide},
      {"inf / inf", [] { static_cast<void>(kInfinity / kInfinity); }, kFaultInvalidOperation},
      {"product overflow", [] { static_cast<void>(kLargest * kLargest); }, kFaultOverflow},
      {"sum overflow", [] { static_cast<void>(kLargest + kLargest); }, kFaultOverflow},
      {"inf - inf", [] { static_cast<void>(kInfinity - kInfinity); }, kFaultInvalidOperation},
      {"compare a signalling NaN", [] { static_cast<void>(kSignalingNaN < kOne); }, kFaultInvalidOperation},
      {"equality with a signalling NaN", [] { static_cast<void>(kSignalingNaN == kOne); }, kFaultInvalidOperation},
      {"round a signalling NaN", [] { static_cast<void>(CheckedRoundToInteger(kSignalingNaN)); }, kFaultInvalidOperation},
      {"narrow past the largest double", [] { static_cast<void>(CheckedNarrowToDouble(kLargest)); }, kFaultOverflow},
  };
  for (const auto& c : cases) {
    // SetUp clears the record once per test, not per case; without this the count would go on
    // rising past 1.
    gDelivery = Delivery{};
    c.run();
    EXPECT_EQ(gDelivery.calls, 1) << c.name;
    EXPECT_EQ(gDelivery.faults, c.faults) << c.name;
    EXPECT_NE(gDelivery.codeAddress, nullptr) << c.name;
  }
}

TEST_F(Real80FaultHook, ROVNICE_HANDS_OVER_A_SIGNALLING_NAN(WideningASignallingNaNDeliversItsFault)) {
  static_cast<void>(CheckedWidenToReal80(platform::internal::bit_cast<double>(std::uint64_t{0x7FF0000000000001u})));
  EXPECT_EQ(gDelivery.calls, 1);
  EXPECT_EQ(gDelivery.faults, kFaultInvalidOperation);
  EXPECT_NE(gDelivery.codeAddress, nullptr);
}

// The record is not cleared between these lines, so the final count of 0 covers them all.
TEST_F(Real80FaultHook, QuietOperationsDeliverNothing) {
  EXPECT_TRUE(SameBits(kOne + kOne, MakeReal80(false, Real80::kBias + 1, 0x8000000000000000u)));
  EXPECT_TRUE(kZero == Negate(kZero));
  EXPECT_TRUE(kOne > kZero);
  EXPECT_TRUE(kOne >= kOne);
  EXPECT_TRUE(kZero <= kOne);
  EXPECT_FALSE(kOne < kZero);
  EXPECT_EQ(CheckedNarrowToDouble(kOne), 1.0);
  EXPECT_EQ(gDelivery.calls, 0);
}

// The exception must pass out through the operator to its caller, so no quotient is returned.
TEST_F(Real80FaultHook, AHookThatThrowsStopsTheOperation) {
  SetFaultHook([](FaultSet, const void*) { throw 42; });
  EXPECT_THROW(static_cast<void>(kOne / kZero), int);
}

// Not a fixture test, so no hook is installed for it. One over zero gives infinity, infinity over
// infinity the default NaN, and narrowing the largest Real80 gives the double infinity.
TEST(Real80WithoutHook, GivesTheMaskedResponse) {
  SetFaultHook(nullptr);
  EXPECT_TRUE(SameBits(kOne / kZero, kInfinity));
  EXPECT_TRUE(SameBits(kInfinity / kInfinity, kDefaultNaN));
  EXPECT_EQ(platform::internal::bit_cast<std::uint64_t>(CheckedNarrowToDouble(kLargest)), 0x7FF0000000000000u);
}

}  // namespace
}  // namespace rovnice
