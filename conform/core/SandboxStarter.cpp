// The sandbox's starter: this tool's own file run inside bwrap (see Sandbox.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ProgramEvents.h"
#include "ProgramProcess.h"
#include "Sandbox.h"

namespace rovnice::conform {

int RunSandboxStarter(int argc, char** argv) {
  constexpr int kCommand = 5;
  if (argc <= kCommand || std::strcmp(argv[1], kStarterWord) != 0 || std::strcmp(argv[4], "--") != 0) {
    static const char kUsage[] = "the sandbox starter takes: EVENTS CLOSED -- COMMAND...\n";
    [[maybe_unused]] const ssize_t ignored = ::write(2, kUsage, sizeof kUsage - 1);
    return 2;
  }
  const int events = std::atoi(argv[2]);
  ::fcntl(events, F_SETFD, FD_CLOEXEC);
  ::signal(SIGPIPE, SIG_IGN);  // a runner that has gone away is not a reason to die before the program

  ProgramStart start;
  start.argv = argv + kCommand;
  for (int fd = 0; fd < 3; ++fd) {
    const bool closed = std::strchr(argv[3], '0' + fd) != nullptr;
    start.standard[fd] = closed ? -1 : kAlreadyInPlace;
    // The first terminal among the handles becomes the program's controlling terminal.
    if (!closed && start.controllingTerminal < 0 && ::isatty(fd) == 1) start.controllingTerminal = fd;
  }
  int error = 0;
  const pid_t program = StartProgramProcess(start, error);
  // Only the program holds its handles now, so that their ends are seen.
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
  if (program < 0) {
    SendEvent(events, ProgramEvent::NotStarted, 0, error);
    return 127;
  }
  SendEvent(events, ProgramEvent::SandboxStarted, program, 0);
  while (true) {
    int status = 0;
    if (::waitpid(program, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    SendEvent(events, ProgramEvent::Status, program, status);
    if (!WIFSTOPPED(status)) return 0;
  }
}

}  // namespace rovnice::conform
