#pragma once
// Starts the program under test with its standard handles set up as a case asks,
// feeds its input script, collects what it writes, and never waits past a deadline.
#include <chrono>
#include <string>
#include <vector>

#include "Case.h"
#include "Defaults.h"
#include "SetUps.h"

namespace rovnice::conform {

struct RunRequest {
  std::vector<std::string> command;  // program and its leading arguments
  const SetUp* input = &PlainPipe(Stream::Input);
  const SetUp* output = &PlainPipe(Stream::Output);
  const SetUp* error = &PlainPipe(Stream::Error);
  std::vector<Step> steps;
  bool endInput = true;
  // A terminal is a Windows console drawn by Wine (see WindowsConsole.h): keys are
  // typed as at a console, and stdout from the terminal is the program's bytes alone.
  bool windowsConsole = false;
  // The command is the Windows parent launcher, which takes the absent handles
  // away from the program itself.
  bool throughWindowsParent = false;
  std::chrono::milliseconds timeout = kDefaultTimeout;
  std::chrono::milliseconds drainAfter = kDefaultDrainAfter;  // stdout-to pipe-nonblocking-full
};

struct RunResult {
  std::string sent;         // the bytes of the script's sends that were carried out
  std::string stdoutBytes;  // from a pipe, a file or the terminal
  std::string stderrBytes;
  bool exited = false;      // ended by exit (then exitCode) ...
  int exitCode = 0;
  int signal = 0;           // ... or killed by this signal
  bool timedOut = false;    // killed by the runner at the deadline
  bool notStarted = false;  // the command could not be started at all
  std::vector<std::string> problems;  // script steps that failed, set-up failures
};

// One run of the program under the request's set-ups, supervised to its end.
RunResult RunWithSetUps(const RunRequest& request);

}  // namespace rovnice::conform
