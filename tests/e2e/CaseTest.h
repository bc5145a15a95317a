#pragma once
// One registered test per case: runs the program as the case sets it up and
// compares stdout bytes, stderr, and how the program ended. A case may also run
// under a variant: one standard handle set up otherwise, in a way that must not
// change a byte of what the program writes.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Case.h"
#include "ProgramRun.h"

namespace rovnice::testing {

struct Settings {
  std::vector<std::string> command;  // the program under test, with leading words
  std::string platform;              // selects per-platform values and cases
  PlatformValues values;
  int timeoutSeconds = 10;
  std::string stderrNoise;  // lines of stderr starting with this are the emulator's, not the program's
  // Starts the program with the standard handles named in its last argument
  // ("input,output") missing; a closed set-up runs through it when given.
  std::vector<std::string> nullHandles;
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
// expects a silent exit. The one rule for every Windows run of the tests.
bool WineEndedTheStart(const RunResult& result, const Expectations& expected);

// A set-up of stdin or stdout that must give the bytes of plain pipes.
struct Variant {
  const char* name;  // names the variant in the test's name
  std::optional<InputSetup> input;
  std::optional<OutputSetup> output;
};
const std::vector<Variant>& InvariantSetups();

// Cases whose handles are plain pipes and whose input is sent at once, so that
// any variant can take a pipe's place.
bool TakesVariants(const Case& c);

class CaseTest : public ::testing::Test {
 public:
  CaseTest(const Case& c, const Settings& settings, std::optional<Variant> variant = std::nullopt)
      : case_(c), settings_(settings), variant_(std::move(variant)) {}
  void TestBody() override;

 private:
  RunResult Run(const std::string& launcherSetUps, const Expectations& expected, const std::string& where) const;
  void Check(RunResult& result, const Expectations& expected, const std::string& where);

  const Case& case_;
  const Settings& settings_;
  std::optional<Variant> variant_;
};

}  // namespace rovnice::testing
