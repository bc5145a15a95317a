#include "CaseTest.h"

#include <iostream>

#include "ByteText.h"

namespace rovnice::conform {

void CaseTest::TestBody() {
  const Outcome outcome = RunAndCompare(*check_.c, settings_, check_.variant ? &*check_.variant : nullptr);
  if (outcome.skipped) GTEST_SKIP() << *outcome.skipped;
  if (outcome.retried) std::cout << RetryNote(outcome) << "\n";
  for (const std::string& problem : outcome.problems) ADD_FAILURE() << outcome.where << ": " << problem;
  for (const std::string& difference : outcome.differences) ADD_FAILURE() << outcome.where << ": " << difference;
  // The emulator's own lines are not the program's, but they tell why a start failed.
  if (!outcome.Passed() && !outcome.emulatorStderr.empty()) {
    std::cout << outcome.where << ": the emulator wrote on standard error: " << QuoteBytes(outcome.emulatorStderr)
              << "\n";
  }
}

}  // namespace rovnice::conform
