#include "ChildStart.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rovnice::conform {
namespace {

constexpr int kBusyRetries = 50;
constexpr useconds_t kBusyPauseMicroseconds = 20000;

struct ChildHandles {
  int standard[3] = {-1, -1, -1};
  int controllingTerminal = -1;
  int execFailure = -1;
};

[[noreturn]] void BecomeProgram(const ChildHandles& handles, std::vector<char*>& argv) {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) {
    ::sigaction(signal, &plain, nullptr);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Its own session: the terminal becomes its controlling terminal, and a timeout
  // can kill the program together with any helper process it started.
  ::setsid();
  if (handles.controllingTerminal >= 0) ::ioctl(handles.controllingTerminal, TIOCSCTTY, 0);
  for (int target = 0; target < 3; ++target) {
    if (handles.standard[target] >= 0) {
      ::dup2(handles.standard[target], target);
    } else {
      ::close(target);
    }
  }
  ::execvp(argv[0], argv.data());
  const int error = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(handles.execFailure, &error, sizeof error);
  ::_exit(127);
}

// Forks and waits until the child has executed the program (0) or failed to (its errno).
int TryStart(std::vector<char*>& argv, ChildHandles child, pid_t& pid) {
  Channel execFailure = MakePipe();
  child.execFailure = execFailure.write.get();
  pid = ::fork();
  if (pid < 0) ThrowSystem("fork");
  if (pid == 0) BecomeProgram(child, argv);
  execFailure.write.Close();
  int error = 0;
  ssize_t n;
  do {
    n = ::read(execFailure.read.get(), &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof error)) return 0;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return error;
}

}  // namespace

pid_t StartChild(const std::vector<std::string>& command, ProgramHandles& handles, std::string& failure) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  ChildHandles child;
  for (int i = 0; i < 3; ++i) child.standard[i] = handles.program[i].get();
  child.controllingTerminal = handles.terminal ? handles.terminal->slave.get() : -1;

  pid_t pid = -1;
  int error = TryStart(argv, child, pid);
  // A program file just written (a copy under another name) is busy while a child
  // that another thread forked meanwhile still holds it open, until that one execs.
  for (int retry = 0; error == ETXTBSY && retry < kBusyRetries; ++retry) {
    ::usleep(kBusyPauseMicroseconds);
    error = TryStart(argv, child, pid);
  }
  // Only the program may hold its ends now, so that end of input and end of
  // output are seen when it lets go of them.
  for (Fd& end : handles.program) end.Close();
  if (handles.terminal) handles.terminal->slave.Close();
  if (error == 0) return pid;
  failure = "cannot start " + command.front() + ": " + std::strerror(error);
  return -1;
}

}  // namespace rovnice::conform
