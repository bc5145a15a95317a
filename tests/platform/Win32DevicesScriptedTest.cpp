// The Win32 devices over a kernel that answers as the test says: the answers real
// Windows gives and Wine never does (a write that takes part of its bytes, a device
// kind the system has no name for), and failures no test can bring about on demand
// (a read cut short, a close that fails).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win32/Win32Devices.h"

namespace rovnice::platform {
namespace {

// One answer of the kernel: success with a count (bytes taken or read), or failure.
struct Answer {
  bool succeeds;
  DWORD count;
  DWORD error;
};
constexpr DWORD kEverything = MAXDWORD;  // a write takes all it is given
Answer Takes(DWORD count) { return {true, count, NO_ERROR}; }
Answer Fails(DWORD error) { return {false, 0, error}; }

// A kernel whose answers come from a script, one per call, and that keeps what it
// was asked. Past the end of the script every call fails, so a loop that should
// have stopped still ends.
struct ScriptedKernel {
  static inline std::vector<Answer> script;
  static inline std::size_t calls = 0;
  static inline DWORD lastError = NO_ERROR;
  static inline std::vector<DWORD> asked;          // the count each read or write asked for
  static inline std::vector<std::uint8_t> device;  // the bytes the writes took, in order
  static inline DWORD fileType = FILE_TYPE_UNKNOWN;

  static void Start(std::vector<Answer> answers) {
    script = std::move(answers);
    calls = 0;
    lastError = NO_ERROR;
    asked.clear();
    device.clear();
  }
  static Answer Next() {
    const Answer answer = calls < script.size() ? script[calls] : Fails(ERROR_INVALID_FUNCTION);
    ++calls;
    if (!answer.succeeds) lastError = answer.error;
    return answer;
  }

  static HANDLE GetStdHandle(DWORD) { return nullptr; }
  static DWORD GetFileType(HANDLE) {
    const Answer answer = Next();
    if (answer.error != NO_ERROR) lastError = answer.error;  // set with the type, as the system does
    return fileType;
  }
  static BOOL ReadFile(HANDLE, void* buffer, DWORD capacity, DWORD* count) {
    asked.push_back(capacity);
    const Answer answer = Next();
    *count = 0;
    if (!answer.succeeds) return FALSE;
    std::fill_n(static_cast<std::uint8_t*>(buffer), answer.count, std::uint8_t{'r'});
    *count = answer.count;
    return TRUE;
  }
  static BOOL WriteFile(HANDLE, const void* bytes, DWORD count, DWORD* written) {
    asked.push_back(count);
    const Answer answer = Next();
    *written = 0;
    if (!answer.succeeds) return FALSE;
    *written = answer.count == kEverything ? count : answer.count;
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    device.insert(device.end(), first, first + *written);
    return TRUE;
  }
  static BOOL CloseHandle(HANDLE) { return Next().succeeds ? TRUE : FALSE; }
  static DWORD GetLastError() { return lastError; }
  static void SetLastError(DWORD error) { lastError = error; }
};

using Scripted = Win32Devices<ScriptedKernel>;

constexpr Handle kSomeHandle = 0x7c;

// Bytes that differ from their neighbours, so a block out of place shows.
std::vector<std::uint8_t> Pattern(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

// Real Windows takes part of a block on a byte-mode no-wait pipe with some room left;
// Wine takes all or nothing, so only this kernel shows the loop's later turns.
TEST(Win32DevicesScripted, AWriteHandsOverTheRestAfterPartAndStopsAtNothingOrAFailure) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    std::int32_t result;
    std::size_t arriving;  // the first bytes of the block, in order
  };
  const Case cases[] = {
      {"all at once", {Takes(kEverything)}, 0, 128},
      {"part, then the rest", {Takes(100), Takes(kEverything)}, 0, 128},
      {"a byte at a time, then the rest", {Takes(1), Takes(1), Takes(1), Takes(kEverything)}, 0, 128},
      {"all but the last byte, then it", {Takes(127), Takes(kEverything)}, 0, 128},
      // A no-wait pipe that filled up meanwhile: retrying would never end.
      {"part, then nothing", {Takes(100), Takes(0)}, ERROR_WRITE_FAULT, 100},
      {"nothing at once", {Takes(0)}, ERROR_WRITE_FAULT, 0},
      {"part, then the reader goes", {Takes(100), Fails(ERROR_NO_DATA)}, ERROR_NO_DATA, 100},
      {"a failure at once", {Fails(ERROR_ACCESS_DENIED)}, ERROR_ACCESS_DENIED, 0},
  };
  const std::vector<std::uint8_t> block = Pattern(128);
  for (const Case& c : cases) {
    ScriptedKernel::Start(c.answers);
    EXPECT_EQ(Scripted::Write(kSomeHandle, block.data(), static_cast<std::uint32_t>(block.size())), c.result)
        << c.what;
    EXPECT_EQ(ScriptedKernel::device, std::vector<std::uint8_t>(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.arriving)))
        << c.what;
    EXPECT_EQ(ScriptedKernel::calls, c.answers.size()) << c.what << ": a call after the one that ended it";
    // Each write asks for exactly what the ones before it left.
    DWORD left = static_cast<DWORD>(block.size());
    for (std::size_t i = 0; i < ScriptedKernel::asked.size() && i < c.answers.size(); ++i) {
      EXPECT_EQ(ScriptedKernel::asked[i], left) << c.what << ", write " << i;
      if (c.answers[i].succeeds) left -= c.answers[i].count == kEverything ? left : c.answers[i].count;
    }
  }
}

