// The Win32 services on real handles under Windows or Wine: files, anonymous and
// named pipes, the null device and handles that are gone.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Devices.h"

namespace rovnice::platform {
namespace {

const DeviceServices& native = NativeDevices();

Handle Ours(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

// A file of its own for each test, removed with the handle.
class TemporaryFile {
 public:
  explicit TemporaryFile(DWORD access) {
    char folder[MAX_PATH];
    char name[MAX_PATH];
    if (GetTempPathA(MAX_PATH, folder) != 0 && GetTempFileNameA(folder, "rov", 0, name) != 0) {
      handle_ = CreateFileA(name, access, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    }
  }
  ~TemporaryFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

struct AnonymousPipe {
  AnonymousPipe() { CreatePipe(&reader, &writer, nullptr, 4096); }
  ~AnonymousPipe() {
    if (reader != nullptr) CloseHandle(reader);
    if (writer != nullptr) CloseHandle(writer);
  }
  AnonymousPipe(const AnonymousPipe&) = delete;
  AnonymousPipe& operator=(const AnonymousPipe&) = delete;
  void CloseWriter() {
    CloseHandle(writer);
    writer = nullptr;
  }
  void CloseReader() {
    CloseHandle(reader);
    reader = nullptr;
  }
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
};

std::int32_t WriteText(HANDLE handle, const std::string& text) {
  return native.write(Ours(handle), reinterpret_cast<const std::uint8_t*>(text.data()),
                      static_cast<std::uint32_t>(text.size()));
}

TEST(Win32Devices, TheStandardHandleOrWhatStandsForIt) {
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  const TemporaryFile file(GENERIC_WRITE);
  SetStdHandle(STD_OUTPUT_HANDLE, file.get());
  EXPECT_EQ(native.standardHandle(StandardStream::Output), Ours(file.get()));
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  EXPECT_EQ(native.standardHandle(StandardStream::Output), kNullHandle);
  SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE);
  EXPECT_EQ(native.standardHandle(StandardStream::Output), kInvalidHandle);
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
}

// Only a character device is a console; a handle that is gone has no kind.
TEST(Win32Devices, KindOfEachDevice) {
  const TemporaryFile file(GENERIC_WRITE);
  EXPECT_EQ(native.deviceKind(Ours(file.get())), DeviceKind::Other);
  const AnonymousPipe pipe;
  EXPECT_EQ(native.deviceKind(Ours(pipe.writer)), DeviceKind::Other);
  const HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_EQ(native.deviceKind(Ours(nul)), DeviceKind::Character);
  CloseHandle(nul);
  HANDLE gone = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), file.get(), GetCurrentProcess(), &gone, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  CloseHandle(gone);
  EXPECT_EQ(native.deviceKind(Ours(gone)), DeviceKind::Unknown);
  EXPECT_EQ(native.deviceKind(kNullHandle), DeviceKind::Unknown);
  EXPECT_EQ(native.deviceKind(kInvalidHandle), DeviceKind::Unknown);
}

// A console of its own, so that the test does not depend on how it was started.
TEST(Win32Devices, AConsoleIsACharacterDevice) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << "no console: error " << GetLastError();
  const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE) << "no console output: error " << GetLastError();
  EXPECT_EQ(native.deviceKind(Ours(console)), DeviceKind::Character);
  CloseHandle(console);
  FreeConsole();
}

// The writer gone is the end of input: the bytes first, then a read of 0, never
// ERROR_BROKEN_PIPE.
TEST(Win32Devices, APipeWhoseWriterHasGoneEndsTheInput) {
  AnonymousPipe pipe;
  ASSERT_EQ(WriteText(pipe.writer, "2 4\n"), 0);
  pipe.CloseWriter();
  std::uint8_t buffer[128];
  const ReadResult first = native.read(Ours(pipe.reader), buffer, sizeof buffer);
  EXPECT_EQ(first.count, 4u);
  EXPECT_EQ(first.error, 0);
  const ReadResult end = native.read(Ours(pipe.reader), buffer, sizeof buffer);
  EXPECT_EQ(end.count, 0u);
  EXPECT_EQ(end.error, 0);
}

// At the end of a file ReadFile succeeds with 0 bytes and leaves the last error as
// it was: an error number from before is not the read's.
TEST(Win32Devices, TheEndOfAFileIsNoErrorWhateverCameBefore) {
  const TemporaryFile file(GENERIC_READ | GENERIC_WRITE);
  std::uint8_t buffer[128];
  SetLastError(ERROR_ACCESS_DENIED);
  const ReadResult end = native.read(Ours(file.get()), buffer, sizeof buffer);
  EXPECT_EQ(end.count, 0u);
  EXPECT_EQ(end.error, 0);
}

// A read that waits for input, cancelled by another thread (CancelSynchronousIo, as
// a debugger or a tool may do): a failure with its number, not the end of input.
struct WaitingRead {
  HANDLE reader;
  ReadResult result;
};

DWORD WINAPI ReadOnce(void* waiting) {
  auto& read = *static_cast<WaitingRead*>(waiting);
  std::uint8_t buffer[128];
  read.result = native.read(Ours(read.reader), buffer, sizeof buffer);
  return 0;
}

TEST(Win32Devices, AReadCancelledWhileItWaitsFailsWithItsNumber) {
  AnonymousPipe pipe;
  WaitingRead waiting{pipe.reader, {}};
  const HANDLE thread = CreateThread(nullptr, 0, ReadOnce, &waiting, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Until the thread waits in its read, there is nothing to cancel: try again.
  int tries = 0;
  for (; WaitForSingleObject(thread, 20) == WAIT_TIMEOUT && tries < 500; ++tries) CancelSynchronousIo(thread);
  if (tries == 500) WriteText(pipe.writer, "x");  // no cancel came through: end the read
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(waiting.result.count, 0u);
  EXPECT_EQ(waiting.result.error, ERROR_OPERATION_ABORTED);
}

TEST(Win32Devices, FailedReadsGiveTheSystemsErrorNumber) {
  std::uint8_t buffer[128];
  const TemporaryFile writeOnly(GENERIC_WRITE);
  const ReadResult refused = native.read(Ours(writeOnly.get()), buffer, sizeof buffer);
  EXPECT_EQ(refused.count, 0u);
  EXPECT_EQ(refused.error, ERROR_ACCESS_DENIED);
  HANDLE gone = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), writeOnly.get(), GetCurrentProcess(), &gone, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  CloseHandle(gone);
  EXPECT_EQ(native.read(Ours(gone), buffer, sizeof buffer).error, ERROR_INVALID_HANDLE);
}

TEST(Win32Devices, AFileTakesEveryByte) {
  const TemporaryFile file(GENERIC_READ | GENERIC_WRITE);
  const std::string text = std::string(5000, 'x') + "\r\n";
  ASSERT_EQ(WriteText(file.get(), text), 0);
  ASSERT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN), 0u);
  std::string back(text.size() + 1, '\0');
  DWORD count = 0;
  ASSERT_TRUE(ReadFile(file.get(), back.data(), static_cast<DWORD>(back.size()), &count, nullptr));
  back.resize(count);
  EXPECT_EQ(back, text);
}

