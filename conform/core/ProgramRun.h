#pragma once
// Starts the program under test with its standard handles set up as a case asks,
// feeds its input script, collects what it writes, and never waits past a deadline.
#include <chrono>
#include <string>
#include <vector>

#include "Case.h"
#include "Defaults.h"
#include "RunLimits.h"
#include "SetUps.h"

namespace rovnice::conform {

struct Sandbox;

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
  RunLimits limits;
  const Sandbox* sandbox = nullptr;  // run inside bubblewrap (Sandbox.h)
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
  std::string pastCap;      // the stream that went past the output cap ("standard output"); killed then
  bool interrupted = false;  // the tool was interrupted: the run was ended, or never started
  bool setUpFailed = false;  // the runner could not set the run up, or lost its keeper
  std::vector<std::string> problems;  // script steps that failed, and each of the above in words
  // The runner ended the run itself or never got it going: an error of the check,
  // not a difference of the program.
  bool Erred() const { return timedOut || notStarted || !pastCap.empty() || interrupted || setUpFailed; }
};

// One run of the program under the request's set-ups, supervised to its end, in
// a fresh working folder of its own, which is removed afterwards with whatever the
// program left there. When the run ends, every process it started has ended.
RunResult RunWithSetUps(const RunRequest& request);

}  // namespace rovnice::conform
