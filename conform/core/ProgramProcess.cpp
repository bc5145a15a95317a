#include "ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace rovnice::conform {
namespace {

// Every standard signal back to its default action and none blocked, whatever
// the starting process had set up: a signal ignored stays ignored across exec (the
// keeper ignores SIGINT, a shell's background job SIGQUIT), a caught one does not.
void DefaultSignals() {
  constexpr int kLastStandardSignal = 31;
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (int signal = 1; signal <= kLastStandardSignal; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::sigaction(signal, &plain, nullptr);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Moves the handles into place. A handle taken from 0, 1 or 2 is first lifted
// out of the way, so that placing one does not overwrite another.
void PlaceHandles(const ProgramStart& start) {
  int from[3];
  for (int target = 0; target < 3; ++target) {
    from[target] = start.standard[target];
    if (from[target] >= 0 && from[target] < 3 && from[target] != target) {
      from[target] = ::fcntl(from[target], F_DUPFD, 3);
    }
  }
  for (int target = 0; target < 3; ++target) {
    if (from[target] == kAlreadyInPlace || from[target] == target) {
      ::fcntl(target, F_SETFD, 0);
    } else if (from[target] >= 0) {
      ::dup2(from[target], target);
    } else {
      ::close(target);
    }
  }
}

[[noreturn]] void BecomeProgram(const ProgramStart& start, int execFailure) {
  DefaultSignals();
  // Its own session: the terminal becomes its controlling terminal, and a
  // Ctrl+C typed there reaches the program's group alone.
  ::setsid();
  if (start.controllingTerminal >= 0) ::ioctl(start.controllingTerminal, TIOCSCTTY, 0);
  PlaceHandles(start);
  if (start.passedOn >= 0) ::fcntl(start.passedOn, F_SETFD, 0);
  int error = 0;
  if (start.workFolder != nullptr && ::chdir(start.workFolder) != 0) error = errno;
  for (int i = 0; i < start.limitCount && error == 0; ++i) {
    if (::setrlimit(start.limits[i].resource, &start.limits[i].value) != 0) {
      error = errno;
    }
  }
  if (error == 0) {
    ::execvp(start.argv[0], start.argv);
    error = errno;
  }
  [[maybe_unused]] const ssize_t ignored = ::write(execFailure, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

pid_t StartProgramProcess(const ProgramStart& start, int& error) {
  int execFailure[2];
  if (::pipe2(execFailure, O_CLOEXEC) != 0) {
    error = errno;
    return -1;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(execFailure[0]);
    BecomeProgram(start, execFailure[1]);
  }
  error = pid < 0 ? errno : 0;
  ::close(execFailure[1]);
  if (pid > 0) {
    // Nothing to read (the end closed on exec) when the command runs.
    ssize_t n;
    do {
      n = ::read(execFailure[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(sizeof error)) error = 0;
  }
  ::close(execFailure[0]);
  if (error == 0) return pid;
  if (pid > 0) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return -1;
}

}  // namespace rovnice::conform
