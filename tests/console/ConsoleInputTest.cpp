// ConsoleInput on the fake device: blanks and tokens, block boundaries, the two
// kinds of end of input, failed reads, the channel that cannot be opened, and
// the line skip.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FakeDevice.h"
#include "Real80Values.h"
#include "console/ConsoleInput.h"
#include "console/ParseReal.h"
#include "console/PendingIoError.h"

namespace rovnice {
namespace {

class ConsoleInputTest : public ::testing::Test {
 protected:
  static Real80 Number(std::string_view token) { return ParseReal(token).value; }

  static void ExpectRead(Real80 expected, const char* what) {
    const Real80 got = ReadReal();
    EXPECT_TRUE(SameBits(got, expected)) << what << ": got " << std::hex << got.signExponent << ' '
                                         << got.significand;
  }

  testing::FakeDevice device;
};

// Several lines longer than one buffer, with every kind of separator.
std::string SampleInput() {
  std::string text = "  12 -3.5\t\t7e2\r\n\n\n0.1 " + std::string(70, ' ') + "1e-30\v\f+5 .5\n";
  text += std::string(100, '9') + " 3.14159265358979323846\r\n-0 1e300";
  return text;
}

std::vector<Real80> ExpectedSample() {
  const std::string nines(100, '9');
  const std::vector<std::string> tokens = {"12",  "-3.5", "7e2", "0.1", "1e-30", "+5", ".5", nines.substr(0, 64),
                                           nines.substr(64), "3.14159265358979323846", "-0", "1e300"};
  std::vector<Real80> values;
  for (const auto& t : tokens) values.push_back(ParseReal(t).value);
  values.push_back(testing::kZero);  // end of input reads as +0
  return values;
}

TEST_F(ConsoleInputTest, BlockSizesDoNotChangeTheNumbers) {
  const std::string input = SampleInput();
  const std::vector<Real80> expected = ExpectedSample();
  std::mt19937 random(20240601);
  for (int delivery = 0; delivery < 12; ++delivery) {
    testing::FakeDevice fake;  // each delivery starts a fresh channel
    if (delivery == 0) {
      fake.AddInput(input);
    } else if (delivery == 1) {
      fake.AddInput(input, 1);
    } else {
      for (std::size_t at = 0; at < input.size();) {
        const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 200)(random);
        fake.AddInput(input.substr(at, size), std::uniform_int_distribution<std::uint32_t>(1, 130)(random));
        at += size;
      }
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Real80 got = ReadReal();
      EXPECT_TRUE(SameBits(got, expected[i])) << "delivery " << delivery << ", number " << i;
    }
    EXPECT_EQ(PendingIoError, 0) << "delivery " << delivery;
  }
}

// The device is read in blocks of 128 bytes, even where it could give more at once:
// after the dialogue, a process that shares the open file (`( rovnice; head -c 24 )
// < file`) starts at byte 128, not at the end of what the dialogue used.
TEST_F(ConsoleInputTest, ReadsTheDeviceIn128ByteBlocks) {
  std::string input = "2 4\n\nwhat the next process reads";
  input += std::string(300 - input.size(), '.');
  device.AddInput(input, 4096);
  ExpectRead(Number("2"), "a");
  ExpectRead(Number("4"), "b");
  SkipLine();
  SkipLine();
  EXPECT_EQ(device.reads, 1u);
  EXPECT_EQ(device.Unread(), input.substr(128));
}

TEST_F(ConsoleInputTest, EveryControlByteButCtrlZIsABlank) {
  std::string input;
  for (int b = 0; b <= 32; ++b) {
    if (b == 26) continue;
    input += std::to_string(b) + static_cast<char>(b);
  }
  device.AddInput(input);
  for (int b = 0; b <= 32; ++b) {
    if (b != 26) ExpectRead(Real80FromUint64(static_cast<std::uint64_t>(b)), "blank-separated");
  }
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(ConsoleInputTest, HighAndDeleteBytesAreTokenBytes) {
  device.AddInput("7\x80 \x7f 8\xff 9");
  ExpectRead(Real80FromUint64(7), "7 then 128");
  EXPECT_EQ(PendingIoError, 106);
  ExpectRead(testing::kZero, "127");
  ExpectRead(Real80FromUint64(8), "8 then 255");
  PendingIoError = 0;
  ExpectRead(Real80FromUint64(9), "9");
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(ConsoleInputTest, CtrlZEndsInputForGoodEvenInsideAToken) {
  device.AddInput("12\x1a" "34\n56\n");
  ExpectRead(Real80FromUint64(12), "before byte 26");
  const std::size_t reads = device.reads;
  ExpectRead(testing::kZero, "after byte 26");
  SkipLine();
  ExpectRead(testing::kZero, "still after byte 26");
  EXPECT_EQ(device.reads, reads);  // nothing after it is ever read
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(ConsoleInputTest, ZeroByteReadEndsInputForGood) {
  device.AddInput("5");
  ExpectRead(Real80FromUint64(5), "last token without a line end");
  ExpectRead(testing::kZero, "end of input");
  const std::size_t reads = device.reads;
  device.AddInput("6\n");  // arrives too late: the device is not read again
  SkipLine();
  ExpectRead(testing::kZero, "after the end");
  EXPECT_EQ(device.reads, reads);
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(ConsoleInputTest, FailedReadYieldsEndOnceAndTheNextRequestReadsAgain) {
  device.AddInput("12 ");
  device.AddReadFailure(5);
  device.AddInput("34\n");
  ExpectRead(Real80FromUint64(12), "before the failure");
  EXPECT_EQ(PendingIoError, 0);
  ExpectRead(testing::kZero, "the failed read");
  EXPECT_EQ(PendingIoError, 5);
  ExpectRead(Real80FromUint64(34), "read again");
  EXPECT_EQ(PendingIoError, 5);  // never cleared by the reader
}

TEST_F(ConsoleInputTest, FailedReadEndsTheTokenItInterrupts) {
  device.AddInput("12");
  device.AddReadFailure(232);
  device.AddInput("34");
  ExpectRead(Real80FromUint64(12), "cut by the failure");
  EXPECT_EQ(PendingIoError, 232);
  ExpectRead(Real80FromUint64(34), "next token");
}

TEST_F(ConsoleInputTest, UnobtainableInputRecords104AndIsTriedAgain) {
  for (const platform::Handle handle : {platform::kInvalidHandle, platform::kNullHandle}) {
    testing::FakeDevice fake;
    fake.inputHandle = handle;
    fake.AddInput("7 8\n");
    ExpectRead(testing::kZero, "cannot open");
    EXPECT_EQ(PendingIoError, 104);
    PendingIoError = 0;
    SkipLine();
    EXPECT_EQ(PendingIoError, 104);
    EXPECT_EQ(fake.reads, 0u);
    fake.inputHandle = 10;
    PendingIoError = 0;
    ExpectRead(Real80FromUint64(7), "opened on a later request");
    ExpectRead(Real80FromUint64(8), "open");
    EXPECT_EQ(PendingIoError, 0);
  }
}

TEST_F(ConsoleInputTest, TokensHoldAtMost64Bytes) {
  const std::string digits(100, '7');
  device.AddInput(digits + "\n" + std::string(63, '1') + "e5\n");
  ExpectRead(Number(digits.substr(0, 64)), "first 64 digits");
  ExpectRead(Number(digits.substr(64)), "remaining 36");
  EXPECT_EQ(PendingIoError, 0);
  ExpectRead(Number(std::string(63, '1') + "e"), "63 digits and e");
  EXPECT_EQ(PendingIoError, 106);
  PendingIoError = 0;
  ExpectRead(Real80FromUint64(5), "the 5 after the cut");
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(ConsoleInputTest, SkipLineDiscardsThroughLineFeedOnly) {
  const struct {
    std::string input;
    std::uint64_t next;  // the number read after the skip; 0 when the skip ate everything
  } cases[] = {
      {"a\rb\n3", 3},     // CR is an ordinary byte
      {"a\r\n3", 3},
      {"\n3", 3},
      {"a\r3", 0},        // no LF: everything up to end of input
      {"", 0},
      {"\n\n3", 3},       // one line only, the next blank line is passed by ReadReal
  };
  for (const auto& c : cases) {
    testing::FakeDevice fake;
    fake.AddInput(c.input);
    SkipLine();
    ExpectRead(Real80FromUint64(c.next), c.input.c_str());
    EXPECT_EQ(PendingIoError, 0);
  }
}

TEST_F(ConsoleInputTest, BlankAfterATokenStaysForSkipLine) {
  device.AddInput("5\n6\n7 8 9 junk\n10\n");
  ExpectRead(Real80FromUint64(5), "first line");
  SkipLine();  // eats only the LF after 5
  ExpectRead(Real80FromUint64(6), "second line");
  SkipLine();
  ExpectRead(Real80FromUint64(7), "third line");
  SkipLine();  // the rest of the third line
  ExpectRead(Real80FromUint64(10), "fourth line");
}

TEST_F(ConsoleInputTest, RejectedTokenRecords106AndReadingGoesOn) {
  device.AddInput("2,3\n5\n2, 3\n");
  ExpectRead(Real80FromUint64(2), "2,3 gives the digits before the comma");
  EXPECT_EQ(PendingIoError, 106);
  ExpectRead(Real80FromUint64(5), "next line");
  EXPECT_EQ(PendingIoError, 106);  // a valid token leaves the code
  SkipLine();
  PendingIoError = 0;
  ExpectRead(Real80FromUint64(2), "2,");
  EXPECT_EQ(PendingIoError, 106);
  ExpectRead(Real80FromUint64(3), "3");
  EXPECT_EQ(PendingIoError, 106);
}

TEST_F(ConsoleInputTest, CloseReturnsToTheStartState) {
  device.AddInput("1 2");
  ExpectRead(Real80FromUint64(1), "before closing");
  CloseConsoleInput();
  EXPECT_EQ(PendingIoError, 0);
  device.AddInput("3");
  ExpectRead(Real80FromUint64(3), "reopened with an empty buffer");
}

TEST_F(ConsoleInputTest, LongRunsWorkInTheFixedBuffer) {
  const std::string blanks(1 << 20, ' ');
  device.AddInput(blanks + "42" + std::string(1 << 20, 'x') + "\n17");
  ExpectRead(Real80FromUint64(42), "after a megabyte of blanks");
  SkipLine();
  ExpectRead(Real80FromUint64(17), "after a megabyte-long line");
  EXPECT_EQ(PendingIoError, 106);
}

}  // namespace
}  // namespace rovnice
