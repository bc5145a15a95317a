#pragma once
// Runs one case against a program and compares what it wrote and how it ended
// with what the case expects. A case may also run under a variant: one standard
// handle set up otherwise, in a way that must not change a byte of its output.
// Free of any test framework, so that the GoogleTest suite and rovnice-conform
// share it.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Case.h"
#include "Defaults.h"
#include "Platform.h"
#include "ProgramRun.h"

namespace rovnice::conform {

struct Settings {
  std::vector<std::string> command;  // the program under test, with leading words
  Platform platform;  // selects per-platform values and cases
  std::chrono::seconds timeout = kDefaultTimeout;  // a case's own `timeout:` goes first
  std::string stderrNoise;  // lines of stderr starting with this are the emulator's, not the program's
  // The Windows parent launcher, with leading words: it starts the program with the
  // handles named in its last argument ("input,output=file") as only a Windows
  // parent makes them. Absent handles on windows run through it when given.
  std::vector<std::string> windowsParent;
  RunLimits limits;
  const Sandbox* sandbox = nullptr;  // every run inside bubblewrap
};

// What a case expects, with the platform's values put in.
struct Expectations {
  std::string stdoutBytes;
  std::optional<std::string> stderrBytes;
  std::optional<std::string> stderrPattern;
  ExpectedEnd end;
};
Expectations ReadExpectations(const Case& c, const Settings& settings);

// A Windows start that Wine ends at once: exit code 1 and nothing written. On a
// busy machine Wine does so now and then (2 starts in about 2,500 on two loaded
// cores), where the program always writes its prompt or its report, so such a run
// says nothing about the program and runs once more; never where the case itself
// expects a silent exit. Every Windows run of the cases and of random dialogues
// goes through RunAndCompare and so through this rule.
bool WineEndedTheStart(const RunResult& result, const Expectations& expected);

// A set-up of stdin or stdout that must give the bytes of plain pipes: each row of
// the set-up table that may stand in as a variant.
struct Variant {
  std::string name;  // stdin_file, stdout_socket, ...: names the variant in a test's name
  const SetUp* setUp = nullptr;
};
std::vector<Variant> InvariantSetUps();

// Cases whose handles are plain pipes and whose input is sent at once, so that
// any variant can take a pipe's place.
bool TakesVariants(const Case& c);

struct Outcome {
  std::string where;  // file:line (case, variant)
  std::optional<std::string> skipped;  // why the case did not run here
  std::vector<std::string> problems;   // the run itself failed: a timeout, a step, the start
  std::vector<std::string> differences;  // each described with its first differing byte
  RunResult result;
  bool retried = false;        // a failed Windows start ran once more
  std::string emulatorStderr;  // standard error before the emulator's lines were dropped, if any were
  // The first stream that differs ("stdout", "stderr") and its first differing byte.
  std::optional<std::pair<std::string, std::size_t>> firstDifference;
  bool Passed() const { return !skipped && problems.empty() && differences.empty(); }
  // The check could not be made: a timeout, a stream past the cap, a failed start.
  bool Erred() const { return !skipped && result.Erred(); }
};

Outcome RunAndCompare(const Case& c, const Settings& settings, const Variant* variant = nullptr);

// The line that tells of a start that ran once more ("retried: ..."), which the
// suite and the tool print and the stages count.
std::string RetryNote(const Outcome& outcome);

// How the program ended, in words ("exit code 3").
std::string DescribeEnd(const RunResult& result);

}  // namespace rovnice::conform
