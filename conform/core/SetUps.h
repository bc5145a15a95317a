#pragma once
// Every way the runner can set up one of the program's standard handles, one row
// each: the name a case file gives it, how the runner makes it, how bytes pass
// through it, and whether it may stand in for a plain pipe as a variant. A new
// set-up is a row in SetUps.cpp and the function that makes it.
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Defaults.h"
#include "Descriptors.h"

namespace rovnice::conform {

enum class Stream { Input, Output, Error };

// How bytes pass between the runner and the program through a set-up.
enum class Flow {
  None,    // nothing passes: not open, a directory, /dev/full, a reader that has gone
  Stored,  // through a file: input written in full before the start, output read back as it grows
  Live,    // fed or read while the program runs, so a script can wait on it
};

// The program's three handles as a run sets them up, and the runner's own ends.
struct ProgramHandles {
  Fd program[3];  // standard input, output and error as the program gets them; invalid: not open
  std::optional<Terminal> terminal;  // one for all the handles on it; the controlling terminal
  bool inputOnTerminal = false;
  bool outputOnTerminal = false;
  // The runner's ends, each polled while the program runs: at most these four.
  Fd inputWrite;   // standard input is fed here, unless it is the terminal
  Fd outputRead;   // standard output is read here while the program runs
  Fd errorRead;
  // (the terminal's master is the fourth)
  Fd outputFile;   // standard output is a file, read back without moving its offset
  std::size_t fillerLeft = 0;  // bytes in the output pipe before the start, not the program's
  std::optional<std::chrono::milliseconds> drainAfter;  // output is read only from this long after the start
};
inline constexpr std::size_t kRunnerEnds = 4;

// What making a set-up may depend on.
struct SetUpOptions {
  std::string storedInput;  // every byte the script sends, for input stored before the start
  std::chrono::milliseconds drainAfter = kDefaultDrainAfter;
  // The program is started by the Windows parent launcher, which takes absent
  // handles away itself; the launcher gets /dev/null in their places, so that
  // nothing of its own lands on a descriptor that happens to take a free number.
  bool throughWindowsParent = false;
};

struct SetUp {
  std::string_view name;  // as a case file writes it
  Stream stream;
  Flow flow;
  bool absent;       // the handle is not open in the program
  bool readsLate;    // output is read only from `drain-after` on
  bool variant;      // gives the bytes of a plain pipe, so it may stand in for one
  bool unavailableUnderWine;  // a Windows program under Wine cannot be given it ...
  std::string_view why;       // ... and the reason
  void (*make)(ProgramHandles&, const SetUpOptions&);
};

std::span<const SetUp> AllSetUps();
// nullptr when the stream has no set-up of this name.
const SetUp* FindSetUp(Stream stream, std::string_view name);
const SetUp& PlainPipe(Stream stream);
// The names of a stream's set-ups, for messages: "pipe, file, ...".
std::string SetUpNames(Stream stream);
// The case file's key for a stream's set-up: stdin-from, stdout-to, stderr-to.
std::string_view SetUpKey(Stream stream);

}  // namespace rovnice::conform
