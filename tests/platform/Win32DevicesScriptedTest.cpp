// The Win32 devices over a kernel that answers as the test says: the answers real
// Windows gives and Wine never does (a write that takes part of its bytes, a device
// kind the system has no name for), and a close that fails, which no test can bring
// about on demand. A cancelled read Wine does give: Win32DevicesTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win32/Win32Devices.h"

namespace rovnice::platform {
namespace {

// One answer of the kernel: success with a count of bytes taken, or failure.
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
  static inline std::vector<DWORD> asked;          // the count each write asked for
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

  static DWORD GetFileType(HANDLE) {
    const Answer answer = Next();
    if (answer.error != NO_ERROR) lastError = answer.error;  // set with the type, as the system does
    return fileType;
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
    const std::vector<std::uint8_t>& device = ScriptedKernel::device;
    EXPECT_EQ(device.size(), c.arriving) << c.what << ": bytes arrived";
    EXPECT_TRUE(device.size() <= block.size() && std::equal(device.begin(), device.end(), block.begin()))
        << c.what << ": the bytes arrived out of order";
    EXPECT_EQ(ScriptedKernel::calls, c.answers.size()) << c.what << ": WriteFile calls";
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
