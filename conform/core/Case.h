#pragma once
// One end-to-end case: how the standard handles are set up, what is fed to the
// program, and what it must write and return.
#include <optional>
#include <string>
#include <vector>

#include "SetUps.h"

namespace rovnice::conform {

// The input script, run in order while the program runs.
struct Step {
  enum class Kind {
    Send,   // write the bytes to standard input
    Await,  // wait until standard output so far contains the bytes
    Quiet,  // for `milliseconds`: no new byte on standard output and the program still runs
    Stop,      // SIGSTOP, and wait until the program has stopped
    Continue,  // SIGCONT
  };
  Kind kind = Kind::Send;
  std::string bytes;
  int milliseconds = 0;
};

struct ExpectedEnd {
  bool bySignal = false;  // false: a normal exit with `value` as its code
  int value = 0;
};

struct Case {
  std::string suite;  // the case file's name without its extension
  std::string name;
  std::string file;
  int line = 0;

  std::vector<std::string> platforms;  // empty: every platform
  const SetUp* input = &PlainPipe(Stream::Input);
  const SetUp* output = &PlainPipe(Stream::Output);
  const SetUp* error = &PlainPipe(Stream::Error);
  std::vector<Step> steps;
  bool endInput = true;  // after the script: close the pipe, or type end of input on a terminal

  std::string expectedStdout;                  // exact bytes; may hold {NAME} placeholders
  std::optional<std::string> expectedStderr;   // exact bytes
  std::optional<std::string> stderrPattern;    // ECMAScript regex, whole match
  ExpectedEnd expectedEnd;
  std::string expectedEndValue;  // "exit: {NAME}": the platform's value, read when the case runs
  std::optional<int> timeoutSeconds;
  // Standard handles only a Windows parent can make ("input=pipe-closed,exit-code"),
  // handed to the launcher of conform/windows-parent; such a case runs on windows only.
  std::string windowsParent;
  // The program runs as a copy under this file name (the original's extension is
  // added) or from a path of this length; empty and 0 leave it where it is.
  std::string programName;
  std::size_t programPathLength = 0;
  std::optional<int> drainAfterMilliseconds;  // stdout-to pipe-nonblocking-full: when the runner starts reading

  bool RunsOn(const std::string& platform) const;
};

}  // namespace rovnice::conform
