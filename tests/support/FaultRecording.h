#pragma once
// A fixture for code that runs checked Real80 operations: the faults they deliver
// are gathered in `faults` while the masked results go on, and the hook is removed
// after each test.
#include <gtest/gtest.h>

#include "platform/Real80.h"

namespace rovnice::testing {

class FaultRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    faults = 0;
    SetFaultHook([](FaultSet f, const void*) { faults |= f; });
  }
  void TearDown() override { SetFaultHook(nullptr); }

  static inline FaultSet faults = 0;
};

}  // namespace rovnice::testing
