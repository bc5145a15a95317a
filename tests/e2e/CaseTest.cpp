#include "CaseTest.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <regex>

#include "ByteText.h"
#include "CaseFile.h"
#include "EmulatedConsole.h"
#include "ProgramCopy.h"
#include "ProgramRun.h"

namespace rovnice::testing {
namespace {

constexpr std::size_t kShownAround = 120;

// Long outputs are shown around their first difference only.
std::string ShowDifference(const std::string& actual, const std::string& expected) {
  if (actual.size() + expected.size() <= 2 * kShownAround) {
    return "  actual:   " + QuoteBytes(actual) + "\n  expected: " + QuoteBytes(expected);
  }
  const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const std::size_t at = static_cast<std::size_t>(mismatch.first - actual.begin());
  const std::size_t from = at > kShownAround / 2 ? at - kShownAround / 2 : 0;
  return "  first difference at byte " + std::to_string(at) + " (sizes " + std::to_string(actual.size()) + " and " +
         std::to_string(expected.size()) + ")\n  actual:   ..." + QuoteBytes(actual.substr(from, kShownAround)) +
         "\n  expected: ..." + QuoteBytes(expected.substr(std::min(from, expected.size()), kShownAround));
}

std::string DescribeEnd(const RunResult& result) {
  if (result.timedOut) return "killed by the runner at the deadline";
  if (result.exited) return "exit code " + std::to_string(result.exitCode);
  return "killed by signal " + std::to_string(result.signal);
}

std::string DescribeEnd(const ExpectedEnd& end) {
  return end.bySignal ? "killed by signal " + std::to_string(end.value) : "exit code " + std::to_string(end.value);
}

// Drops the lines an emulator writes on the program's standard error itself.
std::string WithoutNoise(const std::string& bytes, const std::string& noisePrefix) {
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
  std::string names;
  auto add = [&names](bool wanted, const char* name) {
    if (!wanted) return;
    if (!names.empty()) names += ',';
    names += name;
  };
  add(c.input == InputSetup::Closed, "input");
  add(c.output == OutputSetup::Closed, "output");
  add(c.error == ErrorSetup::Closed, "error");
  add(!c.windowsParent.empty(), c.windowsParent.c_str());
  return names;
}

bool EndsAsExpected(const RunResult& result, const ExpectedEnd& end) {
  if (result.timedOut) return false;
  if (end.bySignal) return !result.exited && result.signal == end.value;
  return result.exited && result.exitCode == end.value;
}

}  // namespace

Expectations ReadExpectations(const Case& c, const Settings& settings) {
  auto fill = [&](const std::string& text) { return FillPlaceholders(text, settings.values, settings.platform); };
  Expectations expected;
  expected.end = c.expectedEndValue.empty() ? c.expectedEnd : ParseExpectedEnd(fill(c.expectedEndValue));
  expected.stdoutBytes = fill(c.expectedStdout);
  if (c.expectedStderr) expected.stderrBytes = fill(*c.expectedStderr);
  if (c.stderrPattern) expected.stderrPattern = fill(*c.stderrPattern);
  // Normally nothing at all goes to standard error.
  if (!expected.stderrBytes && !expected.stderrPattern && c.error == ErrorSetup::Pipe) expected.stderrBytes = "";
  return expected;
}

bool WineEndedTheStart(const RunResult& result, const Expectations& expected) {
  const bool expectsSilentExit = !expected.end.bySignal && expected.end.value == 1 && expected.stdoutBytes.empty() &&
                                 expected.stderrBytes.value_or(std::string()).empty() && !expected.stderrPattern;
  return !expectsSilentExit && !result.timedOut && result.exited && result.exitCode == 1 &&
         result.stdoutBytes.empty() && result.stderrBytes.empty();
}

const std::vector<Variant>& InvariantSetups() {
  static const std::vector<Variant> variants = {
      {"stdin_file", InputSetup::File, std::nullopt},
      {"stdin_socket", InputSetup::Socket, std::nullopt},
      {"stdin_pipe_nonblocking", InputSetup::PipeNonBlocking, std::nullopt},
      {"stdout_file", std::nullopt, OutputSetup::File},
      {"stdout_socket", std::nullopt, OutputSetup::Socket},
      {"stdout_pipe_nonblocking_full", std::nullopt, OutputSetup::PipeNonBlockingFull},
  };
  return variants;
}

bool TakesVariants(const Case& c) {
  const bool sentAtOnce = std::all_of(c.steps.begin(), c.steps.end(),
                                      [](const Step& step) { return step.kind == Step::Kind::Send; });
  return c.input == InputSetup::Pipe && c.output == OutputSetup::Pipe && sentAtOnce && c.endInput;
}

void CaseTest::TestBody() {
  if (!case_.RunsOn(settings_.platform)) GTEST_SKIP() << "this case does not run on " << settings_.platform;
  if (!case_.windowsParent.empty() && settings_.platform != "windows") {
    GTEST_SKIP() << "only a Windows parent makes " << case_.windowsParent;
  }
  if (const auto reason = WhyCtrlCCannotReach(case_, settings_.command, settings_.platform)) {
    GTEST_SKIP() << *reason;
  }
  // A Windows program is without a standard handle only when its parent starts it
  // so; a closed descriptor under Wine still gives it one.
  const std::string launcherSetUps = LauncherSetUps(case_);
  if (!launcherSetUps.empty() && settings_.platform == "windows" && settings_.nullHandles.empty()) {
    GTEST_SKIP() << "the set-up " << launcherSetUps << " on windows needs the launcher (ROVNICE_NULL_HANDLES)";
  }
  Expectations expected;
  try {
    expected = ReadExpectations(case_, settings_);
  } catch (const std::exception& error) {
    FAIL() << case_.file << ":" << case_.line << ": " << error.what();
  }
  const std::string where = case_.file + ":" + std::to_string(case_.line) + " (" + case_.name +
                            (variant_ ? std::string(", ") + variant_->name : std::string()) + ")";
  RunResult result = Run(launcherSetUps, expected, where);
  Check(result, expected, where);
}

RunResult CaseTest::Run(const std::string& launcherSetUps, const Expectations& expected,
                       const std::string& where) const {
  RunRequest request;
  request.command = settings_.command;
  if (!launcherSetUps.empty() && !settings_.nullHandles.empty()) {
    request.command = settings_.nullHandles;
    request.command.push_back(launcherSetUps);
    request.launcherMakesClosed = true;
  }
  // A copy of the program under another name or path lives as long as the runs.
  std::optional<ProgramCopy> copy;
  if (!case_.programName.empty() || case_.programPathLength > 0) {
    RunResult failed;
    if (request.command != settings_.command) {
      failed.problems.push_back("a launcher set-up and a program copy cannot go together");
      return failed;
    }
    try {
      // Wine shows a POSIX path as "Z:" and the path.
      copy.emplace(request.command.back(), case_.programName, case_.programPathLength,
                   settings_.platform == "windows" ? 2 : 0);
    } catch (const std::exception& error) {
      failed.problems.push_back(std::string("copying the program failed: ") + error.what());
      return failed;
    }
    request.command.back() = copy->path().string();
  }
  request.input = variant_ && variant_->input ? *variant_->input : case_.input;
  request.output = variant_ && variant_->output ? *variant_->output : case_.output;
  request.error = case_.error;
  request.steps = case_.steps;
  request.endInput = case_.endInput;
  request.windowsConsole = settings_.platform == "windows";
  request.timeout = std::chrono::seconds(case_.timeoutSeconds.value_or(settings_.timeoutSeconds));
  if (case_.drainAfterMilliseconds) request.drainAfter = std::chrono::milliseconds(*case_.drainAfterMilliseconds);
  RunResult result = RunProgram(request);
  if (settings_.platform == "windows" && WineEndedTheStart(result, expected)) {
    std::cout << "retried: " << where << ": ended with exit code 1 before writing anything\n";
    result = RunProgram(request);
  }
  return result;
}

void CaseTest::Check(RunResult& result, const Expectations& expected, const std::string& where) {
  const std::string rawStderr = result.stderrBytes;
  result.stderrBytes = WithoutNoise(rawStderr, settings_.stderrNoise);

  for (const std::string& problem : result.problems) ADD_FAILURE() << where << ": " << problem;
  EXPECT_TRUE(EndsAsExpected(result, expected.end))
      << where << ": the program ended with " << DescribeEnd(result) << ", expected " << DescribeEnd(expected.end);
  EXPECT_TRUE(result.stdoutBytes == expected.stdoutBytes)
      << where << ": standard output differs\n" << ShowDifference(result.stdoutBytes, expected.stdoutBytes);
  if (expected.stderrBytes) {
    EXPECT_TRUE(result.stderrBytes == *expected.stderrBytes)
        << where << ": standard error differs\n" << ShowDifference(result.stderrBytes, *expected.stderrBytes);
  }
  if (expected.stderrPattern) {
    std::regex pattern;
    try {
      pattern = std::regex(*expected.stderrPattern, std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
      FAIL() << where << ": stderr-match is not a valid pattern: " << error.what();
    }
    EXPECT_TRUE(std::regex_match(result.stderrBytes, pattern))
        << where << ": standard error does not match\n  actual:  " << QuoteBytes(result.stderrBytes)
        << "\n  pattern: " << *expected.stderrPattern;
  }
  // The emulator's own lines are not the program's, but they tell why a start failed.
  if (HasFailure() && rawStderr != result.stderrBytes) {
    std::cout << where << ": the emulator wrote on standard error: " << QuoteBytes(rawStderr) << "\n";
  }
}

}  // namespace rovnice::testing
