/*
 * Checks how a pending I/O code turns into a message, an exception or an exit code. The first test
 * looks at the text alone. The CheckIoTest cases let CheckIo or RaiseFailure raise and inspect the
 * object that RaisedBy hands back, while the last test follows the same failures to a numbered
 * process exit. PendingIoError is shared state, so each test that depends on it sets it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <limits>
#include <string>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "RaisedBy.h"
#include "errors/CheckIo.h"
#include "errors/Exceptions.h"
#include "errors/IoMessages.h"
#include "errors/MemoryFailures.h"
#include "errors/RaiseFailure.h"

namespace rovnice {
namespace {

struct IoCase {
  std::int32_t code;
  std::u16string message;
};

TEST(IoErrorMessage, FollowsTheCodeTableThenTheNumberForm) {
  // Codes 104 and 105 lie between codes that have a text and still take the number form, so a
  // lookup by range would fail here. Code 3 keeps its %s because only the code is passed in.
  // INT_MIN has no positive counterpart, so a formatter that negates its input would overflow on
  // it.
  const IoCase cases[] = {
      {2, u"File not found"},        {3, u"Invalid file name - %s"},   {4, u"Too many open files"},
      {5, u"File access denied"},    {100, u"Read beyond end of file"}, {101, u"Disk full"},
      {106, u"Invalid numeric input"}, {104, u"I/O error 104"},          {105, u"I/O error 105"},
      {232, u"I/O error 232"},       {1, u"I/O error 1"},              {0, u"I/O error 0"},
      {-1, u"I/O error -1"},         {-106, u"I/O error -106"},
      {INT_MAX, u"I/O error 2147483647"}, {INT_MIN, u"I/O error -2147483648"},
  };
  for (const IoCase& c : cases) EXPECT_EQ(IoErrorMessage(c.code), c.message) << c.code;
}

class CheckIoTest : public ::testing::Test {
 protected:
  testing::ExitTrap trap_;
};

TEST_F(CheckIoTest, RaisesThePendingCodeOnceAndClearsIt) {
  PendingIoError = 106;
  const testing::Raised raised = testing::RaisedBy([] { CheckIo(); });
  ASSERT_NE(raised, nullptr) << "nothing raised";
  const auto* io = dynamic_cast<const EInOutError*>(raised.get());
  ASSERT_NE(io, nullptr);
  EXPECT_EQ(io->ClassName(), u"EInOutError");
  EXPECT_EQ(io->Message(), u"Invalid numeric input");
  EXPECT_EQ(io->Code(), 106);
  EXPECT_NE(io->RaiseAddress(), nullptr);
  EXPECT_EQ(PendingIoError, 0);
  // The raise has set the code back to 0, so a second call finds nothing pending and returns.
  EXPECT_NO_THROW(CheckIo());
}

TEST_F(CheckIoTest, NegativeCodeKeepsItsSign) {
  PendingIoError = -1;
  const testing::Raised raised = testing::RaisedBy([] { CheckIo(); });
  ASSERT_NE(raised, nullptr) << "nothing raised";
  EXPECT_EQ(raised->Message(), u"I/O error -1");
  EXPECT_EQ(dynamic_cast<EInOutError&>(*raised).Code(), -1);
}

TEST_F(CheckIoTest, MemoryFailuresRaiseTheSingleInstances) {
  // Two rounds, because an instance destroyed with the first holder would only show when it is
  // raised again.
  for (int round = 0; round < 2; ++round) {
    // Released at the end of each round, which must leave the instance alive.
    const testing::Raised raised = testing::RaisedBy([] { RaiseFailure(FailureKind::OutOfMemory, nullptr); });
    ASSERT_NE(raised, nullptr) << "round " << round;
    EXPECT_EQ(raised.get(), SingleOutOfMemory());
    EXPECT_EQ(raised->ClassName(), u"EOutOfMemory");
    EXPECT_EQ(raised->Message(), u"Out of memory");
  }
  const testing::Raised raised = testing::RaisedBy([] { RaiseFailure(FailureKind::InvalidPointer, nullptr); });
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(raised.get(), SingleInvalidPointer());
  EXPECT_EQ(raised->ClassName(), u"EInvalidPointer");
  EXPECT_EQ(raised->Message(), u"Invalid pointer operation");
}

TEST_F(CheckIoTest, MemoryThatCannotBeObtainedRaisesOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the process on a failed allocation";
#endif
  // By default a failing operator new throws std::bad_alloc, so the routing must be in place
  // before the allocation below.
  RouteMemoryFailures();  // as start-up does
  const testing::Raised raised = testing::RaisedBy([] {
    // The whole address space: half of it is still there to take for a 32-bit
    // program on a 64-bit kernel or under qemu.
    void* block = ::operator new(std::numeric_limits<std::size_t>::max());
    ::operator delete(block);
  });
  ASSERT_NE(raised, nullptr) << "the allocation succeeded";
  EXPECT_EQ(raised.get(), SingleOutOfMemory());
}

struct RuntimeCase {
  FailureKind kind;
  std::int32_t pending;
  std::int32_t exitCode;
};

TEST(RaiseFailureWithoutLayer, EndsAsTheKindsRuntimeError) {
  // An I/O failure exits with the low 8 bits of the pending code: 0x1234 gives 0x34, which is 52,
  // and -1 has all bits set and gives 255. The memory kinds have exit codes of their own.
  const RuntimeCase cases[] = {
      {FailureKind::IoFailure, 106, 106},
      {FailureKind::IoFailure, 0x1234, 0x34},  // low 8 bits of the code
      {FailureKind::IoFailure, -1, 255},
      {FailureKind::OutOfMemory, 0, 203},
      {FailureKind::InvalidPointer, 0, 204},
  };
  for (const RuntimeCase& c : cases) {
    // New for each case, so the two writes counted below belong to this failure alone.
    testing::FakeDevice device;
    testing::ExitTrap trap(false);
    PendingIoError = c.pending;
    EXPECT_EQ(testing::ExitCodeOf([&] { RaiseFailure(c.kind, nullptr); }), c.exitCode);
    ASSERT_EQ(device.Writes().size(), 2u);
    // The prefix is 14 characters long; what follows it is not compared.
    EXPECT_EQ(device.Writes()[0].substr(0, 14), "Runtime error ");
    EXPECT_EQ(PendingIoError, c.pending) << "read, not cleared";
  }
}

}  // namespace
}  // namespace rovnice
