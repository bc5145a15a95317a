#pragma once
// One registered GoogleTest test per case (or per case and variant): runs it
// through RunAndCompare and reports each problem and difference as a failure.
#include <optional>

#include <gtest/gtest.h>

#include "CaseCheck.h"

namespace rovnice::testing {

class CaseTest : public ::testing::Test {
 public:
  CaseTest(const Case& c, const Settings& settings, std::optional<Variant> variant = std::nullopt)
      : case_(c), settings_(settings), variant_(std::move(variant)) {}
  void TestBody() override;

 private:
  const Case& case_;
  const Settings& settings_;
  std::optional<Variant> variant_;
};

}  // namespace rovnice::testing
