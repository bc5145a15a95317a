// The POSIX services on real descriptors. Each case rearranges the standard
// descriptors in a child process, so the test program's own stay as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Only a character device is a console: a socket or a pipe holds the prompt in the
// buffer until the input comes, as a file does.
TEST(PosixDevices, CharacterDevicesAreConsolesEverythingElseIsNot) {
  struct Case {
    const char* what;
    int descriptor;
    bool (*setUp)(int descriptor);
    DeviceKind kind;
  };
  const Case cases[] = {
      {"/dev/null", STDOUT_FILENO, [](int d) { return Redirect("/dev/null", O_WRONLY, d); }, DeviceKind::Character},
      {"a pipe", STDOUT_FILENO,
       [](int d) {
         int ends[2];
         return pipe(ends) == 0 && dup2(ends[1], d) == d;
       },
       DeviceKind::Other},
      {"a stream socket", STDOUT_FILENO,
       [](int d) {
         int ends[2];
         return socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0 && dup2(ends[0], d) == d;
       },
       DeviceKind::Other},
      {"a datagram socket", STDOUT_FILENO,
       [](int d) {
         int ends[2];
         return socketpair(AF_UNIX, SOCK_DGRAM, 0, ends) == 0 && dup2(ends[0], d) == d;
       },
       DeviceKind::Other},
      {"a directory", STDIN_FILENO, [](int d) { return Redirect("/tmp", O_RDONLY | O_DIRECTORY, d); },
       DeviceKind::Other},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(InChild([&c] {
      if (!c.setUp(c.descriptor)) return false;
      const StandardStream stream = c.descriptor == STDIN_FILENO ? StandardStream::Input : StandardStream::Output;
      return native.deviceKind(native.standardHandle(stream)) == c.kind;
    })) << c.what;
  }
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

// A stream socket whose peer closed while bytes sent to it lay unread resets the
// connection: the next read fails with ECONNRESET, which ends the input as a writer
// that has gone does, and is no failure.
TEST(PosixDevices, AResetConnectionIsTheEndOfInput) {
  // Makes standard input such a socket.
  auto resetInput = [] {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 || dup2(ends[0], STDIN_FILENO) != STDIN_FILENO) return false;
    close(ends[0]);
    if (write(STDIN_FILENO, "x", 1) != 1) return false;
    close(ends[1]);  // "x" lies unread there
    return true;
  };
  EXPECT_TRUE(InChild([&] {
    std::uint8_t buffer[128];
    return resetInput() && read(STDIN_FILENO, buffer, sizeof buffer) == -1 && errno == ECONNRESET;
  })) << "the socket is not reset as this test needs";
  EXPECT_TRUE(InChild([&] {
    std::uint8_t buffer[128];
    if (!resetInput()) return false;
    const ReadResult result = native.read(native.standardHandle(StandardStream::Input), buffer, sizeof buffer);
    return result.count == 0 && result.error == 0;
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

// Bytes no run of which repeats within a few kilobytes, so a misplaced block shows.
std::vector<std::uint8_t> Pattern(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) % 256);
  return bytes;
}

bool WholeFileIs(const char* path, const std::vector<std::uint8_t>& expected) {
  const int file = open(path, O_RDONLY);
  if (file < 0) return false;
  std::vector<std::uint8_t> found(expected.size() + 1);
  std::size_t total = 0;
  for (ssize_t got; (got = read(file, found.data() + total, found.size() - total)) > 0;) {
    total += static_cast<std::size_t>(got);
  }
  close(file);
  found.resize(total);
  return found == expected;
}

// A regular file under a file-size limit takes the part of a write that fits (a short
// write) and refuses the next write with EFBIG, with SIGXFSZ ignored. The write goes
// on after the short one and reports the error of the one that failed.
TEST(PosixDevices, AWriteGoesOnAfterAShortWriteAndReportsTheFailureThatStopsIt) {
  struct Case {
    rlim_t limit;
    std::size_t count;
    std::int32_t error;
    std::size_t arriving;
  };
  const Case cases[] = {
      {4096, 4096, 0, 4096},      // fits exactly: no short write
      {1000, 4096, EFBIG, 1000},  // 1000 taken, then refused
      {1, 4096, EFBIG, 1},
      {4095, 4096, EFBIG, 4095},
  };
  for (const Case& c : cases) {
    char path[] = "/tmp/rovnice-short-write-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const std::vector<std::uint8_t> bytes = Pattern(c.count);
    EXPECT_TRUE(InChild([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{c.limit, c.limit};
      if (dup2(file, STDOUT_FILENO) != STDOUT_FILENO || setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
      return native.write(native.standardHandle(StandardStream::Output), bytes.data(),
                          static_cast<std::uint32_t>(bytes.size())) == c.error;
    })) << "limit " << c.limit;
    close(file);
    EXPECT_TRUE(WholeFileIs(path, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.arriving))))
        << "limit " << c.limit;
    unlink(path);
  }
}

volatile std::sig_atomic_t gTicks = 0;
int gTickOut = -1;  // each tick also writes a byte here, for the parent to count

// A pipe for the ticks: its write end never blocks the handler. The parent reads it
// until the child is reaped, so that no tick meets SIGPIPE.
bool MakeTickPipe(int ends[2]) { return pipe(ends) == 0 && fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0; }

// A signal handler runs every 10 ms, installed without SA_RESTART, so that a call
// that waits returns early (with EINTR, or with what it has done so far); each tick
// is also a byte on `tickOut`.
void InterruptEvery10ms(int tickOut) {
  gTickOut = tickOut;
  struct sigaction tick {};
  tick.sa_handler = [](int) {
    const int saved = errno;
    gTicks = gTicks + 1;
    const char byte = 't';
    if (gTickOut >= 0 && write(gTickOut, &byte, 1) < 0) gTickOut = -1;
    errno = saved;
  };
  sigemptyset(&tick.sa_mask);
  tick.sa_flags = 0;
  sigaction(SIGALRM, &tick, nullptr);
  const itimerval every10ms{{0, 10000}, {0, 10000}};
  setitimer(ITIMER_REAL, &every10ms, nullptr);
}

// The state letter of `pid` in /proc (S: it sleeps in a call that waits; Z: it
// has ended), or 0 when it cannot be read.
char StateOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* stat = std::fopen(path, "r");
  if (stat == nullptr) return 0;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  const char* end = read ? std::strrchr(line, ')') : nullptr;
  return end != nullptr && end[1] == ' ' ? end[2] : 0;
}

