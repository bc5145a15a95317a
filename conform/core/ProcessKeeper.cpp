#include "ProcessKeeper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "ChildProcesses.h"
#include "ProgramEvents.h"

namespace rovnice::conform {
namespace {

// The descriptors the keeper keeps: 0-2, control, events, signals, the program's
// three handles and its terminal.
constexpr int kMostKept = 10;

// How long a keeper may take to end its run once asked, and how often the runner
// looks (and continues a keeper that the program stopped).
constexpr std::chrono::seconds kKeeperEndsWithin{10};
constexpr useconds_t kKeeperLookMicroseconds = 1000;

// Closes the descriptors from `first` to `last`.
void CloseRange(unsigned first, unsigned last) {
  if (::syscall(SYS_close_range, first, last, 0) == 0) return;
  // Before Linux 5.9: one at a time, up to the limit of open descriptors.
  rlimit open{};
  ::getrlimit(RLIMIT_NOFILE, &open);
  const rlim_t most = std::min<rlim_t>(open.rlim_cur, 65536);
  for (unsigned fd = first; fd <= last && fd < most; ++fd) ::close(static_cast<int>(fd));
}

// Closes every descriptor but those in `kept`, which is sorted.
void CloseAllBut(const int* kept, int count) {
  unsigned from = 0;
  for (int i = 0; i < count; ++i) {
    const auto fd = static_cast<unsigned>(kept[i]);
    if (fd > from) CloseRange(from, fd - 1);
    from = fd + 1;
  }
  CloseRange(from, UINT_MAX);
}

// Adds `fd` to the sorted list, once.
void Keep(int fd, int* kept, int& count) {
  if (fd < 0) return;
  for (int i = 0; i < count; ++i) {
    if (kept[i] == fd) return;
  }
  int at = count++;
  for (; at > 0 && kept[at - 1] > fd; --at) kept[at] = kept[at - 1];
  kept[at] = fd;
}

// The keeper's whole life; only async-signal-safe calls (the runner has threads).
[[noreturn]] void KeepProgram(const ProgramStart& start, int control, int events) {
  // Out of the tool's process group: a Ctrl+C typed at the tool's terminal is the
  // tool's to handle, and the tool ends every run itself.
  ::setpgid(0, 0);
  BecomeSubreaper();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) {
    ::sigaction(signal, &ignore, nullptr);
  }
  sigset_t childEnded;
  ::sigemptyset(&childEnded);
  ::sigaddset(&childEnded, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &childEnded, nullptr);
  const int signals = ::signalfd(-1, &childEnded, SFD_CLOEXEC | SFD_NONBLOCK);

  // Nothing of the runner's stays open here: not its standard handles, not the
  // ends of other runs that another thread holds.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int fd = 0; fd < 3; ++fd) ::dup3(null, fd, 0);
  int kept[kMostKept];
  int count = 0;
  for (const int fd : {0, 1, 2, control, events, signals, start.standard[0], start.standard[1], start.standard[2],
                       start.controllingTerminal}) {
    Keep(fd, kept, count);
  }
  CloseAllBut(kept, count);

  int error = 0;
  const pid_t program = StartProgramProcess(start, error);
  // Only the program holds its handles now, so that their ends are seen.
  for (const int fd : {start.standard[0], start.standard[1], start.standard[2], start.controllingTerminal}) {
    if (fd > 2) ::close(fd);
  }
  if (program < 0) {
    SendEvent(events, ProgramEvent::NotStarted, 0, error);
    ::_exit(0);
  }
  SendEvent(events, ProgramEvent::Started, program, 0);

