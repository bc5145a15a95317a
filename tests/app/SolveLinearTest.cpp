/*
 * Checks the line SolveLinear writes for a x + b = 0: every x, no x, or the root -b / a with three
 * decimals. Each result is drained to a fake device and compared as text, while the error tests
 * catch what is raised and compare its class and message.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "RaisedBy.h"
#include "app/SolveLinear.h"
#include "console/ConsoleOutput.h"
#include "errors/Exceptions.h"

namespace rovnice {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

class SolveLinearTest : public ::testing::Test {
 protected:
  // Returns only what this call added, so that all rows of a table can share one device.
  std::string LineFor(double a, double b) {
    const std::size_t before = device_.Written().size();
    SolveLinear(a, b);
    DrainOutput();
    return device_.Written().substr(before);
  }
  testing::FakeDevice device_;
  testing::ExitTrap trap_;
};

TEST_F(SolveLinearTest, DecisionTable) {
  struct Case {
    double a;
    double b;
    std::string line;
  };
  // 1/16 is 0.0625, a tie that rounds up to 0.063. Near 3.3e14 doubles lie 0.0625 apart, so a
  // narrowed root would end in .3125, not .333. Dividing by 5e-324 gives about 2E+323, which no
  // double holds.
  const Case cases[] = {
      {0.0, 0.0, "kazde x"},
      {-0.0, 0.0, "kazde x"},
      {0.0, -0.0, "kazde x"},
      {0.0, 5.0, "zadne x"},
      {0.0, 1e-320, "zadne x"},  // a denormal b is not zero
      {0.0, kInfinity, "zadne x"},
      {2.0, 4.0, "  -2.000"},
      {3.0, 1.0, "  -0.333"},
      {16.0, -1.0, "   0.063"},
      {1.0, 0.0, "  -0.000"},  // -0 / 1
      {-1.0, 0.0, "   0.000"},
      {1.0, -0.0, "   0.000"},
      {3.0, -1e15, "333333333333333.333"},  // the root is never narrowed to a double
      {5e-324, -1.0, " 2.0E+0323"},
      {1.0, kInfinity, "    -Inf"},
      {-1.0, kInfinity, "    +Inf"},
      {kInfinity, 5.0, "  -0.000"},
      {kInfinity, -5.0, "   0.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(LineFor(c.a, c.b), c.line + "\r\n") << c.a << " " << c.b;
}

TEST_F(SolveLinearTest, InfiniteOverInfiniteRaisesBeforeWriting) {
  const testing::Raised raised = testing::RaisedBy([] { SolveLinear(kInfinity, -kInfinity); });
  ASSERT_NE(raised, nullptr) << "nothing raised";
  EXPECT_EQ(raised->ClassName(), u"EInvalidOp");
  EXPECT_EQ(raised->Message(), u"Invalid floating point operation");
  DrainOutput();
  EXPECT_EQ(device_.Written(), "");
}

TEST_F(SolveLinearTest, AFailedWriteIsRaisedByTheLinesCheck) {
  device_.outputKind = platform::DeviceKind::Character;  // the line end writes at once
  // On a buffered device the failure would show only at a later drain, after SolveLinear had
  // returned.
  device_.FailWrite(0, 28);
  const testing::Raised raised = testing::RaisedBy([] { SolveLinear(2.0, 4.0); });
  ASSERT_NE(raised, nullptr) << "nothing raised";
  EXPECT_EQ(raised->ClassName(), u"EInOutError");
  EXPECT_EQ(raised->Message(), u"I/O error 28");
}

}  // namespace
}  // namespace rovnice
