#pragma once
// Every run's processes are kept by a process of their own, the keeper, forked by
// the runner: it starts the program (ProgramProcess.h), reports its starts, stops
// and end through the events pipe, and is the subreaper of everything below it,
// so that a child that leaves the program's session or double-forks still comes
// back to it. When the runner ends the run (closes the control pipe), or dies,
// the keeper kills and reaps every process below it and ends. Several runs at once
// each have their own keeper, so nothing is mistaken for another run's process.
#include <sys/types.h>

#include <chrono>
#include <optional>

#include "Descriptors.h"
#include "ProgramEvents.h"
#include "ProgramProcess.h"

namespace rovnice::conform {

// What the runner knows of the kept program from the events so far.
struct KeptProgram {
  pid_t pid = 0;                  // the program's, once it executes (0 before)
  std::optional<int> startError;  // it could not be executed: the errno
  std::optional<int> sandboxEnd;  // the sandbox ended before the program was executed: its wait status
  std::optional<int> end;         // the program's wait status once it has ended
  bool stopped = false;           // the last status was a stop
  bool keeperGone = false;        // the events ended before the program did: the keeper died
  bool Decided() const { return pid != 0 || startError || sandboxEnd || keeperGone; }
};

class Keeper {
 public:
  // Makes the pipes; nothing is started yet.
  Keeper();
  // Ends the run, as End() does.
  ~Keeper();
  Keeper(const Keeper&) = delete;
  Keeper& operator=(const Keeper&) = delete;

  // The write end of the events, which a sandbox starter inside writes too (see
  // Sandbox.h): it must be passed on to it.
  int EventsWriteEnd() const { return eventsWrite_.get(); }

  // Forks the keeper, which starts the program as `start` says. `sandboxed`: the
  // command starts the sandbox, inside which the program is executed and reported
  // as SandboxStarted. Throws std::runtime_error when it cannot fork.
  void Start(const ProgramStart& start, bool sandboxed);

  // The read end of the events, to wait on with other descriptors.
  const Fd& Events() const { return eventsRead_; }
  // Takes the events that have come, waiting up to `wait` for one.
  void TakeEvents(std::chrono::milliseconds wait);
  const KeptProgram& program() const { return program_; }
  // The next stop or end is still to come (a stop step sent SIGSTOP).
  void ForgetStop() { program_.stopped = false; }

  // Ends the run: the keeper kills and reaps every process below it and ends;
  // returns when it has. Does nothing the second time.
  void End();

 private:
  void Take(const ProgramEvent& event);

  Fd controlRead_, controlWrite_;  // closed by the runner: the run is over
  Fd eventsRead_, eventsWrite_;
  pid_t keeper_ = -1;
  pid_t child_ = 0;  // the keeper's child: the program, or the sandbox around it
  bool sandboxed_ = false;
  KeptProgram program_;
};

}  // namespace rovnice::conform
