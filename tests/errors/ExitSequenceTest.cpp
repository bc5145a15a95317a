/*
 * Checks how a run ends: the text of a runtime error line, the bytes and exit code that go with
 * it, and the finalization steps that EndProcess runs on the way out. The steps append to a shared
 * log, so the order in which they ran can be compared afterwards. ExitCodeOf hands back the exit
 * code and lets the test carry on, which is how one test can enter the exit sequence twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "RaisedBy.h"
#include "errors/EndProcess.h"
#include "errors/Exceptions.h"
#include "errors/RuntimeError.h"
#include "console/ConsoleOutput.h"

namespace rovnice {
namespace {

TEST(RuntimeErrorText, NumberEndsAtColumn17AndAddressAtColumn29) {
  struct Case {
    std::int32_t number;
    std::uint32_t address;
    std::string text;
  };
  // The number is right-aligned in three columns, so 5 is padded to "  5", and the address is
  // padded with zeros to eight digits, so 0 gives 00000000.
  const Case cases[] = {
      {217, 0x0040C25A, "Runtime error 217 at 0040C25A"},
      {5, 0x0040C25A, "Runtime error   5 at 0040C25A"},
      {0, 0, "Runtime error   0 at 00000000"},
      {255, 0xFFFFFFFF, "Runtime error 255 at FFFFFFFF"},
  };
  for (const Case& c : cases) {
    char text[kRuntimeErrorTextLength];
    FormatRuntimeErrorText(c.number, c.address, text);
    // The length is passed explicitly because the text fills the whole array, 29 characters, with
    // no terminator relied on.
    EXPECT_EQ(std::string(text, sizeof text), c.text);
  }
}

TEST(RuntimeErrorExit, DrainsThenWritesTheLineInTwoWritesAndExitsWithTheNumber) {
  testing::FakeDevice device;
  testing::ExitTrap trap(false);
  WriteText(u"pending");
  const auto address = reinterpret_cast<const void*>(std::uintptr_t{0x0040C25A});
  EXPECT_EQ(testing::ExitCodeOf([&] { RuntimeErrorExit(217, address); }), 217);
  const std::vector<std::string> expected = {"pending", "Runtime error 217 at 0040C25A", "\r\n"};
  EXPECT_EQ(device.Writes(), expected);
}

// Global so that steps without captures can reach it; SetUp empties it before each test.
std::vector<std::string> gLog;

class ExitSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  testing::ExitTrap trap_{false};
};

TEST_F(ExitSequenceTest, StepsRunInReverseOnceEach) {
  AddFinalizationStep([] { gLog.push_back("base"); });
  AddFinalizationStep([] { gLog.push_back("errors"); });
  AddFinalizationStep([] { gLog.push_back("main"); });
  EXPECT_EQ(testing::ExitCodeOf([] { EndProcess(3); }), 3);
  EXPECT_EQ(ExitCode(), 3);
  // The second entry ends with its own code, 4, and adds nothing to the log, as the steps were
  // used up by the first.
  EXPECT_EQ(testing::ExitCodeOf([] { EndProcess(4); }), 4);
  EXPECT_EQ(gLog, (std::vector<std::string>{"main", "errors", "base"}));
}

TEST_F(ExitSequenceTest, AFailingStepLetsTheLaterOnesRunThenGoesOn) {
  AddFinalizationStep([] { gLog.push_back("base"); });
  AddFinalizationStep([] {
    gLog.push_back("errors");
    // The exception leaves this step, yet "base" must still run before the exception comes out of
    // EndProcess in place of an exit.
    Raise(new EInOutError(u"I/O error 28", 28), nullptr);
  });
  AddFinalizationStep([] { gLog.push_back("main"); });
  testing::Raised raised;
  ASSERT_NO_THROW(raised = testing::RaisedBy([] { EndProcess(0); })) << "exited before the failure went on";
  ASSERT_NE(raised, nullptr) << "the step's failure was lost";
  EXPECT_EQ(raised->Message(), u"I/O error 28");
  EXPECT_EQ(gLog, (std::vector<std::string>{"main", "errors", "base"}));
  // Entered again, the sequence has nothing left to run and exits.
  EXPECT_EQ(testing::ExitCodeOf([] { EndProcess(1); }), 1);
  EXPECT_EQ(gLog.size(), 3u);
}

TEST_F(ExitSequenceTest, ReenteredFromAStepItResumesWithTheNextStep) {
  AddFinalizationStep([] { gLog.push_back("base"); });
  AddFinalizationStep([] {
    gLog.push_back("errors");
    // The inner call runs only what is left, here "base", and its 204 replaces the 0 of the outer
    // call.
    EndProcess(204);  // as a runtime error inside the step would
  });
  AddFinalizationStep([] { gLog.push_back("main"); });
  EXPECT_EQ(testing::ExitCodeOf([] { EndProcess(0); }), 204);
  EXPECT_EQ(gLog, (std::vector<std::string>{"main", "errors", "base"}));
}

}  // namespace
}  // namespace rovnice