// Waits, however slow the machine (an emulator under load), until `pid` sleeps in
// its call and then `count` more ticks have come from `ticks` while it slept: the
// call has been interrupted while it waited. Returns early if `pid` ends.
void WaitForTicksWhileItSleeps(pid_t pid, int ticks, int count) {
  for (char state; (state = StateOf(pid)) != 'S';) {
    if (state == 'Z' || state == 0) return;
    usleep(1000);
  }
  char byte;
  for (int seen = 0; seen < count && read(ticks, &byte, 1) == 1;) {
    if (StateOf(pid) == 'S') ++seen;
  }
}

// A blocked write into a full pipe that a signal interrupts (no SA_RESTART) returns
// the count it has handed over so far. The writer below is interrupted every 10 ms
// while the reader waits, so its first write is short; the rest must still arrive,
// in order.
TEST(PosixDevices, AWriteInterruptedAfterPartOfItsBytesHandsOverTheRest) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETPIPE_SZ, 4096);
  const int capacity = fcntl(ends[1], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  const std::vector<std::uint8_t> bytes = Pattern(static_cast<std::size_t>(capacity) * 3);
  int ticks[2];
  ASSERT_TRUE(MakeTickPipe(ticks));
  const pid_t writer = fork();
  if (writer == 0) {
    close(ends[0]);
    close(ticks[0]);
    if (dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) _exit(2);
    InterruptEvery10ms(ticks[1]);
    const std::int32_t error = native.write(native.standardHandle(StandardStream::Output), bytes.data(),
                                            static_cast<std::uint32_t>(bytes.size()));
    _exit(error == 0 && gTicks > 0 ? 0 : 1);
  }
  close(ends[1]);
  close(ticks[1]);
  // The pipe is full, so the writer sits in its first write; let the ticks come.
  for (int queued = 0; ioctl(ends[0], FIONREAD, &queued) == 0 && queued < capacity;) usleep(1000);
  WaitForTicksWhileItSleeps(writer, ticks[0], 2);
  std::vector<std::uint8_t> arrived;
  std::uint8_t buffer[1024];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) arrived.insert(arrived.end(), buffer, buffer + got);
  close(ends[0]);
  int status = 0;
  waitpid(writer, &status, 0);
  close(ticks[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed, or no signal came";
  EXPECT_EQ(arrived.size(), bytes.size());
  EXPECT_TRUE(arrived == bytes) << "the bytes arrived out of order";
}

TEST(PosixDevices, AWriteLargerThanThePipeArrivesWhole) {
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

// The twin of the interrupted write: a read that waits for input while a signal
// handler (no SA_RESTART) interrupts it every 10 ms fails with EINTR, and must be
// tried again until the input comes.
TEST(PosixDevices, AReadInterruptedWhileItWaitsGoesOn) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int ticks[2];
  ASSERT_TRUE(MakeTickPipe(ticks));
  const pid_t reader = fork();
  if (reader == 0) {
    close(ends[1]);
    close(ticks[0]);
    if (dup2(ends[0], STDIN_FILENO) != STDIN_FILENO) _exit(2);
    InterruptEvery10ms(ticks[1]);
    std::uint8_t buffer[128];
    const ReadResult result = native.read(native.standardHandle(StandardStream::Input), buffer, sizeof buffer);
    _exit(result.error == 0 && result.count == 4 && gTicks > 1 ? 0 : 1);
  }
  close(ticks[1]);
  WaitForTicksWhileItSleeps(reader, ticks[0], 2);
  ASSERT_EQ(write(ends[1], "2 4\n", 4), 4);  // our read end stays open: no SIGPIPE if the reader failed
  close(ends[0]);
  close(ends[1]);
  int status = 0;
  waitpid(reader, &status, 0);
  close(ticks[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the read failed, or no signal came";
}

// A descriptor the parent left non-blocking is waited for, not reported, and the
// wait sleeps: the CPU time of a second's wait is what the kernel counts for the
// child (wait4), not a reading of the clock.
TEST(PosixDevices, ANonBlockingDescriptorIsWaitedForWithoutSpinning) {
  struct Case {
    const char* what;
    bool output;  // the wait is for room on standard output, else for input
  };
  for (const Case c : {Case{"input", false}, Case{"output", true}}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int childEnd = c.output ? ends[1] : ends[0];
    const int ourEnd = c.output ? ends[0] : ends[1];
    ASSERT_EQ(fcntl(childEnd, F_SETFL, fcntl(childEnd, F_GETFL) | O_NONBLOCK), 0);
    std::size_t filled = 0;
    if (c.output) {  // full before the child writes
      const std::string block(4096, '.');
      for (ssize_t n; (n = write(childEnd, block.data(), block.size())) > 0;) filled += static_cast<std::size_t>(n);
    }
    const pid_t child = fork();
    if (child == 0) {
      close(ourEnd);
      const int target = c.output ? STDOUT_FILENO : STDIN_FILENO;
      if (dup2(childEnd, target) != target) _exit(2);
      std::uint8_t buffer[128] = {'2', ' ', '4', '\n'};
      if (c.output) {
        _exit(native.write(native.standardHandle(StandardStream::Output), buffer, 4) == 0 ? 0 : 1);
      }
      const ReadResult result = native.read(native.standardHandle(StandardStream::Input), buffer, sizeof buffer);
      _exit(result.error == 0 && result.count == 4 ? 0 : 1);
    }
    close(childEnd);
    sleep(1);
    std::string arrived;
    if (c.output) {
      char buffer[65536];
      for (ssize_t n; (n = read(ourEnd, buffer, sizeof buffer)) > 0;) arrived.append(buffer, static_cast<std::size_t>(n));
    } else {
      ASSERT_EQ(write(ourEnd, "2 4\n", 4), 4);
    }
    close(ourEnd);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": the " << c.what << " failed";
    if (c.output) {
      EXPECT_EQ(arrived.substr(std::min(filled, arrived.size())), "2 4\n");
    }
    const double cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    EXPECT_LT(cpuSeconds, 0.1) << c.what << ": a second's wait cost " << cpuSeconds << " s of CPU";
  }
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
