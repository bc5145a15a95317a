#pragma once
// Making the program's own process: a child with exactly its three standard
// handles, a session of its own with the terminal (if any) as its controlling
// terminal, default signal actions, its working folder and its limits, which
// then executes the command. It runs between fork and exec, where a process
// forked from a threaded one may only make async-signal-safe calls, so it
// allocates nothing: the caller prepares everything before.
#include <sys/resource.h>
#include <sys/types.h>

namespace rovnice::conform {

// A standard handle that is already in place in the process that starts the program.
inline constexpr int kAlreadyInPlace = -2;

struct ResourceLimit {
  int resource = 0;  // RLIMIT_*
  rlimit value{};
};

struct ProgramStart {
  char* const* argv = nullptr;     // the command, ending with a null pointer
  int standard[3] = {-1, -1, -1};  // become 0, 1 and 2; -1: not open; kAlreadyInPlace: as it is
  int controllingTerminal = -1;    // the terminal of the session, or -1
  const char* workFolder = nullptr;  // the working folder; nullptr: the caller's
  const ResourceLimit* limits = nullptr;
  int limitCount = 0;
  int passedOn = -1;  // a descriptor the command keeps, in place (the sandbox starter's events)
};

// Forks the program's process and waits until it has executed the command.
// Returns its pid, or -1 with `error` set to why it could not (an errno).
// Async-signal-safe.
pid_t StartProgramProcess(const ProgramStart& start, int& error);

}  // namespace rovnice::conform
