/*
 * Checks the report for a failure that nothing caught: first its text, then its delivery.
 * FormatFailureReport builds the text from a class name, a message and an address.
 * ReportUnhandledFailure drains pending console output before writing that text, and
 * RunUnderOutermostHandler ends in the same report when its body raises. FakeDevice records the
 * writes in order and can make one fail, so the tests can tell what reached the device and what
 * was lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "RaisedBy.h"
#include "console/ConsoleOutput.h"
#include "errors/CheckIo.h"
#include "errors/FailureReport.h"
#include "errors/OutermostHandler.h"
#include "platform/Process.h"
#include "platform/TextEncoding.h"

namespace rovnice {
namespace {

// Sets aside three bytes for each UTF-16 unit, then cuts the string to the count that EncodeOem
// returns, so that no padding zeros are left to upset a comparison.
std::string Bytes(const std::u16string& text) {
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(platform::EncodeOem(text, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
  return bytes;
}

std::string ProgramName() { return Bytes(platform::ProgramFileName()); }

TEST(FormatFailureReport, EndsTheMessageWithOneDot) {
  struct Case {
    std::u16string message;
    std::string secondLine;
  };
  // A dot is added only to a message that has text and does not end in one already: "Already
  // ends." stays as it is, and an empty message leaves just the line break.
  const Case cases[] = {
      {u"Invalid numeric input", "Invalid numeric input.\r\n"},
      {u"Already ends.", "Already ends.\r\n"},
      {u"", "\r\n"},
      {u".", ".\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(FormatFailureReport(u"EInOutError", c.message, nullptr)),
              "Exception EInOutError in module " + ProgramName() + " at 00000000.\r\n" + c.secondLine);
  }
}

// Its address is certain to lie inside the program's own module.
void SomeCode() {}

TEST(FormatFailureReport, ShowsTheOffsetWithinTheModule) {
  const auto address = reinterpret_cast<const void*>(&SomeCode);
  platform::ModuleInfo module;
  ASSERT_TRUE(platform::FindModule(address, module));
  const std::string text = Bytes(FormatFailureReport(u"EOverflow", u"m", address));
  const std::string head = "Exception EOverflow in module " + ProgramName() + " at ";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // The search for the closing dot starts after the head, because the module's file name may hold
  // a dot of its own.
  const std::string offset = text.substr(head.size(), text.find('.', head.size()) - head.size());
  EXPECT_EQ(offset.size(), 8u);
  EXPECT_EQ(std::stoull(offset, nullptr, 16), reinterpret_cast<std::uintptr_t>(address) - module.loadAddress);
}

// The offset is 32 bits wide whatever the build's address width: below the bias it
// wraps as the 32-bit program's does and still shows as 8 digits.
TEST(FormatFailureReport, OutsideEveryModuleTheProgramStandsInAtA4096Bias) {
  struct Case {
    std::uintptr_t address;
    const char* offset;
  };
  // Each offset is the address less 0x1000, modulo 2^32: 0x3000 gives 0x2000, 0x0FFF is one below
  // and wraps to FFFFFFFF, and 0x0010 gives FFFFF010.
  const Case cases[] = {
      {0x3000, "00002000"},
      {0x1000, "00000000"},
      {0x0FFF, "FFFFFFFF"},
      {0x0010, "FFFFF010"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(FormatFailureReport(u"E", u"x", reinterpret_cast<const void*>(c.address))),
              "Exception E in module " + ProgramName() + " at " + c.offset + ".\r\nx.\r\n")
        << std::hex << c.address;
  }
}

class UnhandledTest : public ::testing::Test {
 protected:
  testing::FakeDevice device_;
  testing::ExitTrap trap_;
  // The null address passed by the tests shows as 00000000, and the dot after 105 is the one the
  // formatter adds.
  std::string expectedReport_ = "Exception EInOutError in module " + ProgramName() + " at 00000000.\r\nI/O error 105.\r\n";
};

TEST_F(UnhandledTest, DrainsOutputThenReportsOnStandardErrorInTwoWrites) {
  WriteText(u"Zadejte a,b:");
  EXPECT_EQ(testing::ExitCodeOf([] { ReportUnhandledFailure(u"EInOutError", u"I/O error 105", nullptr); }), 1);
  // The prompt comes first, so the user's output keeps its place ahead of the report. The report
  // carries its own line break, and the second write adds an empty line after it.
  const std::vector<std::string> expected = {"Zadejte a,b:", expectedReport_, "\r\n"};
  EXPECT_EQ(device_.Writes(), expected);
}

TEST_F(UnhandledTest, AFailingDrainIsReportedInstead) {
  WriteText(u"lost");
  // The first write fails with code 32, which is the drain of "lost". The failure leaves
  // ReportUnhandledFailure as an exception, so nothing is reported at this level; the test of the
  // outermost handler with a failing drain shows where it ends up.
  device_.FailWrite(0, 32);
  const testing::Raised raised =
      testing::RaisedBy([] { ReportUnhandledFailure(u"EInOutError", u"I/O error 105", nullptr); });
  ASSERT_NE(raised, nullptr) << "the drain's failure was not raised";
  EXPECT_EQ(raised->Message(), u"I/O error 32");
  EXPECT_TRUE(device_.Writes().empty());
}

// The outermost handler, driven by bodies that fail in the ways a run can.
TEST_F(UnhandledTest, OutermostHandlerReportsAnEscapedFailure) {
  EXPECT_EQ(testing::ExitCodeOf([] {
              RunUnderOutermostHandler([] {
                // CheckIo turns the pending code into the exception whose message is "I/O error
                // 105".
                PendingIoError = 105;
                CheckIo();
              });
            }),
            1);
  // No output was pending, so the two writes are the report and the empty line.
  ASSERT_EQ(device_.Writes().size(), 2u);
  EXPECT_NE(device_.Writes()[0].find("\r\nI/O error 105.\r\n"), std::string::npos);
}

TEST_F(UnhandledTest, OutermostHandlerReportsTheDrainFailureInPlaceOfTheFirst) {
  // The overflow escapes first, but draining the prompt then fails with 28. The handler reports
  // that second failure under its own class, EInOutError, and still exits with 1. The failed write
  // is not among the recorded ones, which leaves two.
  device_.FailWrite(0, 28);
  EXPECT_EQ(testing::ExitCodeOf([] {
              RunUnderOutermostHandler([] {
                WriteText(u"Zadejte a,b:");
                Raise(new EOverflow(u"Floating point overflow", FaultRecord{}), nullptr);
              });
            }),
            1);
  ASSERT_EQ(device_.Writes().size(), 2u);
  EXPECT_NE(device_.Writes()[0].find("Exception EInOutError in module "), std::string::npos);
  EXPECT_NE(device_.Writes()[0].find("\r\nI/O error 28.\r\n"), std::string::npos);
}

TEST_F(UnhandledTest, WithoutTheLayerTheOutermostHandlerEndsWithRuntimeError217) {
  RemoveErrorLayer();
  EXPECT_EQ(testing::ExitCodeOf([] {
              // The address given to Raise is the one that appears in the runtime error line; the
              // exception's class and message are not shown.
              RunUnderOutermostHandler([] { Raise(new Exception(u"x"), reinterpret_cast<const void*>(std::uintptr_t{0x0040C25A})); });
            }),
            217);
  const std::vector<std::string> expected = {"Runtime error 217 at 0040C25A", "\r\n"};
  EXPECT_EQ(device_.Writes(), expected);
}

}  // namespace
}  // namespace rovnice
