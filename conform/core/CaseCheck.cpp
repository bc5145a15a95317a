/*
 * Turns a case into a run request, carries it out and lists where the result departs from the
 * expected values. RunAndCompare fixes the order: MakeRequest comes first because SkipReason
 * judges the set-ups left after a variant has replaced one, and ReadExpectations comes before Run
 * because the decision to start again depends on what the case expects. WithoutNoise then cleans
 * standard error before Compare sees it. A skipped case or an unreadable expectation returns
 * early, with no run behind the outcome. What kept the check from being made goes into `problems`,
 * what the program did otherwise into `differences`.
 */
#include "CaseCheck.h"

#include <algorithm>
#include <regex>

#include "ByteText.h"
#include "CaseFile.h"
#include "Difference.h"
#include "EmulatedWindowsProgram.h"
#include "ProgramCopy.h"

namespace rovnice::conform {
namespace {

constexpr std::size_t kStderrShown = 2000;  // bytes of standard error a pattern's difference shows

std::string DescribeEnd(const ExpectedEnd& end) {
  return end.bySignal ? "killed by signal " + std::to_string(end.value) : "exit code " + std::to_string(end.value);
}

// Drops the lines an emulator writes on the program's standard error itself.
std::string WithoutNoise(const std::string& bytes, const std::string& noisePrefix) {
  // An empty prefix matches at the start of every line, so without this return all of standard
  // error would be dropped.
  if (noisePrefix.empty()) return bytes;
  std::string kept;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t newline = bytes.find('\n', start);
    const std::size_t end = newline == std::string::npos ? bytes.size() : newline + 1;
    if (bytes.compare(start, noisePrefix.size(), noisePrefix) != 0) kept.append(bytes, start, end - start);
    start = end;
  }
  return kept;
}

// The standard handles a case wants missing, and the Windows parent's other
// set-ups, as the launcher names them.
std::string LauncherSetUps(const Case& c) {
  // The order is fixed: a case with absent input and windowsParent "pipe-closed" gives
  // "input,pipe-closed". An empty result means that no launcher is needed, which SkipReason and
  // MakeRequest both rely on.
  std::string names;
  auto add = [&names](bool wanted, const char* name) {
    if (!wanted) return;
    if (!names.empty()) names += ',';
    names += name;
  };
  add(c.input->absent, "input");
  add(c.output->absent, "output");
  add(c.error->absent, "error");
  add(!c.windowsParent.empty(), c.windowsParent.c_str());
  return names;
}

// Exit codes and signals are kept apart, so exit code 9 does not satisfy an expected signal 9.
bool EndsAsExpected(const RunResult& result, const ExpectedEnd& end) {
  if (result.timedOut || result.notStarted) return false;
  if (end.bySignal) return !result.exited && result.signal == end.value;
  return result.exited && result.exitCode == end.value;
}

// The first reason found is the one reported. The set-ups are read from the request and not from
// the case, so that a variant which cannot run here skips only itself.
std::optional<std::string> SkipReason(const Case& c, const Settings& settings, const RunRequest& request) {
  const Platform& platform = settings.platform;
  if (!c.RunsOn(platform.name)) return "this case does not run on " + platform.name;
  if (!c.windowsParent.empty() && !platform.wine) return "only a Windows parent makes " + c.windowsParent;
  for (const SetUp* setUp : {request.input, request.output, request.error}) {
    if (setUp->unavailableUnderWine && platform.wine) {
      return std::string(SetUpKey(setUp->stream)) + " " + std::string(setUp->name) + " on " + platform.name + ": " +
             std::string(setUp->why);
    }
  }
  // A Windows program is without a standard handle only when its parent starts it
  // so; a closed descriptor under Wine still gives it one.
  const std::string launcherSetUps = LauncherSetUps(c);
  if (!launcherSetUps.empty() && platform.wine && settings.windowsParent.empty()) {
    return "the set-up " + launcherSetUps + " on " + platform.name + " needs the Windows parent launcher";
  }
  return WhyEmulationCannotRun(c, settings.command, settings.platform);
}

// A variant replaces only the handle of its own stream; the other one, and standard error, stay as
// the case has them.
RunRequest MakeRequest(const Case& c, const Settings& settings, const Variant* variant) {
  RunRequest request;
  request.command = settings.command;
  request.input = variant != nullptr && variant->setUp->stream == Stream::Input ? variant->setUp : c.input;
  request.output = variant != nullptr && variant->setUp->stream == Stream::Output ? variant->setUp : c.output;
  request.error = c.error;
  request.steps = c.steps;
  request.endInput = c.endInput;
  request.windowsConsole = settings.platform.wine;
  request.timeout = c.timeoutSeconds ? std::chrono::seconds(*c.timeoutSeconds) : settings.timeout;
  if (c.drainAfterMilliseconds) request.drainAfter = std::chrono::milliseconds(*c.drainAfterMilliseconds);
  request.limits = settings.limits;
  request.sandbox = settings.sandbox;
  const std::string launcherSetUps = LauncherSetUps(c);
  if (!launcherSetUps.empty() && !settings.windowsParent.empty()) {
    // The launcher's command takes the place of the program's, and its last word is now the list
    // of set-ups. Run changes the last word to use a program copy, so it refuses to combine the
    // two.
    request.command = settings.windowsParent;
    request.command.push_back(launcherSetUps);
    request.throughWindowsParent = true;
  }
  return request;
}

// Runs the request, from a copy of the program when the case names one; a failed
// Windows start runs once more.
RunResult Run(const Case& c, const Settings& settings, RunRequest request, const Expectations& expected,
              bool& retried) {
  std::optional<ProgramCopy> copy;  // lives as long as the runs
  if (!c.programName.empty() || c.programPathLength > 0) {
    RunResult failed;
    failed.setUpFailed = true;
    if (request.throughWindowsParent) {
      failed.problems.push_back("a launcher set-up and a program copy cannot go together");
      return failed;
    }
    try {
      // The last word of the command is taken as the program's path, so the command must not be
      // empty or end in an argument.
      copy.emplace(request.command.back(), c.programName, c.programPathLength, settings.platform.PathPrefixLength());
    } catch (const std::exception& error) {
      failed.problems.push_back(std::string("copying the program failed: ") + error.what());
      return failed;
    }
    request.command.back() = copy->path().string();
  }
  RunResult result = RunWithSetUps(request);
  // The second result replaces the first completely and is not judged again: a second silent exit
  // with code 1 goes on to Compare like any other end.
  retried = settings.platform.wine && WineEndedTheStart(result, expected);
  if (retried) result = RunWithSetUps(request);
  return result;
}

void Compare(const RunResult& result, const Expectations& expected, Outcome& outcome) {
  // A run that timed out or never started has said so among the problems.
  if (!result.Erred() && !EndsAsExpected(result, expected.end)) {
    outcome.differences.push_back("the program ended with " + DescribeEnd(result) + ", expected " +
                                  DescribeEnd(expected.end));
  }
  if (result.stdoutBytes != expected.stdoutBytes) {
    outcome.differences.push_back(DescribeDifference("standard output", result.stdoutBytes, expected.stdoutBytes));
    // Dereferencing needs FirstDifference to find a position for any two unequal strings,
    // including when one is only the beginning of the other.
    outcome.firstDifference = {"stdout", *FirstDifference(result.stdoutBytes, expected.stdoutBytes)};
  }
  if (expected.stderrBytes && result.stderrBytes != *expected.stderrBytes) {
    outcome.differences.push_back(DescribeDifference("standard error", result.stderrBytes, *expected.stderrBytes));
    // A difference in standard output keeps its place here; standard error is recorded only when
    // standard output agreed.
    if (!outcome.firstDifference) {
      outcome.firstDifference = {"stderr", *FirstDifference(result.stderrBytes, *expected.stderrBytes)};
    }
  }
  if (!expected.stderrPattern) return;
  try {
    const std::regex pattern(*expected.stderrPattern, std::regex::ECMAScript);
    if (!std::regex_match(result.stderrBytes, pattern)) {
      outcome.differences.push_back("standard error does not match\n  actual:  " +
                                    QuoteStart(result.stderrBytes, kStderrShown) +
                                    "\n  pattern: " + *expected.stderrPattern);
    }
  } catch (const std::regex_error& error) {
    // A broken pattern says something about the case and nothing about the program, so it counts
    // as a problem and not as a difference.
    outcome.problems.push_back(std::string("stderr-match is not a valid pattern: ") + error.what());
  }
}

}  // namespace

