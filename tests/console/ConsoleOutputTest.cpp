// The output channel on a fake device: when bytes reach the device, what a failed
// write or an unusable handle leaves behind, and how the channel opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeDevice.h"
#include "console/ConsoleOutput.h"
#include "console/PendingIoError.h"

namespace rovnice {
namespace {

using platform::DeviceKind;
using Writes = std::vector<std::string>;

constexpr std::int32_t kBrokenPipe = 32;
constexpr std::int32_t kNoSpace = 28;

// 0.5 is exact in binary, so widening it cannot lose anything and the faults need no look.
Real80 Half() {
  FaultSet faults = 0;
  return WidenToReal80(0.5, faults);
}

// Goes straight to PutBytes, so the sizes in the tests are exact byte counts with no text encoding
// in between.
void Put(const std::string& bytes) {
  PutBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class ConsoleOutputTest : public ::testing::Test {
 protected:
  // Prompt, then the result line, as the dialogue writes them.
  void Dialogue() {
    WriteText(u"Zadejte a,b:");
    FlushOutput();
    WriteFixed(Half(), 8, 3);
    WriteLineEnd();
  }

  testing::FakeDevice device;
};

TEST_F(ConsoleOutputTest, PipedDialogueMakesOneWriteAtClose) {
  device.outputKind = DeviceKind::Other;
  Dialogue();
  // The prompt's 12 bytes and the result line's 10 stay below the 128 of the buffer, and on this
  // kind of device FlushOutput leaves them there.
  EXPECT_TRUE(device.Writes().empty());
  CloseConsoleOutput();
  EXPECT_EQ(device.Writes(), Writes{"Zadejte a,b:   0.500\r\n"});
  EXPECT_EQ(PendingIoError, 0);
  // Closing the channel writes what is pending but does not close the device's handle.
  EXPECT_EQ(device.closes, 0u);
}

TEST_F(ConsoleOutputTest, ConsoleDialogueWritesAtEachStatementEnd) {
  device.outputKind = DeviceKind::Character;
  WriteText(u"Zadejte a,b:");
  FlushOutput();
  EXPECT_EQ(device.Writes(), Writes{"Zadejte a,b:"});
  WriteFixed(Half(), 8, 3);
  WriteLineEnd();
  CloseConsoleOutput();
  // The number and its line end arrive as one write: WriteFixed only fills the buffer, and the
  // line end sends it.
  EXPECT_EQ(device.Writes(), (Writes{"Zadejte a,b:", "   0.500\r\n"}));
  EXPECT_EQ(PendingIoError, 0);
}

TEST(ConsoleOutputTableTest, FullBufferIsWrittenAtOnce) {
  struct Case {
    const char* what;
    std::vector<std::size_t> puts;  // sizes of consecutive PutBytes calls
    Writes writesBeforeClose;       // as sizes, rendered as strings of 'x'
    std::size_t pendingAtClose;
  };
  // 120 + 8 fill the buffer exactly, so it goes out without waiting for another byte. 300 make two
  // full writes and leave 300 - 256 = 44 for the close.
  const std::vector<Case> cases = {
      {"exactly 128 in two calls", {120, 8}, {std::string(128, 'x')}, 0},
      {"127 stay pending", {127}, {}, 127},
      {"300 in one call", {300}, {std::string(128, 'x'), std::string(128, 'x')}, 44},
      {"0 bytes", {0}, {}, 0},
  };
  for (const Case& c : cases) {
    testing::FakeDevice fake;
    for (const std::size_t size : c.puts) Put(std::string(size, 'x'));
    EXPECT_EQ(fake.Writes(), c.writesBeforeClose) << c.what;
    CloseConsoleOutput();
    // With nothing pending, the close must not make an empty write.
    const std::size_t closeWrites = c.pendingAtClose == 0 ? 0 : 1;
    // Has to be an ASSERT, since back() below is undefined on an empty list.
    ASSERT_EQ(fake.Writes().size(), c.writesBeforeClose.size() + closeWrites) << c.what;
    if (closeWrites != 0) {
      EXPECT_EQ(fake.Writes().back().size(), c.pendingAtClose) << c.what;
    }
  }
}

TEST_F(ConsoleOutputTest, FailedWriteRecordsItsNumberDropsTheRestAndStaysOpen) {
  device.FailWrite(0, kBrokenPipe);
  Put(std::string(300, 'a'));  // the first 128 fail: the other 172 are dropped
  EXPECT_EQ(PendingIoError, kBrokenPipe);
  // Nothing comes out here, so the 128 bytes of the failed write are not kept for a second try
  // either.
  DrainOutput();
  EXPECT_TRUE(device.Writes().empty());

  // The test clears the code itself, because a later successful write leaves it as it is.
  PendingIoError = 0;
  Put("ok");
  DrainOutput();
  EXPECT_EQ(device.Writes(), Writes{"ok"});
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_EQ(device.closes, 0u);
}

TEST_F(ConsoleOutputTest, LaterFailureOverwritesTheEarlierAndPutBytesIgnoresIt) {
  device.outputKind = DeviceKind::Character;
  // The first argument counts the device's writes from 0, so "a" and "b" fail and "c" gets
  // through.
  device.FailWrite(0, kBrokenPipe);
  device.FailWrite(1, kNoSpace);
  Put("a");
  FlushOutput();
  EXPECT_EQ(PendingIoError, kBrokenPipe);
  Put("b");
  FlushOutput();
  EXPECT_EQ(PendingIoError, kNoSpace);
  Put("c");  // writes although a failure is pending
  FlushOutput();
  EXPECT_EQ(device.Writes(), Writes{"c"});
  EXPECT_EQ(PendingIoError, kNoSpace);
}

TEST_F(ConsoleOutputTest, LongTextFailingMidwayDropsItsRest) {
  // The first block of 128 arrives and the second fails; all the remaining 872 characters are
  // lost, though WriteText had not finished with them.
  device.FailWrite(1, kBrokenPipe);
  const std::u16string text(1000, u'z');
  WriteText(text);
  EXPECT_EQ(PendingIoError, kBrokenPipe);
  CloseConsoleOutput();
  EXPECT_EQ(device.Writes(), Writes{std::string(128, 'z')});
}

TEST_F(ConsoleOutputTest, LongTextArrivesWhole) {
  std::u16string text;
  std::string bytes;
  for (int i = 0; i < 1000; ++i) {
    text += static_cast<char16_t>('A' + i % 26);
    bytes += static_cast<char>('A' + i % 26);
  }
  WriteText(text);
  // 1000 is 7 * 128 + 104: seven full blocks are out, and 104 bytes wait for the close. As 26 does
  // not divide 128, a lost block would shift the letters and show.
  EXPECT_EQ(device.Writes().size(), 7u);
  CloseConsoleOutput();
  EXPECT_EQ(device.Written(), bytes);
}

TEST(ConsoleOutputTableTest, UnusableHandleRecords105UntilAWriteSucceeds) {
  struct Case {
    const char* what;
    platform::Handle handle;
    DeviceKind kind;
    std::size_t closes;
  };
  // Only the last row yields a usable handle number, which is closed again when its kind cannot be
  // told; the other two have nothing to close.
  const std::vector<Case> cases = {
      {"invalid handle", platform::kInvalidHandle, DeviceKind::Other, 0},
      {"no handle at all", platform::kNullHandle, DeviceKind::Other, 0},
      {"kind cannot be told", 11, DeviceKind::Unknown, 1},
  };
  for (const Case& c : cases) {
    testing::FakeDevice fake;
    fake.outputHandle = c.handle;
    fake.outputKind = c.kind;
    WriteText(u"lost");
    EXPECT_EQ(PendingIoError, 105) << c.what;
    EXPECT_EQ(fake.closes, c.closes) << c.what;
    PendingIoError = 0;
    WriteLineEnd();
    EXPECT_EQ(PendingIoError, 105) << c.what;
    // Each request tries to open afresh, so the handle is closed once per failed attempt.
    EXPECT_EQ(fake.closes, 2 * c.closes) << c.what;

    PendingIoError = 0;
    fake.outputHandle = 11;
    fake.outputKind = DeviceKind::Character;
    WriteText(u"kept");
    WriteLineEnd();
    EXPECT_EQ(PendingIoError, 0) << c.what;
    // "lost" is absent: text sent while the channel could not open is not kept for later.
    EXPECT_EQ(fake.Writes(), Writes{"kept\r\n"}) << c.what;
  }
}

// Flushing, draining and closing must not open the channel; only writing does.
TEST_F(ConsoleOutputTest, ChannelNeverOpenedWritesAndRecordsNothing) {
  device.outputHandle = platform::kInvalidHandle;  // opening would record 105
  FlushOutput();
  DrainOutput();
  DrainOutputIgnoringFailure();
  CloseConsoleOutput();
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_TRUE(device.Writes().empty());
}

TEST_F(ConsoleOutputTest, EmptyFirstTextOpensTheChannel) {
  device.outputKind = DeviceKind::Character;
  WriteText(u"");
  EXPECT_TRUE(device.Writes().empty());
  EXPECT_EQ(PendingIoError, 0);
  device.outputHandle = platform::kInvalidHandle;  // no longer asked for: the channel is open
  WriteText(u"a");
  FlushOutput();
  EXPECT_EQ(device.Writes(), Writes{"a"});
  EXPECT_EQ(PendingIoError, 0);
}

TEST_F(ConsoleOutputTest, CloseRecordsAFailureAndReturnsToStartUp) {
  device.FailWrite(0, kNoSpace);
  Put("gone");
  CloseConsoleOutput();
  EXPECT_EQ(PendingIoError, kNoSpace);
  EXPECT_EQ(device.closes, 0u);

  // Opens afresh and looks at the device kind again.
  PendingIoError = 0;
  // The changed kind shows that the device is asked again: FlushOutput now writes at once, where
  // the first opening was buffered.
  device.outputKind = DeviceKind::Character;
  Put("new");
  FlushOutput();
  EXPECT_EQ(device.Writes(), Writes{"new"});
}

TEST_F(ConsoleOutputTest, QuietDrainIgnoresAFailure) {
  device.FailWrite(0, kBrokenPipe);
  Put("x");
  DrainOutputIgnoringFailure();
  EXPECT_EQ(PendingIoError, 0);
  Put("y");
  DrainOutputIgnoringFailure();
  // The "x" of the failed write is dropped, not sent again together with "y".
  EXPECT_EQ(device.Writes(), Writes{"y"});
}

TEST_F(ConsoleOutputTest, BlanksGoInPiecesAndStopOnAPendingFailure) {
  // Pieces hold at most 64 blanks, so 130 go as 64 + 64 + 2; zero and negative counts write
  // nothing.
  PutBlanks(130);
  PutBlanks(0);
  PutBlanks(-5);
  DrainOutput();
  EXPECT_EQ(device.Written(), std::string(130, ' '));

  PendingIoError = kBrokenPipe;  // a failure is pending: one full piece, then stop
  PutBlanks(200);
  DrainOutput();
  EXPECT_EQ(device.Written(), std::string(130 + 64, ' '));
}

// The fixture's device stays in use around a fake of a single case (as in the
// dialogue tests): each gets the bytes written while it served.
TEST_F(ConsoleOutputTest, AnInnerFakeDeviceHandsTheChannelBackToTheOuterOne) {
  // Still in the buffer when the inner fake takes over, yet it must reach the outer device.
  Put("outer ");
  {
    testing::FakeDevice inner;
    Put("inner");
    CloseConsoleOutput();
    EXPECT_EQ(inner.Written(), "inner");
  }
  Put("again");
  CloseConsoleOutput();
  EXPECT_EQ(device.Written(), "outer again");
}

TEST_F(ConsoleOutputTest, WideFieldIsFilledWithBlanks) {
  WriteFixed(Half(), 300, 3);
  CloseConsoleOutput();
  EXPECT_EQ(device.Written(), std::string(295, ' ') + "0.500");
}

// The text goes out in one PutBytes with as many blanks as fit in 255 characters; only
// the blanks of a wider field go through PutBlanks, whose pieces stop on a pending code.
TEST(ConsoleOutputTableTest, WriteFixedSendsTheTextWithTheBlanksThatFitIn255) {
  // 0 is a real write index, the first one, so no failure needs a value outside the range.
  constexpr int kNoFailure = -1;
  struct Case {
    const char* what;
    std::int32_t width;
    std::int32_t pending;
    int failingWrite;
    std::string written;
  };
  // At width 400, 400 - 255 = 145 blanks go through PutBlanks, then 250 blanks and the 5
  // characters of the number follow in one piece. If write 0 fails, PutBlanks stops at 128 blanks,
  // but the 255 bytes are a new call and still go out. If write 1 fails, 17 blanks were left in
  // the buffer, 111 bytes of the text filled it up, and the text's other 144 are dropped.
  const std::vector<Case> cases = {
      {"the result line", 8, 0, kNoFailure, "   0.500"},
      {"a field of 255", 255, 0, kNoFailure, std::string(250, ' ') + "0.500"},
      {"blanks with the text are not cut by a pending code", 200, kBrokenPipe, kNoFailure,
       std::string(195, ' ') + "0.500"},
      {"blanks beyond 255 stop after a full piece on a pending code", 400, kBrokenPipe, kNoFailure,
       std::string(64 + 250, ' ') + "0.500"},
      {"a failed write drops the rest of the text with its blanks", 200, 0, 0, ""},
      {"a failed write among the blanks beyond 255 stops them; the text still goes out", 400, 0, 0,
       std::string(250, ' ') + "0.500"},
      {"a failed write inside the text drops its rest", 400, 0, 1, std::string(128, ' ')},
  };
  for (const Case& c : cases) {
    testing::FakeDevice fake;
    if (c.failingWrite != kNoFailure) fake.FailWrite(static_cast<std::size_t>(c.failingWrite), kNoSpace);
    // Set for every row, so that a code recorded by the row before cannot cut this one's blanks.
    PendingIoError = c.pending;
    WriteFixed(Half(), c.width, 3);
    DrainOutput();
    EXPECT_EQ(fake.Written(), c.written) << c.what;
  }
}

}  // namespace
}  // namespace rovnice
