#pragma once
// What the processes that start and keep the program tell the runner, through one
// pipe: each event is one write of a few bytes, which a pipe carries whole, so
// events from the keeper and from the sandbox's starter never mix.
#include <sys/types.h>

#include <cstdint>

namespace rovnice::conform {

struct ProgramEvent {
  enum Kind : std::int32_t {
    Started = 1,         // the keeper's child executes its command (pid)
    NotStarted = 2,      // a command could not be executed (value: errno)
    Status = 3,          // a wait status of a started process: stopped, exited, killed (pid, value)
    SandboxStarted = 4,  // inside the sandbox, the program itself executes (pid)
  };
  std::int32_t kind = 0;
  std::int32_t pid = 0;
  std::int32_t value = 0;
};

// Async-signal-safe: for the keeper and the starters between fork and exec.
// false when the runner no longer listens.
bool SendEvent(int fd, ProgramEvent::Kind kind, pid_t pid, int value);

}  // namespace rovnice::conform