// Throws when a filled-in end does not parse; RunAndCompare turns that into a problem. When
// standard error is not captured and the case names no expectation for it, both stderr fields stay
// unset and Compare leaves that stream alone.
Expectations ReadExpectations(const Case& c, const Settings& settings) {
  auto fill = [&](const std::string& text) { return FillPlaceholders(text, settings.platform); };
  Expectations expected;
  // An end written as a placeholder is parsed only after filling, so the platform's value may be a
  // code such as "3" or a whole "signal 9".
  expected.end = c.expectedEndValue.empty() ? c.expectedEnd : ParseExpectedEnd(fill(c.expectedEndValue));
  expected.stdoutBytes = fill(c.expectedStdout);
  if (c.expectedStderr) expected.stderrBytes = fill(*c.expectedStderr);
  if (c.stderrPattern) expected.stderrPattern = fill(*c.stderrPattern);
  // Normally nothing at all goes to standard error.
  if (!expected.stderrBytes && !expected.stderrPattern && c.error->flow != Flow::None) expected.stderrBytes = "";
  return expected;
}

// Run calls this before WithoutNoise, so lines from the emulator count as something written. An
// unset stderr expectation is treated like an empty one.
bool WineEndedTheStart(const RunResult& result, const Expectations& expected) {
  const bool expectsSilentExit = !expected.end.bySignal && expected.end.value == 1 && expected.stdoutBytes.empty() &&
                                 expected.stderrBytes.value_or(std::string()).empty() && !expected.stderrPattern;
  return !expectsSilentExit && !result.timedOut && result.exited && result.exitCode == 1 &&
         result.stdoutBytes.empty() && result.stderrBytes.empty();
}