// Each read takes exactly what it asks for from a file and no byte more or less: a
// process that shares the file afterwards starts where the program stopped.
TEST(Win32Devices, AReadMovesAFilesPointerByTheBytesItTook) {
  const TemporaryFile file(GENERIC_READ | GENERIC_WRITE);
  ASSERT_EQ(WriteText(file.get(), std::string(300, 'x')), 0);
  ASSERT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN), 0u);
  struct Step {
    std::uint32_t count;
    DWORD pointerAfter;
  };
  std::uint8_t buffer[128];
  for (const Step step : {Step{128, 128}, Step{128, 256}, Step{44, 300}, Step{0, 300}}) {
    const ReadResult read = native.read(Ours(file.get()), buffer, sizeof buffer);
    EXPECT_EQ(read.count, step.count);
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_CURRENT), step.pointerAfter);
  }
}

TEST(Win32Devices, FailedWritesGiveTheSystemsErrorNumber) {
  const TemporaryFile readOnly(GENERIC_READ);
  EXPECT_EQ(WriteText(readOnly.get(), "x"), ERROR_ACCESS_DENIED);
  AnonymousPipe pipe;
  pipe.CloseReader();
  const std::int32_t readerGone = WriteText(pipe.writer, "x");
  // Windows says ERROR_NO_DATA (232), Wine ERROR_PIPE_NOT_CONNECTED (233).
  EXPECT_TRUE(readerGone == ERROR_NO_DATA || readerGone == ERROR_PIPE_NOT_CONNECTED) << readerGone;
}

// A pipe in no-wait mode whose reader never reads: once full, a write succeeds and
// takes nothing. Retrying that would never end; it is ERROR_WRITE_FAULT (29).
TEST(Win32Devices, AWriteThatTakesNothingIsAFault) {
  const std::string name = "\\\\.\\pipe\\rovnice-devices-test-" + std::to_string(GetCurrentProcessId());
  const HANDLE writer = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096,
                                         4096, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  const HANDLE reader = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const std::string block(4096, 'x');
  std::int32_t result = 0;
  for (int i = 0; i < 1024 && result == 0; ++i) result = WriteText(writer, block);
  EXPECT_EQ(result, ERROR_WRITE_FAULT);
  CloseHandle(reader);
  CloseHandle(writer);
}

}  // namespace
}  // namespace rovnice::platform