  bool ended = false;
  // Without a signalfd, a look at the children every few milliseconds.
  const int wait = signals >= 0 ? -1 : 5;
  while (true) {
    pollfd waited[2] = {{control, POLLIN, 0}, {signals, POLLIN, 0}};
    if (::poll(waited, 2, wait) < 0 && errno != EINTR) break;
    signalfd_siginfo info;
    while (::read(signals, &info, sizeof info) > 0) {
    }
    int status = 0;
    pid_t pid;
    while ((pid = ::waitpid(-1, &status, WNOHANG | WUNTRACED | __WALL)) > 0) {
      if (pid != program || ended) continue;  // an orphan of the program's: reaped
      SendEvent(events, ProgramEvent::Status, pid, status);
      ended = !WIFSTOPPED(status);
    }
    if (waited[0].revents != 0) break;  // the run is over, or the runner is gone
  }
  EndEveryChild();
  ::_exit(0);
}

}  // namespace

bool SendEvent(int fd, ProgramEvent::Kind kind, pid_t pid, int value) {
  const ProgramEvent event{kind, pid, value};
  ssize_t n;
  do {
    n = ::write(fd, &event, sizeof event);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof event);
}

Keeper::Keeper() {
  Channel control = MakePipe();
  controlRead_ = std::move(control.read);
  controlWrite_ = std::move(control.write);
  Channel events = MakePipe();
  eventsRead_ = std::move(events.read);
  eventsWrite_ = std::move(events.write);
  MakeNonBlocking(eventsRead_);
}

Keeper::~Keeper() { End(); }

void Keeper::Start(const ProgramStart& start, bool sandboxed) {
  sandboxed_ = sandboxed;
  keeper_ = ::fork();
  if (keeper_ < 0) ThrowSystem("fork");
  if (keeper_ == 0) KeepProgram(start, controlRead_.get(), eventsWrite_.get());
  controlRead_.Close();
  eventsWrite_.Close();
}

void Keeper::Take(const ProgramEvent& event) {
  switch (event.kind) {
    case ProgramEvent::Started:
      child_ = event.pid;
      if (!sandboxed_) program_.pid = event.pid;
      break;
    case ProgramEvent::SandboxStarted:
      program_.pid = event.pid;
      break;
    case ProgramEvent::NotStarted:
      program_.startError = event.value;
      break;
    case ProgramEvent::Status:
      if (program_.pid != 0 && event.pid == program_.pid) {
        program_.stopped = WIFSTOPPED(event.value);
        if (!program_.stopped) program_.end = event.value;
      } else if (program_.pid == 0 && event.pid == child_ && !WIFSTOPPED(event.value)) {
        program_.sandboxEnd = event.value;
      }
      break;
  }
}

void Keeper::TakeEvents(std::chrono::milliseconds wait) {
  if (!eventsRead_.valid()) return;
  pollfd waited{eventsRead_.get(), POLLIN, 0};
  if (::poll(&waited, 1, static_cast<int>(wait.count())) <= 0) return;
  ProgramEvent events[64];
  while (true) {
    const ssize_t n = ::read(eventsRead_.get(), events, sizeof events);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;  // nothing more now
    if (n == 0) {
      // Every writer is gone: the keeper ended without being asked to.
      eventsRead_.Close();
      if (!program_.end) program_.keeperGone = true;
      return;
    }
    for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(ProgramEvent)); ++i) Take(events[i]);
  }
}

void Keeper::End() {
  if (keeper_ <= 0) return;
  controlWrite_.Close();
  // The program may have stopped its keeper, its parent (kill -STOP $PPID), and may
  // go on doing so: the keeper is continued until it has ended the run. One that
  // still has not after a while is killed; what it kept then goes to the tool, the
  // subreaper above it, which ends it before it exits.
  const auto giveUp = std::chrono::steady_clock::now() + kKeeperEndsWithin;
  while (true) {
    ::kill(keeper_, SIGCONT);
    const pid_t ended = ::waitpid(keeper_, nullptr, WNOHANG);
    if (ended == keeper_ || (ended < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= giveUp) {
      ::kill(keeper_, SIGKILL);
      while (::waitpid(keeper_, nullptr, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    ::usleep(kKeeperLookMicroseconds);
  }
  keeper_ = -1;
}

}  // namespace rovnice::conform
