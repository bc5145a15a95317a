// The POSIX services on real descriptors. Each case rearranges the standard
// descriptors in a child process, so the test program's own stay as they are.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Devices.h"
#include "platform/Process.h"

namespace rovnice::platform {
namespace {

// Runs `check` in a child; true when it returned true there.
template <class Check>
bool InChild(Check check) {
  const pid_t child = fork();
  if (child == 0) _exit(check() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Redirect(const char* path, int flags, int descriptor) {
  const int opened = open(path, flags);
  return opened >= 0 && dup2(opened, descriptor) == descriptor && close(opened) == 0;
}

const DeviceServices& native = NativeDevices();

TEST(PosixDevices, AClosedDescriptorIsNotAvailable) {
  EXPECT_TRUE(InChild([] {
    close(STDOUT_FILENO);
    return native.standardHandle(StandardStream::Output) == kInvalidHandle &&
           native.standardHandle(StandardStream::Input) != kInvalidHandle &&
           native.standardHandle(StandardStream::Input) != kNullHandle;
  }));
}

TEST(PosixDevices, CharacterDevicesAreConsolesEverythingElseIsNot) {
  EXPECT_TRUE(InChild([] {
    if (!Redirect("/dev/null", O_WRONLY, STDOUT_FILENO)) return false;
    return native.deviceKind(native.standardHandle(StandardStream::Output)) == DeviceKind::Character;
  }));
  EXPECT_TRUE(InChild([] {
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) return false;
    return native.deviceKind(native.standardHandle(StandardStream::Output)) == DeviceKind::Other;
  }));
  EXPECT_TRUE(InChild([] {
    if (!Redirect("/tmp", O_RDONLY | O_DIRECTORY, STDIN_FILENO)) return false;
    return native.deviceKind(native.standardHandle(StandardStream::Input)) == DeviceKind::Other;
  }));
  EXPECT_EQ(native.deviceKind(kNullHandle), DeviceKind::Unknown);
  EXPECT_EQ(native.deviceKind(kInvalidHandle), DeviceKind::Unknown);
}

// A 32-bit build must handle sizes and positions beyond 2 GiB as well: standard
// output appended to such a file is a file like any other (a sparse one here).
TEST(PosixDevices, AFileBeyondTwoGigabytesIsAFileLikeAnyOther) {
  char path[] = "/tmp/rovnice-large-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0) << path;
  unlink(path);
  const off_t size = off_t{3} << 30;
  ASSERT_EQ(ftruncate(file, size), 0);
  EXPECT_TRUE(InChild([file] {
    if (dup2(file, STDOUT_FILENO) != STDOUT_FILENO || lseek(STDOUT_FILENO, 0, SEEK_END) < 0) return false;
    const Handle output = native.standardHandle(StandardStream::Output);
    const std::uint8_t bytes[] = {'x'};
    return native.deviceKind(output) == DeviceKind::Other && native.write(output, bytes, 1) == 0;
  }));
  struct stat status {};
  EXPECT_EQ(fstat(file, &status), 0);
  EXPECT_EQ(status.st_size, size + 1);
  close(file);
}

TEST(PosixDevices, ReadsGiveBytesEndOfInputOrTheErrorNumber) {
  EXPECT_TRUE(InChild([] {
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[0], STDIN_FILENO) != STDIN_FILENO) return false;
    if (write(ends[1], "2 4\n", 4) != 4) return false;
    close(ends[1]);
    close(ends[0]);
    const Handle input = native.standardHandle(StandardStream::Input);
    std::uint8_t buffer[128];
    const ReadResult first = native.read(input, buffer, sizeof buffer);
    const ReadResult second = native.read(input, buffer, sizeof buffer);
    return first.count == 4 && first.error == 0 && second.count == 0 && second.error == 0;
  }));
  EXPECT_TRUE(InChild([] {
    if (!Redirect("/tmp", O_RDONLY | O_DIRECTORY, STDIN_FILENO)) return false;
    std::uint8_t buffer[128];
    const ReadResult result = native.read(native.standardHandle(StandardStream::Input), buffer, sizeof buffer);
    return result.count == 0 && result.error == EISDIR;
  }));
}

TEST(PosixDevices, WritesFailWithTheErrorNumberNotASignal) {
  EXPECT_TRUE(InChild([] {
    if (!Redirect("/dev/full", O_WRONLY, STDOUT_FILENO)) return false;
    const std::uint8_t bytes[] = {'x'};
    return native.write(native.standardHandle(StandardStream::Output), bytes, 1) == ENOSPC;
  }));
  EXPECT_TRUE(InChild([] {
    PrepareProcess(nullptr);
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) return false;
    close(ends[0]);  // the reader goes away
    const std::uint8_t bytes[] = {'x'};
    return native.write(native.standardHandle(StandardStream::Output), bytes, 1) == EPIPE;
  }));
}

TEST(PosixDevices, AWriteHandsOverEveryByteAcrossShortWrites) {
  EXPECT_TRUE(InChild([] {
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) return false;
    close(ends[1]);
    // More than a pipe holds at once, so the writer must loop while we drain.
    const std::string block(1 << 20, 'r');
    const pid_t writer = fork();
    if (writer == 0) {
      close(ends[0]);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data());
      _exit(native.write(native.standardHandle(StandardStream::Output), bytes,
                         static_cast<std::uint32_t>(block.size())) == 0 ? 0 : 1);
    }
    close(STDOUT_FILENO);
    std::size_t total = 0;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(got);
    int status = 0;
    waitpid(writer, &status, 0);
    return total == block.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }));
}

TEST(PosixProcess, NamesTheProgramWithoutItsDirectory) {
  EXPECT_EQ(ProgramFileName(), u"platform_tests");
  ModuleInfo module;
  ASSERT_TRUE(FindModule(reinterpret_cast<const void*>(&Redirect), module));
  EXPECT_EQ(module.fileName, u"platform_tests");
  EXPECT_LE(module.loadAddress, reinterpret_cast<std::uintptr_t>(&Redirect));
  EXPECT_FALSE(FindModule(nullptr, module));
}

}  // namespace
}  // namespace rovnice::platform
