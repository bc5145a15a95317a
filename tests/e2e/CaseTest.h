#pragma once
// One registered GoogleTest test per check of the core (a case, or a case under a
// variant): runs it through RunAndCompare and reports each problem and difference
// as a failure.
#include <gtest/gtest.h>

#include "Checks.h"

namespace rovnice::conform {

class CaseTest : public ::testing::Test {
 public:
  CaseTest(const Check& check, const Settings& settings) : check_(check), settings_(settings) {}
  void TestBody() override;

 private:
  const Check& check_;
  const Settings& settings_;
};

}  // namespace rovnice::conform
