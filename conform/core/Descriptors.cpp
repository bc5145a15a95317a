/*
 * Makes the descriptors a run hands to its program or keeps for the runner. Each new one goes
 * through Lifted or Duplicate, which put it at 3 or above, clear of the standard handles 0 to 2,
 * and from then on an Fd closes it. ThrowSystem reads errno, so no call that may change errno can
 * come between a failure and the throw.
 */
#include "Descriptors.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ScratchFolder.h"

namespace rovnice::conform {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Fd::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ThrowSystem(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

Fd Lifted(int fd, const char* what) {
  if (fd < 0) ThrowSystem(what);
  const int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  // close may change errno, so the cause of a failed fcntl is kept across it.
  const int saved = errno;
  ::close(fd);
  if (lifted < 0) {
    errno = saved;
    ThrowSystem(what);
  }
  return Fd(lifted);
}

Fd Duplicate(const Fd& fd) {
  const int copy = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
  if (copy < 0) ThrowSystem("dup");
  return Fd(copy);
}

namespace {

// File status flags belong to the open file, not to the descriptor, so the change also reaches
// duplicates of it.
void SetNonBlocking(const Fd& fd, bool on) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  const int wanted = on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, wanted) != 0) ThrowSystem("fcntl");
}

}  // namespace

void MakeNonBlocking(const Fd& fd) { SetNonBlocking(fd, true); }
void MakeBlocking(const Fd& fd) { SetNonBlocking(fd, false); }

Channel MakePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) ThrowSystem("pipe");
  Channel pipe;
  pipe.read = Lifted(ends[0], "pipe");
  pipe.write = Lifted(ends[1], "pipe");
  return pipe;
}

Channel MakeSocketPair() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) ThrowSystem("socketpair");
  Channel pair;
  pair.read = Lifted(ends[0], "socketpair");
  pair.write = Lifted(ends[1], "socketpair");
  return pair;
}

Channel MakeFifo() {
  const ScratchFolder folder;
  const std::string path = (folder.path() / "fifo").string();
  if (::mkfifo(path.c_str(), 0600) != 0) ThrowSystem("mkfifo");
  Channel fifo;
  // Opening the reader first without blocking lets the writer open at once.
  fifo.read = Lifted(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), "open the FIFO");
  fifo.write = Lifted(::open(path.c_str(), O_WRONLY | O_CLOEXEC), "open the FIFO");
  MakeBlocking(fifo.read);  // as a shell's `< fifo` gives it
  return fifo;
}

std::size_t FillPipe(const Fd& writeEnd) {
  // On Linux, writes of up to 4096 bytes to a pipe are all or nothing, so an empty 65536-byte pipe
  // takes 16 rounds and the 17th gives EAGAIN. On a blocking end that last write would hang
  // instead.
  static const std::string kFiller(4096, '.');
  std::size_t total = 0;
  while (true) {
    const ssize_t n = ::write(writeEnd.get(), kFiller.data(), kFiller.size());
    if (n > 0) {
      total += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      return total;
    } else {
      ThrowSystem("filling the pipe");
    }
  }
}

Fd AnonymousFile() {
  std::string path = (TemporaryFolder() / "rovnice-conform-XXXXXX").string();
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  // The open descriptor keeps the file alive without its name, and the duplicate that Lifted makes
  // refers to the same file.
  if (fd >= 0) ::unlink(path.c_str());
  return Lifted(fd, "mkstemp");
}

void WriteAll(const Fd& fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ThrowSystem("write");
    done += static_cast<std::size_t>(n);
  }
}

Fd OpenPath(const char* path, int flags) {
  return Lifted(::open(path, flags | O_CLOEXEC), (std::string("open ") + path).c_str());
}

Terminal OpenTerminal() {
  Terminal terminal;
  // O_NOCTTY, here and for the slave, keeps the terminal from becoming the runner's own
  // controlling terminal. The slave cannot be opened until unlockpt has run.
  terminal.master = Lifted(::open("/dev/ptmx", O_RDWR | O_NOCTTY | O_CLOEXEC), "open /dev/ptmx");
  if (::grantpt(terminal.master.get()) != 0 || ::unlockpt(terminal.master.get()) != 0) ThrowSystem("unlockpt");
  char name[128];
  if (::ptsname_r(terminal.master.get(), name, sizeof name) != 0) ThrowSystem("ptsname");
  terminal.slave = Lifted(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC), "open the terminal");
  termios mode{};
  if (::tcgetattr(terminal.slave.get(), &mode) != 0) ThrowSystem("tcgetattr");
  // With ICRNL and INLCR off, byte 13 isn't turned into 10 or the reverse; with IXON off, bytes 17
  // and 19 don't stop and restart the output.
  mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | IMAXBEL);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOKE | IEXTEN);
  mode.c_lflag |= static_cast<tcflag_t>(ICANON | ISIG);
  // The terminal would otherwise act on these characters, erasing with VERASE or suspending with
  // VSUSP, instead of passing them to the program.
  for (const int control : {VQUIT, VSUSP, VERASE, VKILL, VWERASE, VREPRINT, VLNEXT, VDISCARD, VSTART, VSTOP}) {
    mode.c_cc[control] = static_cast<cc_t>(_POSIX_VDISABLE);
  }
  mode.c_cc[VINTR] = 3;
  mode.c_cc[VEOF] = 4;
  if (::tcsetattr(terminal.slave.get(), TCSANOW, &mode) != 0) ThrowSystem("tcsetattr");
  // Only the master: the slave is a separate open file and keeps blocking reads for the program.
  MakeNonBlocking(terminal.master);
  return terminal;
}

}  // namespace rovnice::conform