// A zero-byte WriteFile is not nothing on Windows: on a message-mode pipe it sends an
// empty message, which the reader's ReadFile returns as 0 bytes, the end of input to
// most readers. Nothing to write makes no call.
TEST(Win32DevicesScripted, NothingToWriteCallsNothing) {
  ScriptedKernel::Start({});
  const std::uint8_t none[1] = {};
  EXPECT_EQ(Scripted::Write(kSomeHandle, none, 0), 0);
  EXPECT_EQ(ScriptedKernel::calls, 0u);
}

// One ReadFile for the caller's whole buffer, never tried again: the writer gone is
// the end of input, any other failure is its error number. A read that another
// thread cancels (CancelSynchronousIo) fails with ERROR_OPERATION_ABORTED.
TEST(Win32DevicesScripted, AReadIsOneCallThatEndsInBytesTheEndOrTheErrorNumber) {
  struct Case {
    const char* what;
    Answer answer;
    ReadResult result;
  };
  const Case cases[] = {
      {"bytes", Takes(4), {4, 0}},
      {"a full buffer", Takes(128), {128, 0}},
      {"the end of a file", Takes(0), {0, 0}},
      {"the writer has gone", Fails(ERROR_BROKEN_PIPE), {0, 0}},
      {"cancelled while it waits", Fails(ERROR_OPERATION_ABORTED), {0, ERROR_OPERATION_ABORTED}},
      {"no longer a handle", Fails(ERROR_INVALID_HANDLE), {0, ERROR_INVALID_HANDLE}},
  };
  for (const Case& c : cases) {
    ScriptedKernel::Start({c.answer});
    std::uint8_t buffer[128];
    const ReadResult read = Scripted::Read(kSomeHandle, buffer, sizeof buffer);
    EXPECT_EQ(read.count, c.result.count) << c.what;
    EXPECT_EQ(read.error, c.result.error) << c.what;
    EXPECT_EQ(ScriptedKernel::calls, 1u) << c.what;
    EXPECT_EQ(ScriptedKernel::asked, std::vector<DWORD>{sizeof buffer}) << c.what;
  }
}

// GetFileType answers FILE_TYPE_UNKNOWN both for a handle it cannot ask and for a
// device of no named kind; only the error it sets tells them apart, never one left
// from before. Only real Windows has such a device (Wine has none).
TEST(Win32DevicesScripted, TheKindOfADeviceTheSystemHasNoNameFor) {
  struct Case {
    const char* what;
    DWORD fileType;
    DWORD error;  // set by GetFileType
    DeviceKind kind;
  };
  const Case cases[] = {
      {"a console", FILE_TYPE_CHAR, NO_ERROR, DeviceKind::Character},
      {"a file", FILE_TYPE_DISK, NO_ERROR, DeviceKind::Other},
      {"a pipe", FILE_TYPE_PIPE, NO_ERROR, DeviceKind::Other},
      {"a device of no named kind", FILE_TYPE_UNKNOWN, NO_ERROR, DeviceKind::Other},
      {"a handle that is not open", FILE_TYPE_UNKNOWN, ERROR_INVALID_HANDLE, DeviceKind::Unknown},
  };
  for (const Case& c : cases) {
    ScriptedKernel::Start({Answer{true, 0, c.error}});
    ScriptedKernel::fileType = c.fileType;
    ScriptedKernel::lastError = ERROR_ACCESS_DENIED;  // from some call before
    EXPECT_EQ(Scripted::Kind(kSomeHandle), c.kind) << c.what;
  }
}

// What the console output closes at its end is a handle of undeterminable kind, so a
// close that fails is expected: it is not tried again and nothing reports it. The
// null and invalid handles are never closed (CloseHandle takes the invalid one for
// the process itself).
TEST(Win32DevicesScripted, ACloseIsOneCallWhateverItAnswers) {
  struct Case {
    const char* what;
    Handle handle;
    std::vector<Answer> answers;
  };
  const Case cases[] = {
      {"a close that succeeds", kSomeHandle, {Takes(0)}},
      {"a close that fails", kSomeHandle, {Fails(ERROR_INVALID_HANDLE)}},
      {"the null handle", kNullHandle, {}},
      {"the invalid handle", kInvalidHandle, {}},
  };
  for (const Case& c : cases) {
    ScriptedKernel::Start(c.answers);
    Scripted::Close(c.handle);
    EXPECT_EQ(ScriptedKernel::calls, c.answers.size()) << c.what;
  }
}

}  // namespace
}  // namespace rovnice::platform