// Each variant points at its row of the set-up table, so the table must outlive the variants. The
// name is made to fit a test name: an output row called a-b becomes stdout_a_b.
std::vector<Variant> InvariantSetUps() {
  std::vector<Variant> variants;
  for (const SetUp& setUp : AllSetUps()) {
    if (!setUp.variant) continue;
    std::string name = (setUp.stream == Stream::Input ? "stdin_" : "stdout_") + std::string(setUp.name);
    std::replace(name.begin(), name.end(), '-', '_');
    variants.push_back({name, &setUp});
  }
  return variants;
}

// Handles are compared by address, so only the very rows PlainPipe returns qualify. A case with no
// steps passes too, since all_of is true for an empty list.
bool TakesVariants(const Case& c) {
  const bool sentAtOnce = std::all_of(c.steps.begin(), c.steps.end(),
                                      [](const Step& step) { return step.kind == Step::Kind::Send; });
  return c.input == &PlainPipe(Stream::Input) && c.output == &PlainPipe(Stream::Output) && sentAtOnce && c.endInput &&
         c.windowsParent.empty();
}

std::string RetryNote(const Outcome& outcome) {
  return "retried: " + outcome.where + ": ended with exit code 1 before writing anything";
}

// The order matters: a run that never started or was killed at the deadline must be named as such
// before the exit code or signal is read.
std::string DescribeEnd(const RunResult& result) {
  if (result.notStarted) return "not started";
  if (result.timedOut) return "killed by the runner at the deadline";
  if (result.exited) return "exit code " + std::to_string(result.exitCode);
  return "killed by signal " + std::to_string(result.signal);
}

Outcome RunAndCompare(const Case& c, const Settings& settings, const Variant* variant) {
  Outcome outcome;
  outcome.where = c.file + ":" + std::to_string(c.line) + " (" + c.name +
                  (variant != nullptr ? ", " + variant->name : std::string()) + ")";
  const RunRequest request = MakeRequest(c, settings, variant);
  outcome.skipped = SkipReason(c, settings, request);
  if (outcome.skipped) return outcome;
  Expectations expected;
  try {
    expected = ReadExpectations(c, settings);
  } catch (const std::exception& error) {
    outcome.problems.push_back(error.what());
    return outcome;
  }
  outcome.result = Run(c, settings, request, expected, outcome.retried);
  outcome.problems = outcome.result.problems;
  const std::string rawStderr = outcome.result.stderrBytes;
  outcome.result.stderrBytes = WithoutNoise(rawStderr, settings.stderrNoise);
  // The unfiltered text is kept only when filtering removed something, so an empty emulatorStderr
  // means that nothing was dropped.
  if (rawStderr != outcome.result.stderrBytes) outcome.emulatorStderr = rawStderr;
  Compare(outcome.result, expected, outcome);
  return outcome;
}

}  // namespace rovnice::conform
