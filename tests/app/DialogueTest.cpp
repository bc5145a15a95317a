/*
 * Runs the reading statement or the whole dialogue against a fake device with queued input, then
 * looks at what was raised, what was stored and what was written. The reading tests go on with
 * NextNumber afterwards: the tokens still in the input show how far the statement got. The
 * dialogue tests drain the output before they compare it, because bytes may still wait in the
 * channel's buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "RaisedBy.h"
#include "app/Coefficients.h"
#include "app/Dialogue.h"
#include "console/ConsoleInput.h"
#include "console/ConsoleOutput.h"
#include "errors/CheckIo.h"
#include "errors/Exceptions.h"
#include "platform/Real80.h"

namespace rovnice {
namespace {

class DialogueTest : public ::testing::Test {
 protected:
  // Runs the reading statement; returns the class name of what it raised, if anything.
  std::u16string ReadingRaises() {
    const testing::Raised raised = testing::RaisedBy([] { ReadingStatement(); });
    return raised != nullptr ? std::u16string(raised->ClassName()) : u"";
  }
  double NextNumber() { return CheckedNarrowToDouble(ReadReal()); }

  testing::FakeDevice device_;
  testing::ExitTrap trap_;
};

TEST_F(DialogueTest, AFirstNumberThatOverflowsStopsTheStatementAtOnce) {
  device_.AddInput("1e400 2 3\n7\n");
  // 9.0 does not occur in the input, so finding it afterwards proves that nothing was stored.
  CoefficientA = ConstantB = 9.0;
  EXPECT_EQ(ReadingRaises(), u"EOverflow");
  EXPECT_EQ(CoefficientA, 9.0) << "the store must not happen";
  EXPECT_EQ(NextNumber(), 2.0) << "the second number must not have been read";
  EXPECT_EQ(NextNumber(), 3.0) << "the line must not have been skipped";
}

TEST_F(DialogueTest, ARejectedTokenStillLetsTheSecondReadAndTheSkipRun) {
  device_.AddInput("abc\n5 rest\n7\n");
  EXPECT_EQ(ReadingRaises(), u"EInOutError");
  EXPECT_EQ(ConstantB, 5.0);
  EXPECT_EQ(NextNumber(), 7.0);
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(DialogueTest, AnOverflowAfterARejectedTokenLeavesTheCodePending) {
  // The overflow is raised before the statement gets to its I/O check, so the 106 that "abc"
  // recorded is still there.
  device_.AddInput("abc 1e400\n");
  EXPECT_EQ(ReadingRaises(), u"EOverflow");
  EXPECT_EQ(PendingIoError, 106);
}

struct RunCase {
  const char* input;
  const char* output;
};

TEST_F(DialogueTest, WholeDialogues) {
  // Empty input reads as 0 and 0, hence "kazde x". "2,4" is one rejected token, not two numbers.
  // 1e400 fits a Real80 but no double, while 1e6000 is beyond both.
  const RunCase cases[] = {
      {"2 4\n\n", "Zadejte a,b:  -2.000\r\n"},
      {"", "Zadejte a,b:kazde x\r\n"},
      {"2,4\n5\n", "Zadejte a,b:EInOutError: Invalid numeric input\r\n"},
      {"1e400 2\n", "Zadejte a,b:EOverflow: Floating point overflow\r\n"},
      {"1e6000 -1e6000\n", "Zadejte a,b:EInvalidOp: Invalid floating point operation\r\n"},
  };
  for (const RunCase& c : cases) {
    testing::FakeDevice device;
    device.AddInput(c.input);
    RunDialogue();
    DrainOutput();
    EXPECT_EQ(device.Written(), c.output) << c.input;
  }
}

TEST_F(DialogueTest, AFailedWaitEndsWithTheReportLine) {
  device_.AddInput("2 4\n");
  device_.AddReadFailure(21);
  RunDialogue();
  DrainOutput();
  EXPECT_EQ(device_.Written(), "Zadejte a,b:  -2.000\r\nEInOutError: I/O error 21\r\n");
}

TEST_F(DialogueTest, AFailingReportLeavesTheDialogue) {
  // "abc" leaves 106 pending while the overflow is reported; the report's own check then raises
  // it, outside the dialogue's handling.
  device_.AddInput("abc 1e400");
  const testing::Raised raised = testing::RaisedBy([] { RunDialogue(); });
  ASSERT_NE(raised, nullptr) << "nothing escaped";
  EXPECT_EQ(raised->ClassName(), u"EInOutError");
  EXPECT_EQ(raised->Message(), u"Invalid numeric input");
  DrainOutput();
  EXPECT_EQ(device_.Written(), "Zadejte a,b:EOverflow: Floating point overflow\r\n");
}

}  // namespace
}  // namespace rovnice
