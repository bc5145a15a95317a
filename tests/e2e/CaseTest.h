#pragma once
// One registered test per case: runs the program as the case sets it up and
// compares stdout bytes, stderr, and how the program ended.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Case.h"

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

class CaseTest : public ::testing::Test {
 public:
  CaseTest(const Case& c, const Settings& settings) : case_(c), settings_(settings) {}
  void TestBody() override;

 private:
  const Case& case_;
  const Settings& settings_;
};

}  // namespace rovnice::testing
